/*
 * Keeps a player's missions by ID and moves them between memory and the two save sections. Loading
 * reads both sections completely before it applies either, then makes the missions first, because
 * a property record finds its mission by ID. Saving walks the missions once and fills both
 * sections side by side. Making a mission sends nothing to the client, while deleting one does.
 */
#include "RoleMissionManager.h"

#include <vector>

#include "FixedText.h"
#include "Player.h"
#include "SaveSectionReader.h"
#include "tagDelMission.h"
#include "tagRoleMission.h"
#include "tagRoleMissionDict.h"
#include "foundation/CommonHelpers.h"
#include "foundation/LogFront.h"

RoleMission* RoleMissionManager::AddMission(DWORD missionID)
{
    // A known mission is returned as it stands, with its state and properties, so adding twice
    // resets nothing.
    if (RoleMission* known = m_Missions.Find(missionID))
        return known;
    auto* mission = new RoleMission(m_Owner);
    mission->SetMissionID(missionID);
    m_Missions.AddEx(missionID, mission);
    return mission;
}

void RoleMissionManager::DelMission(DWORD missionID)
{
    if (!m_Missions.DeleteKey(missionID))
        GetLog()->Error("RoleMissionManager::DelMission missionID = %d failed!", static_cast<int>(missionID));
    if (!m_Owner)
        return;
    tagDelMission packet;
    packet.MissionID = missionID;
    std::string bytes;
    packet.Write(bytes);
    m_Owner->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void RoleMissionManager::LoadMission(const tagRoleMission& record)
{
    const DWORD missionID = record.MissionID;
    // The first record of an ID wins; later ones do not overwrite its state.
    if (m_Missions.Find(missionID))
        return;
    auto* mission = new RoleMission(m_Owner);
    mission->SetMissionID(missionID);
    mission->SetState(static_cast<int32_t>(record.State));
    mission->SetDescriptionIndex(record.DescriptionIndex);
    mission->SetMissionState(record.MissionState);
    m_Missions.AddEx(missionID, mission);
}

void RoleMissionManager::LoadMissionDict(const tagRoleMissionDict& record)
{
    // Copied out: the record may be packed, and the lookup takes a reference.
    const DWORD missionID = record.MissionID;
    RoleMission* mission = m_Missions.Find(missionID);
    if (!mission)
    {
        GetLog()->Error("RoleMissionManager::LoadMissionDict, Can't Find Mission ID = %d", static_cast<int>(missionID));
        return;
    }
    // Loaded without notice, so a login does not send one packet for each saved property. The key
    // still passes the length check of FindOrAddProperty.
    mission->SetProperty(GetFixedText(record.DictName, sizeof record.DictName), record.DictValue, false);
}

bool RoleMissionManager::LoadSaveSections(const BYTE* data, int size, int& pos)
{
    SaveSectionReader reader(data, size, pos);
    std::vector<tagRoleMission> missions;
    std::vector<tagRoleMissionDict> properties;
    if (!reader.ReadSection(missions, "tagRoleMission") || !reader.ReadSection(properties, "tagRoleMissionDict"))
        return false;
    // The caller's position moves only once both sections have been read, so a failure in the
    // second does not leave it between the two.
    pos = reader.GetPos();
    const DWORD ownerID = m_Owner ? static_cast<DWORD>(m_Owner->GetID()) : 0;
    for (tagRoleMission& record : missions)
    {
        record.PlayerID = ownerID;
        LoadMission(record);
    }
    for (tagRoleMissionDict& record : properties)
    {
        record.PlayerID = ownerID;
        LoadMissionDict(record);
    }
    return true;
}

std::string RoleMissionManager::GetSaveData()
{
    std::string missions;
    std::string properties;
    DWORD missionCount = 0;
    DWORD propertyCount = 0;
    // The counts say what was written: a mission that cannot write itself
    // (logged) is left out with its properties.
    for (int32_t i = 0; i < m_Missions.GetCount(); ++i)
    {
        RoleMission* mission = m_Missions.GetAt(i);
        const std::string record = mission->GetSaveData();
        if (record.empty())
            continue;
        missions += record;
        ++missionCount;
        properties += mission->GetPropertySaveData();
        // The count matches the records written because GetPropertySaveData writes one for each
        // property, and its only empty-handed exit, a missing owner, has already been ruled out by
        // the record test above.
        propertyCount += static_cast<DWORD>(mission->GetPropertyCount());
    }
    return PrependDWORD(missions, missionCount) + PrependDWORD(properties, propertyCount);
}
