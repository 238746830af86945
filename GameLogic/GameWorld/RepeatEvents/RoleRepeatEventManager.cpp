/*
 * Finds or makes a player's events by ID and turns them into save bytes and back. Both ways of
 * making an event check the ID first, which keeps the narrowing to 16 bits in GetSaveData
 * lossless. LoadSaveData replaces the held events by passing each record through AddRepeatEvent.
 */
#include "RoleRepeatEventManager.h"

#include <memory>
#include <vector>

#include "Player.h"
#include "SaveSectionReader.h"
#include "tagRoleRepeatTime.h"
#include "foundation/CommonHelpers.h"
#include "foundation/LogFront.h"

bool RoleRepeatEventManager::IsValidEventID(int eventID, const char* caller)
{
    if (eventID >= 0 && eventID <= MaxEventID)
        return true;
    GetLog()->Error("RoleRepeatEventManager::%s eventID = %d: an event ID runs from 0 to %d", caller, eventID,
                    MaxEventID);
    return false;
}

RoleRepeatEvent* RoleRepeatEventManager::GetRepeatEvent(int eventID)
{
    if (!IsValidEventID(eventID, "GetRepeatEvent"))
        return nullptr;
    const DWORD key = static_cast<DWORD>(eventID);
    if (RoleRepeatEvent* event = m_Events.Find(key))
        return event;
    auto event = std::make_unique<RoleRepeatEvent>();
    event->Init(eventID);
    m_Events.AddEx(key, event.get());
    return event.release();
}

bool RoleRepeatEventManager::AddRepeatEvent(int eventID, int tickCount)
{
    if (!IsValidEventID(eventID, "AddRepeatEvent"))
        return false;
    const DWORD key = static_cast<DWORD>(eventID);
    // Answered before the counter is looked at: a second record with ID 5 returns true and changes
    // nothing, whatever its counter.
    if (m_Events.Find(key))
        return true;
    auto event = std::make_unique<RoleRepeatEvent>();
    event->Init(eventID);
    event->SetCurrentTime(tickCount);
    // A refused counter leaves the new event at 0: 70000 reads back as 0, so the event is
    // destroyed here without being listed.
    if (event->GetCurrentTime() != tickCount)
        return false;
    m_Events.AddEx(key, event.get());
    event.release();
    return true;
}

bool RoleRepeatEventManager::LoadSaveData(SaveSectionReader& reader)
{
    std::vector<tagRoleRepeatTime> records;
    if (!reader.ReadSection(records, "tagRoleRepeatTime"))
        return false;
    // Done only after the section was read, so a failed read leaves the held events as they were.
    Clear();
    for (const tagRoleRepeatTime& record : records)
        AddRepeatEvent(record.EventID, record.TickCount);
    return true;
}

std::string RoleRepeatEventManager::GetSaveData()
{
    // With an owner but no events the result is not empty: it still carries a count of 0.
    if (!m_Owner)
        return std::string();
    std::string records;
    for (int i = 0; i < m_Events.GetCount(); ++i)
    {
        tagRoleRepeatTime record;
        record.PlayerID = static_cast<DWORD>(m_Owner->GetID());
        // The key the event was asked for: what its counter belongs to, also
        // for an event the game data does not hold.
        const RoleRepeatEvent* event = m_Events.GetAt(i);
        record.EventID = static_cast<WORD>(event->GetAskedEventID());
        record.TickCount = static_cast<WORD>(event->GetCurrentTime());
        records += record.GetBuffer();
    }
    return PrependDWORD(records, static_cast<DWORD>(m_Events.GetCount()));
}
