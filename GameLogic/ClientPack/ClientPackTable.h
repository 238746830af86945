#pragma once
// The client packet table as data: for every (group, type) a client may send,
// its record, its event name and the place of its handler slot, in slot order.
#include <cstdint>

#include "ShareDefine/tagPackRow.h"
#include "foundation/BaseType.h"

using tagClientPackRow = tagPackRow;

class ClientPackTable
{
public:
    static constexpr int PackCount = 370;
    // Its row, by the slot's place.
    static const tagClientPackRow& Row(int slot);
    // The slot of a (group, type); -1 for a pair outside the table.
    static int SlotOf(BYTE group, BYTE type);
};
