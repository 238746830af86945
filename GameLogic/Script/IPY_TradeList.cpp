/*
 * Expands the trade list's rows into methods that forward to the bound TradeList.
 */
#include "IPY_TradeList.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Player/TradeList.h"

IPY_DEFINE_FRAME(IPY_TradeList, TradeList)

#define IPY_VIEW IPY_TradeList
#define IPY_BOUND v
IPY_DEFINE(IPY_TRADELIST_ROWS)
