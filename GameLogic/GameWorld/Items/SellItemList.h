#pragma once
// The goods of a shop that a script opens for a player: entries of two
// values each (the first and the second), in the order the script added
// them, which the player's shop reads in that order.
#include <vector>

#include "foundation/BaseType.h"

struct SellItem
{
    int32_t First = 0;
    int32_t Second = 0;
};

class SellItemList
{
public:
    SellItemList() = default;

    // Appends an entry; no limit, no check.
    void AddItem(int32_t first, int32_t second) { m_Items.push_back({first, second}); }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    const std::vector<SellItem>& GetItems() const { return m_Items; }

private:
    std::vector<SellItem> m_Items;
};
