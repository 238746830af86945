#pragma once
// A player's counter of one repeatable event of the game data. The server
// gives the counter and the event's data no meaning: counting and resetting
// are the scripts' business.
#include <cstdint>
#include <string>

#include "foundation/ScriptViewHolder.h"

struct tagZorvRepeatEvent;

class RoleRepeatEvent
{
public:
    // The counter travels in 16 bits of the saved record: what it may hold.
    static constexpr int32_t MaxTickCount = 0xFFFF;

    RoleRepeatEvent() = default;
    RoleRepeatEvent(const RoleRepeatEvent&) = delete;
    RoleRepeatEvent& operator=(const RoleRepeatEvent&) = delete;

    // Binds the event to the repeat-event table's record of the ID; an ID the
    // table does not hold is logged ("eventID = %d not found!") and the
    // event stays without a record.
    void Init(int eventID);
    // The record's values; 0 and empty texts without a record (the name's
    // absence is logged).
    int GetEventID() const;
    std::string GetEventName() const;
    int GetClearType() const;
    std::string GetRepeatTime() const;
    // The ID Init was given: the event's key, with or without a record.
    int GetAskedEventID() const { return m_AskedID; }
    int32_t GetCurrentTime() const { return m_TickCount; }
    // Sets the counter; nothing is sent. A value outside 0 .. MaxTickCount is
    // refused with a log line and the counter keeps its value, since the save
    // could not carry it.
    void SetCurrentTime(int32_t tickCount);
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    ScriptViewHolder<RoleRepeatEvent> m_View;
    const tagZorvRepeatEvent* m_Data = nullptr;
    int m_AskedID = 0;
    int32_t m_TickCount = 0;
};
