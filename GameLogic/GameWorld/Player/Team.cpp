#include "Team.h"

#include "Player.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/LogFront.h"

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
