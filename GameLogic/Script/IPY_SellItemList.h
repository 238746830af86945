#pragma once
// The goods a script puts together for a shop it opens for a player: the
// script makes the list, adds its entries and hands it to the player view.
// The view is the list itself; it records no trace point and tests nothing.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "GameLogic/GameWorld/Items/SellItemList.h"

// The view's methods (IPY_ViewRows.h): the list's own.
#define IPY_SELLITEMLIST_ROWS(ROW, AS, OWN)                                        \
    /* Appends an entry; no limit, no check. */                                    \
    ROW(void, AddItem, (int first, int second), SellItemList::AddItem(first, second)) \
    /* The list itself, for the player view that opens the shop. */                \
    ROW(SellItemList*, GetInstance, (), return this)

class IPY_SellItemList : public SellItemList
{
public:
    IPY_SellItemList() = default;

    IPY_DECLARE(IPY_SELLITEMLIST_ROWS)
};
