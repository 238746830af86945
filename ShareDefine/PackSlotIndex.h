#pragma once
// The slot of every (group, type) of a packet table, looked up in one step.
#include <array>
#include <cstdint>

#include "foundation/BaseType.h"
#include "tagPackRow.h"

class PackSlotIndex
{
public:
    // Indexes `count` rows; a pair that two rows hold goes to the later one.
    PackSlotIndex(const tagPackRow* rows, int count);

    // The slot of a (group, type); -1 for a pair outside the table.
    int SlotOf(BYTE group, BYTE type) const { return m_Slots[group][type]; }

private:
    std::array<std::array<int16_t, 256>, 256> m_Slots;
};
