#pragma once
// A player's counters of repeatable events, one per event ID in ascending ID
// order, saved as one section of the save data. An event keeps the ID it was
// asked for, also when the game data does not hold it, and is saved under
// that ID, so that its counter comes back under the same ID at the next login.
#include <string>

#include "RoleRepeatEvent.h"
#include "foundation/AIndexList.h"

class Player;
class SaveSectionReader;

class RoleRepeatEventManager
{
public:
    // The saved record carries the ID in 16 bits: the IDs an event may have.
    static constexpr int MaxEventID = 0xFFFF;

    explicit RoleRepeatEventManager(Player* owner) : m_Owner(owner) {}
    RoleRepeatEventManager(const RoleRepeatEventManager&) = delete;
    RoleRepeatEventManager& operator=(const RoleRepeatEventManager&) = delete;

    // The event of the ID, made with counter 0 when missing. An ID outside
    // 0 .. MaxEventID is refused with a log line: null.
    RoleRepeatEvent* GetRepeatEvent(int eventID);
    int GetRepeatCount() const { return m_Events.GetCount(); }
    // Null outside 0 .. count-1.
    RoleRepeatEvent* GetRepeatEventAt(int index) const { return m_Events.GetAt(index); }
    void Clear() { m_Events.Clear(); }
    // Makes the event with the counter; an ID already held keeps its event
    // and the new one is dropped. False for a refused ID or counter (logged).
    bool AddRepeatEvent(int eventID, int tickCount);

    // Reads the repeat-event section at the reader's position after a Clear:
    // the first record of an ID is taken. A section that does not lie whole
    // within the buffer is refused with its line and nothing of it is taken.
    bool LoadSaveData(SaveSectionReader& reader);
    // The repeat-event section: the count, then each event's 12 bytes in ID
    // order; empty without an owner.
    std::string GetSaveData();

private:
    static bool IsValidEventID(int eventID, const char* caller);

    AIndexList<RoleRepeatEvent> m_Events{true};
    Player* m_Owner;
};
