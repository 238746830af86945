#pragma once
// The teams whose members play in one world copy, keyed by team ID.
#include "Team.h"
#include "foundation/AIndexList.h"
#include "foundation/ScriptViewHolder.h"

class TeamManager
{
public:
    TeamManager();
    ~TeamManager();
    TeamManager(const TeamManager&) = delete;
    TeamManager& operator=(const TeamManager&) = delete;

    // The manager's script view, made and bound on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    // The team of that ID, made when there is none yet.
    Team* CreateTeam(DWORD teamID);
    Team* FindTeam(DWORD teamID);
    // Deletes the team; its members no longer point to it.
    void DeleteTeam(DWORD teamID);
    int32_t GetTeamCount() const { return m_Teams.GetCount(); }

private:
    AIndexList<Team> m_Teams;   // owning
    ScriptViewHolder<TeamManager> m_View;
};
