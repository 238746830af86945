#pragma once
// The scripts' view of the teams of one world copy (TeamManager): a team by
// its ID, made or deleted. Made by the manager on the first request (the
// world view's GetTeamManager) and deleted with it.
#include "foundation/ScriptView.h"

class IPY_Team;
class TeamManager;

class IPY_TeamManager : public ScriptView
{
public:
    IPY_TeamManager() = default;
    ~IPY_TeamManager() override;

    void SetInstance(TeamManager* manager) { m_Instance = manager; }

    // None when the copy has no team of that ID.
    IPY_Team* FindTeam(int teamID);
    // The team of that ID, made empty when there is none.
    IPY_Team* CreateTeam(int teamID);
    // Its members no longer belong to it; an unknown ID changes nothing.
    void DeleteTeam(int teamID);

    // Makes every team manager's view an IPY_TeamManager bound to it.
    static void InstallMaker();

private:
    TeamManager& Bound(const char* trace);

    TeamManager* m_Instance = nullptr;
};
