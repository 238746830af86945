#pragma once
// The missions of one player, by mission ID. Loaded from the mission and
// mission property sections of the login buffer, saved as the same two
// sections.
#include <string>

#include "RoleMission.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"

struct tagRoleMission;
struct tagRoleMissionDict;

class RoleMissionManager
{
public:
    explicit RoleMissionManager(Player* owner) : m_Owner(owner) {}
    RoleMissionManager(const RoleMissionManager&) = delete;
    RoleMissionManager& operator=(const RoleMissionManager&) = delete;

    RoleMission* FindMission(DWORD missionID) { return m_Missions.Find(missionID); }
    int32_t GetMissionCount() const { return m_Missions.GetCount(); }
    // In ID order; null outside 0 .. count - 1.
    RoleMission* GetMissionByIndex(int32_t index) const { return m_Missions.GetAt(index); }
    // The mission of that ID, made (all 0, no properties) when missing.
    RoleMission* AddMission(DWORD missionID);
    // Deletes the mission and tells the client, even when there was none
    // (logged).
    void DelMission(DWORD missionID);
    // Deletes every mission; sends nothing.
    void Clear() { m_Missions.Clear(); }

    // A saved mission; a second record of one ID is dropped.
    void LoadMission(const tagRoleMission& record);
    // A saved property of a loaded mission; one of a mission the player does
    // not have is dropped (logged).
    void LoadMissionDict(const tagRoleMissionDict& record);
    // Reads the mission section and the property section at `pos`, taking
    // each record as this player's. Both are taken whole or not at all: when
    // either runs past `size` or ends inside a record, it is logged, nothing
    // is loaded and `pos` stays.
    bool LoadSaveSections(const BYTE* data, int size, int& pos);
    // The mission count and the missions' records, then the property count
    // and the properties' records, missions in ID order.
    std::string GetSaveData();

private:
    AIndexList<RoleMission> m_Missions{true};
    Player* m_Owner;
};
