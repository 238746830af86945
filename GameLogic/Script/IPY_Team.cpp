/*
 * Carries script calls on a team to the bound Team; the methods taking a player view are written
 * out because they check that view and unwrap its Player first.
 */
#include "IPY_Team.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/Team.h"
#include "IPY_Player.h"
#include "ShareDefine/IPY_ViewFrame.h"

#define IPY_VIEW IPY_Team
#define IPY_BOUND t
IPY_DEFINE_FRAME(IPY_Team, Team)
IPY_DEFINE(IPY_TEAM_ROWS)

void IPY_Team::AddMember(IPY_Player* player)
{
    SetTracePoint("IPY_Team::AddMember");
    // The player is tested before the team, so with both missing the failure names player; the
    // Sync methods test the team first.
    IPY_ASSERT(player);
    IPY_ASSERT(m_Instance);
    if (Player* bound = player->GetInstance())
        m_Instance->AddMember(bound);
}

void IPY_Team::SyncMemberHPMP(IPY_Player* player)
{
    Team& team = Bound("IPY_Team::SyncMemberHPMP");
    SetTracePoint("IPY_Team::SyncMemberHPMP");
    IPY_ASSERT(player);
    team.SyncMemberHPMP(player->GetInstance());
}

void IPY_Team::SyncMemberPos(IPY_Player* player)
{
    Team& team = Bound("IPY_Team::SyncMemberPos");
    SetTracePoint("IPY_Team::SyncMemberPos");
    IPY_ASSERT(player);
    team.SyncMemberPos(player->GetInstance());
}

void IPY_Team::Sync_MemberRefreshProperty(IPY_Player* refreshPlayer, int type)
{
    Team& team = Bound("IPY_Team::Sync_MemberRefreshProperty");
    SetTracePoint("IPY_Team::Sync_MemberRefreshProperty");
    // Calls PyAssertFail directly so the failure text reads RefreshPlayer, not the parameter's own
    // spelling.
    if (!refreshPlayer)
        PyAssertFail("RefreshPlayer");
    team.Sync_MemberRefreshProperty(refreshPlayer->GetInstance(), type);
}
