#pragma once
#include <cstdint>

#include "SightList.h"

// Where a list's entries stand: a script that an announcement calls (an
// appearing NPC's warning) may look the list up, which orders a list filled
// out of order, or take an entry out of it (an NPC that disappears leaves
// every sight), and a pass that holds positions then finds other entries
// at them.
struct ListLayout
{
    explicit ListLayout(const SightList& list) : Version(list.GetVersion()), InOrder(list.IsInOrder()) {}
    bool Holds(const SightList& list) const { return list.GetVersion() == Version && list.IsInOrder() == InOrder; }
    uint32_t Version;
    bool InOrder;
};
