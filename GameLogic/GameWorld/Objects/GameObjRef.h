#pragma once
// A reference to a world object that can never reach a freed or reused object.
//
// World objects are pooled and reused, and lists of other objects (sight
// lists, viewer lists, alliance lists) keep referring to them while they are
// cleared, reused or destroyed. Such lists hold a GameObjRef instead of a
// pointer: the object's slot in a process-wide table and the generation the
// slot had when the reference was made. An object takes a new generation when
// it is reused and gives its slot back when it is destroyed, so Get() answers
// null for a reference to an object that is gone or has become another object,
// and never touches the object's memory to find out.
//
// All world objects live on the game-logic thread (or the universe thread that
// runs the maps one after another); the table takes no lock.
#include <vector>

#include "foundation/BaseType.h"

class GameObj;

class GameObjRef
{
public:
    static constexpr DWORD NoSlot = 0xFFFFFFFFu;

    GameObjRef() = default;

    // The object this reference was made for, or null when that object has
    // been destroyed or reused since.
    GameObj* Get() const
    {
        if (m_Slot >= s_Slots.size())
            return nullptr;
        const SlotEntry& slot = s_Slots[m_Slot];
        return slot.Generation == m_Generation ? slot.Obj : nullptr;
    }

    bool operator==(const GameObjRef& other) const = default;
    // The slot in the table; NoSlot for a reference made for nothing.
    DWORD GetSlot() const { return m_Slot; }
    // The generation the slot had when the reference was made.
    DWORD GetGeneration() const { return m_Generation; }

    // The table side, used by GameObj alone: an object takes a slot when it is
    // constructed, a new generation when it is reused, and gives the slot back
    // when it is destroyed. Generations are never handed out twice.
    struct Ticket
    {
        DWORD Slot;
        DWORD Generation;
    };
    static Ticket Enter(GameObj* obj);
    static DWORD Renew(DWORD slot);
    static void Leave(DWORD slot);
    static GameObjRef Make(DWORD slot, DWORD generation) { return GameObjRef(slot, generation); }

    // Number of objects in the table (for tests and diagnostics).
    static int GetLiveCount();

private:
    GameObjRef(DWORD slot, DWORD generation) : m_Slot(slot), m_Generation(generation) {}

    struct SlotEntry
    {
        GameObj* Obj;
        // 0 while the slot is free: no reference carries generation 0.
        DWORD Generation;
    };

    static inline std::vector<SlotEntry> s_Slots;
    static inline std::vector<DWORD> s_FreeSlots;
    static inline DWORD s_LastGeneration = 0;

    DWORD m_Slot = NoSlot;
    DWORD m_Generation = 0;
};
