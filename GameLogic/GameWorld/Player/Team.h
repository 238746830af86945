#pragma once
// One team as a world copy mirrors it: the team's ID, type and VIP level and
// the members that play in this copy. Teams are formed by the GameServer; the
// scripts keep the mirror current.
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"

class Player;

class Team
{
public:
    Team();
    ~Team();
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    DWORD GetTeamID() const { return m_TeamID; }
    void SetTeamID(DWORD id) { m_TeamID = id; }
    int32_t GetTeamType() const { return m_TeamType; }
    void SetTeamType(int32_t type) { m_TeamType = type; }
    int32_t GetVIPLv() const { return m_VIPLv; }
    void SetVIPLv(int32_t level) { m_VIPLv = level; }

    // Refuses a player without an ID and one that is a member already.
    void AddMember(Player* player);
    void DeleteMember(DWORD playerID);
    Player* FindMember(DWORD playerID);
    int32_t GetMemberCount() const { return m_Members.GetCount(); }
    // The member at a position in ascending player ID; null outside the list.
    Player* GetMember(int32_t index) const { return m_Members.GetAt(index); }
    // VIP level 0 and no members.
    void Clear();

private:
    DWORD m_TeamID = 0;
    int32_t m_TeamType = 0;
    AIndexList<Player> m_Members;   // not owning: players belong to the player managers
    int32_t m_VIPLv = 0;
};
