#include "Team.h"

#include "Player.h"
#include "PlayerStateAccess.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "tagTeamMemberRefreshProperty.h"

Team::Team()
    : m_Members(false)
{
    Clear();
}

Team::~Team() = default;

void Team::AddMember(Player* player)
{
    if (!player)
        return;
    if (player->GetID() == 0)
    {
        GetLog()->Error("Team::AddMember player->GetID() == 0 failed!");
        return;
    }
    if (!m_Members.AddEx(player->GetID(), player))
        LogObjectWarning(static_cast<uintptr_t>(player->GetIndex()), static_cast<int32_t>(player->GetID()),
                         "已有玩家, 无需加入队伍playerID = %d", static_cast<int32_t>(player->GetID()));
}

void Team::DeleteMember(DWORD playerID)
{
    if (!m_Members.DeleteKey(playerID))
        GetLog()->Error("Team::DeleteMember playerID = %d failed!", static_cast<int32_t>(playerID));
}

Player* Team::FindMember(DWORD playerID)
{
    return m_Members.Find(playerID);
}

void Team::Clear()
{
    m_VIPLv = 0;
    m_Members.Clear();
}

template <class Build>
void Team::SyncUnseenMembers(Player* player, Build pack)
{
    if (!player || !player->GetInitOK())
        return;
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
    {
        Player* member = m_Members.GetAt(i);
        // A member that left stays listed on its pooled object until the
        // scripts remove it: an emptied or not yet logged-in object is skipped.
        if (member == player || member->IsEmpty() || !member->GetInitOK() || player->CanSeeOther(member))
            continue;
        const std::string bytes = pack(*member);
        player->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
    }
}

void Team::SyncMemberHPMP(Player* player)
{
    SyncUnseenMembers(player, [](Player& member) { return member.GetStateAccess().BuildTeamMemberHPMP(); });
}

void Team::SyncMemberPos(Player* player)
{
    SyncUnseenMembers(player, [](Player& member) { return member.GetStateAccess().BuildTeamMemberPos(); });
}

void Team::Sync_MemberRefreshProperty(Player* player, int32_t refreshType)
{
    if (!player || !player->GetInitOK() || refreshType != CDBPlayerRefresh_VIPLv)
        return;
    tagTeamMemberRefreshProperty record;
    record.PlayerID = static_cast<DWORD>(player->GetID());
    record.RefreshType = static_cast<BYTE>(refreshType);
    record.Value = player->GetPlayerData().VIPLv;
    const std::string bytes = record.GetBuffer();
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
    {
        Player* member = m_Members.GetAt(i);
        if (member != player && !member->IsEmpty() && member->GetInitOK())
            member->PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, 1);
    }
}
