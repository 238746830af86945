/*
 * Makes mission records and hands each to the list that owns it.
 */
#include "DBMissionPubManager.h"

DBMissionPub* DBMissionPubManager::AddDBMissionPub(DWORD missionID)
{
    DBMissionPub* pub = new DBMissionPub();
    pub->SetMissionID(missionID);
    m_List.Add(pub);
    return pub;
}
