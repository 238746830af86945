#pragma once
// The scripts' view of one team as a world copy mirrors it (Team): its ID,
// type and VIP level, its members, and the member updates sent to players.
// Made by the team on the first request and deleted with it.
#include "foundation/ScriptView.h"

class IPY_Player;
class Team;

class IPY_Team : public ScriptView
{
public:
    IPY_Team() = default;
    ~IPY_Team() override;

    void SetInstance(Team* team) { m_Instance = team; }
    Team* GetInstance() { return m_Instance; }

    int GetTeamID();
    // The manager keeps finding the team under the ID it was created with.
    void SetTeamID(int teamID);
    int GetTeamType();
    void SetTeamType(int teamType);
    int GetVIPLv();
    void SetVIPLv(int level);
    // No members and VIP level 0; the ID and type stay.
    void Clear();

    // A view bound to no player adds nothing.
    void AddMember(IPY_Player* player);
    void DeleteMember(int playerID);
    IPY_Player* FindMember(int playerID);
    int GetMemberCount();
    // In the list's present order; None outside 0 .. count - 1.
    IPY_Player* GetMember(int index);
    // The player hears of the members it cannot see.
    void SyncMemberHPMP(IPY_Player* player);
    void SyncMemberPos(IPY_Player* player);
    // The other members hear of the player's VIP level (type 113 only).
    void Sync_MemberRefreshProperty(IPY_Player* refreshPlayer, int type);

    // Makes every team's view an IPY_Team bound to it.
    static void InstallMaker();

private:
    Team& Bound(const char* trace);

    Team* m_Instance = nullptr;
};
