/*
 * Ties a counter to one record of the repeat-event table. Init looks the record up once and keeps
 * the pointer for the getters to read; the counter lives beside it, so an event without a record
 * still counts.
 */
#include "RoleRepeatEvent.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

void RoleRepeatEvent::Init(int eventID)
{
    m_AskedID = eventID;
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IRepeatEventTable* table = data ? data->GetRepeatEventTable() : nullptr;
    // Assigned on failure too, so a repeated Init with an unknown ID drops the earlier record.
    m_Data = table ? table->Find(eventID) : nullptr;
    if (!m_Data)
        GetLog()->Error("eventID = %d not found!", eventID);
}

int RoleRepeatEvent::GetEventID() const
{
    return m_Data ? m_Data->GetEventID() : 0;
}

std::string RoleRepeatEvent::GetEventName() const
{
    if (!m_Data)
    {
        GetLog()->Error("assert fail: (%s)", "m_Data");
        return std::string();
    }
    return m_Data->GetEventName();
}

int RoleRepeatEvent::GetClearType() const
{
    return m_Data ? m_Data->GetClearType() : 0;
}

std::string RoleRepeatEvent::GetRepeatTime() const
{
    return m_Data ? m_Data->GetRepeatTime() : std::string();
}

void RoleRepeatEvent::SetCurrentTime(int32_t tickCount)
{
    // 65535 is taken, 65536 is refused. Nothing is returned, so a caller learns of a refusal by
    // reading the counter back.
    if (tickCount < 0 || tickCount > MaxTickCount)
    {
        GetLog()->Error("RoleRepeatEvent::SetCurrentTime eventID = %d tickCount = %d: a counter runs from 0 to %d",
                        GetEventID(), tickCount, MaxTickCount);
        return;
    }
    m_TickCount = tickCount;
}
