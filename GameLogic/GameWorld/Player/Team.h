#pragma once
// One team as a world copy mirrors it: the team's ID, type and VIP level and
// the members that play in this copy. Teams are formed by the GameServer; the
// scripts keep the mirror current.
#include <vector>

#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Player;

class Team
{
public:
    Team();
    ~Team();
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    // The team's script view, made and bound on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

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
    // The member at a position of the list's present order: ascending player
    // ID as of the last lookup by ID (FindMember, DeleteMember, AddMember's
    // check), then the members added since, in the order of adding; null
    // outside the list.
    Player* GetMember(int32_t index) const { return m_Members.GetAt(index); }
    // VIP level 0 and no members.
    void Clear();

    // The player's client gets the HP and MP (or the place) of every other
    // member that has logged in fully and that it cannot see; nothing unless
    // the player itself has.
    void SyncMemberHPMP(Player* player);
    void SyncMemberPos(Player* player);
    // The other members that have logged in fully get the player's VIP level
    // (refresh type 113; any other type sends nothing), in sight or not.
    void Sync_MemberRefreshProperty(Player* player, int32_t refreshType);

    // Kept with PlayerTeamLinks: the players whose own team pointer names
    // this team ("holders", members or not), whether the team knows a player
    // in either way, and a player object that leaves (cleared or destroyed):
    // every member entry that designates it goes, whatever ID it is listed
    // under, and it is no longer a holder.
    void AddHolder(Player* player);
    void DropHolder(Player* player);
    bool Knows(Player* player);
    void ForgetPlayer(Player* player);

private:
    // The player, just taken off the member list, no longer knows this team
    // unless its pointer still names it.
    void Unlinked(Player* player);

    // Sends `pack(member)` to the player for each member it should hear of.
    template <class Build>
    void SyncUnseenMembers(Player* player, Build pack);

    ScriptViewHolder<Team> m_View;
    DWORD m_TeamID = 0;
    int32_t m_TeamType = 0;
    AIndexList<Player> m_Members;   // not owning: players belong to the player managers
    std::vector<Player*> m_Holders;  // not owning
    int32_t m_VIPLv = 0;
};
