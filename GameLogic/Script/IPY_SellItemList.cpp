/*
 * Generates the list's script methods without a bound object, since the view is the list.
 */
#include "IPY_SellItemList.h"
#include "ShareDefine/IPY_ViewFrame.h"

#define IPY_VIEW IPY_SellItemList
#undef IPY_FRAME
#define IPY_FRAME ipy::Unnamed
#define IPY_BOUND list
IPY_DEFINE(IPY_SELLITEMLIST_ROWS)
