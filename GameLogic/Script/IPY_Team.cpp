#include "IPY_Team.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/Team.h"
#include "IPY_Player.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
IPY_Player* ViewOf(Player* player)
{
    return player ? static_cast<IPY_Player*>(player->GetIPYObject()) : nullptr;
}
} // namespace

IPY_Team::~IPY_Team()
{
    m_Instance = nullptr;
}

void IPY_Team::InstallMaker()
{
    ScriptViewHolder<Team>::InstallMaker([](Team& team) -> ScriptView* {
        auto* view = new IPY_Team();
        view->SetInstance(&team);
        return view;
    });
}

Team& IPY_Team::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

int IPY_Team::GetTeamID()
{
    return static_cast<int>(Bound("IPY_Team::GetTeamID").GetTeamID());
}

void IPY_Team::SetTeamID(int teamID)
{
    Bound("IPY_Team::SetTeamID").SetTeamID(static_cast<DWORD>(teamID));
}

int IPY_Team::GetTeamType()
{
    return Bound("IPY_Team::GetTeamType").GetTeamType();
}

void IPY_Team::SetTeamType(int teamType)
{
    Bound("IPY_Team::SetTeamType").SetTeamType(teamType);
}

int IPY_Team::GetVIPLv()
{
    return Bound("IPY_Team::GetVIPLv").GetVIPLv();
}

void IPY_Team::SetVIPLv(int level)
{
    Bound("IPY_Team::SetVIPLv").SetVIPLv(level);
}

void IPY_Team::Clear()
{
    Bound("IPY_Team::Clear").Clear();
}

void IPY_Team::AddMember(IPY_Player* player)
{
    SetTracePoint("IPY_Team::AddMember");
    IPY_ASSERT(player);
    IPY_ASSERT(m_Instance);
    if (Player* bound = player->GetInstance())
        m_Instance->AddMember(bound);
}

void IPY_Team::DeleteMember(int playerID)
{
    Bound("IPY_Team::DeleteMember").DeleteMember(static_cast<DWORD>(playerID));
}

IPY_Player* IPY_Team::FindMember(int playerID)
{
    return ViewOf(Bound("IPY_Team::FindMember").FindMember(static_cast<DWORD>(playerID)));
}

int IPY_Team::GetMemberCount()
{
    return Bound("IPY_Team::GetMemberCount").GetMemberCount();
}

IPY_Player* IPY_Team::GetMember(int index)
{
    return ViewOf(Bound("IPY_Team::GetMember").GetMember(index));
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
    if (!refreshPlayer)
        PyAssertFail("RefreshPlayer");
    team.Sync_MemberRefreshProperty(refreshPlayer->GetInstance(), type);
}
