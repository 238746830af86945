#pragma once
// The GameServer packet table as data: for every (group, type) the GameServer
// sends the map server, its record, its handler slot's name and the place of
// that slot, in slot order.
#include "ShareDefine/tagPackRow.h"
#include "foundation/BaseType.h"

class ServerPackTable
{
public:
    static constexpr int PackCount = 43;
    // Its row, by the slot's place.
    static const tagPackRow& Row(int slot);
    // The slot of a (group, type); -1 for a pair outside the table.
    static int SlotOf(BYTE group, BYTE type);
};
