/*
 * Keeps the slot table behind the references: one counter gives generations to all slots, so a
 * reused slot differs from what its old references carry.
 */
#include "GameObjRef.h"

GameObjRef::Ticket GameObjRef::Enter(GameObj* obj)
{
    const DWORD generation = ++s_LastGeneration;
    if (!s_FreeSlots.empty())
    {
        DWORD slot = s_FreeSlots.back();
        s_FreeSlots.pop_back();
        s_Slots[slot] = SlotEntry{obj, generation};
        return Ticket{slot, generation};
    }
    s_Slots.push_back(SlotEntry{obj, generation});
    return Ticket{DWORD(s_Slots.size() - 1), generation};
}

DWORD GameObjRef::Renew(DWORD slot)
{
    if (slot >= s_Slots.size() || !s_Slots[slot].Obj)
        return 0;
    s_Slots[slot].Generation = ++s_LastGeneration;
    return s_Slots[slot].Generation;
}

void GameObjRef::Leave(DWORD slot)
{
    // Refusing a slot that is already free keeps it from entering the free list twice and going to
    // two objects.
    if (slot >= s_Slots.size() || !s_Slots[slot].Obj)
        return;
    s_Slots[slot] = SlotEntry{nullptr, 0};
    s_FreeSlots.push_back(slot);
}

int GameObjRef::GetLiveCount()
{
    return int(s_Slots.size() - s_FreeSlots.size());
}
