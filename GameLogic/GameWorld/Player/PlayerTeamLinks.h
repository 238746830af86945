#pragma once
// The teams that know one player object: the team its own team pointer names
// (set by the scripts, member or not) and every team that lists it as a
// member. Player objects are pooled and teams are deleted by the scripts, so
// each side lets go of the other when it goes: an object cleared for the next
// player (or destroyed) leaves every team that knows it, and a team that is
// destroyed takes itself off every player that knows it. No team is left
// holding an object that now plays someone else, and no player is left
// pointing at a freed team.
#include <vector>

class Player;
class Team;

class PlayerTeamLinks
{
public:
    explicit PlayerTeamLinks(Player& owner) : m_Owner(owner) {}
    ~PlayerTeamLinks() { LeaveAll(); }
    PlayerTeamLinks(const PlayerTeamLinks&) = delete;
    PlayerTeamLinks& operator=(const PlayerTeamLinks&) = delete;

    // The team the player's own pointer names; null for none.
    Team* GetTeam() const { return m_Team; }
    void SetTeam(Team* team);

    // The player leaves every team that knows it, and its pointer names none.
    void LeaveAll();

    // Kept by Team: the team now knows the player (it joined as a member), no
    // longer knows it (removed, and its pointer names another team), or is
    // being destroyed (no pointer to it stays).
    void Link(Team* team);
    void Unlink(Team* team);
    void Forget(Team* team);

private:
    Player& m_Owner;
    Team* m_Team = nullptr;
    std::vector<Team*> m_Teams;   // each team that knows the player, once
};
