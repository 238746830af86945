#include "Team.h"

#include <algorithm>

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

Team::~Team()
{
    // No player keeps a pointer to the team, or counts it among its teams.
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
        m_Members.GetAt(i)->GetTeamLinks().Forget(this);
    for (Player* holder : m_Holders)
        holder->GetTeamLinks().Forget(this);
}

void Team::AddMember(Player* player)
{
    if (!player)
        return;
    if (player->GetID() == 0)
    {
        GetLog()->Error("Team::AddMember player->GetID() == 0 failed!");
        return;
    }
    // The lookup sorts the list when an addition left it out of order; the
    // new member then goes at the end, so positions follow the order of
    // adding since the last lookup.
    if (m_Members.Find(player->GetID()))
    {
        LogObjectWarning(static_cast<uintptr_t>(player->GetIndex()), static_cast<int32_t>(player->GetID()),
                         "已有玩家, 无需加入队伍playerID = %d", static_cast<int32_t>(player->GetID()));
        return;
    }
    m_Members.AddUnsorted(player->GetID(), player);
    player->GetTeamLinks().Link(this);
}

void Team::DeleteMember(DWORD playerID)
{
    Player* player = m_Members.Find(playerID);
    if (!m_Members.DeleteKey(playerID))
    {
        GetLog()->Error("Team::DeleteMember playerID = %d failed!", static_cast<int32_t>(playerID));
        return;
    }
    Unlinked(player);
}

Player* Team::FindMember(DWORD playerID)
{
    return m_Members.Find(playerID);
}

void Team::Clear()
{
    m_VIPLv = 0;
    std::vector<Player*> members;
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
        members.push_back(m_Members.GetAt(i));
    m_Members.Clear();
    for (Player* member : members)
        Unlinked(member);
}

void Team::AddHolder(Player* player)
{
    if (std::find(m_Holders.begin(), m_Holders.end(), player) == m_Holders.end())
        m_Holders.push_back(player);
}

void Team::DropHolder(Player* player)
{
    m_Holders.erase(std::remove(m_Holders.begin(), m_Holders.end(), player), m_Holders.end());
}

bool Team::Knows(Player* player)
{
    if (std::find(m_Holders.begin(), m_Holders.end(), player) != m_Holders.end())
        return true;
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
        if (m_Members.GetAt(i) == player)
            return true;
    return false;
}

void Team::ForgetPlayer(Player* player)
{
    // By the object, not by its ID: the ID it was added under may be gone.
    for (int32_t i = m_Members.GetCount() - 1; i >= 0; --i)
        if (m_Members.GetAt(i) == player)
            m_Members.DeleteAt(i);
    DropHolder(player);
}

void Team::Unlinked(Player* player)
{
    if (player && !Knows(player))
        player->GetTeamLinks().Unlink(this);
}

template <class Build>
void Team::SyncUnseenMembers(Player* player, Build pack)
{
    if (!player || !player->GetInitOK())
        return;
    for (int32_t i = 0; i < m_Members.GetCount(); ++i)
    {
        Player* member = m_Members.GetAt(i);
        // A member that leaves the map leaves the team; one that has not
        // finished its login set-up is skipped.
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
