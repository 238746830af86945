/*
 * Turns packet rows into a direct table from byte pair to row.
 */
#include "PackSlotIndex.h"

PackSlotIndex::PackSlotIndex(const tagPackRow* rows, int count)
{
    for (auto& row : m_Slots)
        row.fill(-1);
    for (int slot = 0; slot < count; ++slot)
        m_Slots[rows[slot].Group][rows[slot].Type] = static_cast<int16_t>(slot);
}
