#pragma once
// The goods a script puts together for a shop it opens for a player: the
// script makes the list, adds its entries and hands it to the player view.
// The view is the list itself; it records no trace point and tests nothing.
#include "GameLogic/GameWorld/Items/SellItemList.h"

class IPY_SellItemList : public SellItemList
{
public:
    IPY_SellItemList() = default;

    // Appends an entry; no limit, no check.
    void AddItem(int first, int second) { SellItemList::AddItem(first, second); }
    // The list itself, for the player view that opens the shop.
    SellItemList* GetInstance() { return this; }
};
