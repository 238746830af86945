#pragma once
// The scripts' view of the teams of one world copy (TeamManager): a team by
// its ID, made or deleted. Made by the manager on the first request (the
// world view's GetTeamManager) and deleted with it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_Team;
class TeamManager;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_TEAMMANAGER_ROWS(ROW, AS, OWN)                                                            \
    /* None when the copy has no team of that ID. */                                                  \
    ROW(IPY_Team*, FindTeam, (int teamID), return ipy::ViewOf<IPY_Team>(m.FindTeam(static_cast<DWORD>(teamID))))     \
    /* The team of that ID, made empty when there is none. */                                         \
    ROW(IPY_Team*, CreateTeam, (int teamID), return ipy::ViewOf<IPY_Team>(m.CreateTeam(static_cast<DWORD>(teamID)))) \
    /* Its members no longer belong to it; an unknown ID changes nothing. */                          \
    ROW(void, DeleteTeam, (int teamID), m.DeleteTeam(static_cast<DWORD>(teamID)))

class IPY_TeamManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_TeamManager, TeamManager)

    IPY_DECLARE(IPY_TEAMMANAGER_ROWS)
};
