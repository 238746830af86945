/*
 * Creates, finds and deletes teams through one ID-keyed list that owns them, so a pointer handed
 * out here dangles once DeleteTeam has run for its ID.
 */
#include "TeamManager.h"

#include "Player.h"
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
    // The list owns the team only once AddEx accepts it; on a refusal it still belongs to this
    // method, which has to delete it.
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
    // An unknown ID leaves the Info line above but no error.
    if (!team)
        return;
    // The members forget the team before it goes.
    for (int32_t i = 0; i < team->GetMemberCount(); ++i)
        if (Player* member = team->GetMember(i))
            member->SetTeam(nullptr);
    if (!m_Teams.DeleteKey(teamID))
        GetLog()->Error("TeamManager::DeleteTeam teamID = %d failed!", static_cast<int32_t>(teamID));
}
