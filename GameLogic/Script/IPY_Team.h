#pragma once
// The scripts' view of one team as a world copy mirrors it (Team): its ID,
// type and VIP level, its members, and the member updates sent to players.
// Made by the team on the first request and deleted with it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_Player;
class Team;

// `t` is the bound team.
#define IPY_TEAM_ROWS(ROW, AS, OWN)                                                  \
    ROW(int, GetTeamID, (), return static_cast<int>(t.GetTeamID()))                 \
    /* The manager keeps finding the team under the ID it was created with. */      \
    ROW(void, SetTeamID, (int teamID), t.SetTeamID(static_cast<DWORD>(teamID)))     \
    ROW(int, GetTeamType, (), return t.GetTeamType())                               \
    ROW(void, SetTeamType, (int teamType), t.SetTeamType(teamType))                 \
    ROW(int, GetVIPLv, (), return t.GetVIPLv())                                     \
    ROW(void, SetVIPLv, (int level), t.SetVIPLv(level))                             \
    /* No members and VIP level 0; the ID and type stay. */                         \
    ROW(void, Clear, (), t.Clear())                                                 \
    /* A view bound to no player adds nothing. */                                   \
    OWN(void, AddMember, (IPY_Player * player))                                     \
    ROW(void, DeleteMember, (int playerID), t.DeleteMember(static_cast<DWORD>(playerID))) \
    ROW(IPY_Player*, FindMember, (int playerID),                                    \
        return ipy::ViewOf<IPY_Player>(t.FindMember(static_cast<DWORD>(playerID)))) \
    ROW(int, GetMemberCount, (), return t.GetMemberCount())                         \
    /* In the list's present order; None outside 0 .. count - 1. */                 \
    ROW(IPY_Player*, GetMember, (int index), return ipy::ViewOf<IPY_Player>(t.GetMember(index))) \
    /* The player hears of the members it cannot see. */                            \
    OWN(void, SyncMemberHPMP, (IPY_Player * player))                                \
    OWN(void, SyncMemberPos, (IPY_Player * player))                                 \
    /* The other members hear of the player's VIP level (type 113 only). */         \
    OWN(void, Sync_MemberRefreshProperty, (IPY_Player * refreshPlayer, int type))

class IPY_Team : public ScriptView
{
    IPY_VIEW_FRAME(IPY_Team, Team)
    IPY_DECLARE(IPY_TEAM_ROWS)
};
