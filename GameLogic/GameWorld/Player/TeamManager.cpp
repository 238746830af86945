#include "TeamManager.h"

#include "foundation/LogFront.h"

TeamManager::TeamManager()
    : m_Teams(true)
{
}

TeamManager::~TeamManager() = default;

Team* TeamManager::CreateTeam(DWORD teamID)
{
    if (Team* team = m_Teams.Find(teamID))
        return team;
    Team* team = new Team();
    team->SetTeamID(teamID);
    if (!m_Teams.AddEx(teamID, team))
    {
        delete team;
        GetLog()->Error("TeamManager::CreateTeam duplicate teamID = %d", static_cast<int32_t>(teamID));
        return nullptr;
    }
    return team;
}

Team* TeamManager::FindTeam(DWORD teamID)
{
    return m_Teams.Find(teamID);
}

void TeamManager::DeleteTeam(DWORD teamID)
{
    GetLog()->Info("delete team : %d", static_cast<int32_t>(teamID));
    Team* team = m_Teams.Find(teamID);
    if (!team)
        return;
    if (!m_Teams.DeleteKey(teamID))
        GetLog()->Error("TeamManager::DeleteTeam teamID = %d failed!", static_cast<int32_t>(teamID));
}
