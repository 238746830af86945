/*
 * Keeps the player's team pointer and its list of teams in step with what each team holds, so that
 * whichever side goes first can reach the other.
 */
#include "PlayerTeamLinks.h"

#include <algorithm>

#include "Team.h"

void PlayerTeamLinks::SetTeam(Team* team)
{
    if (team == m_Team)
        return;
    Team* old = m_Team;
    m_Team = team;
    if (old)
    {
        old->DropHolder(&m_Owner);
        // A team that still lists the player as a member stays linked, though the pointer has left
        // it.
        if (!old->Knows(&m_Owner))
            Unlink(old);
    }
    if (team)
    {
        team->AddHolder(&m_Owner);
        Link(team);
    }
}

void PlayerTeamLinks::LeaveAll()
{
    // Each team forgets the player without calling back here.
    const std::vector<Team*> teams = std::move(m_Teams);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_Teams.clear();
    m_Team = nullptr;
    for (Team* team : teams)
        team->ForgetPlayer(&m_Owner);
}

void PlayerTeamLinks::Link(Team* team)
{
    if (std::find(m_Teams.begin(), m_Teams.end(), team) == m_Teams.end())
        m_Teams.push_back(team);
}

void PlayerTeamLinks::Unlink(Team* team)
{
    m_Teams.erase(std::remove(m_Teams.begin(), m_Teams.end(), team), m_Teams.end());
}

void PlayerTeamLinks::Forget(Team* team)
{
    Unlink(team);
    if (m_Team == team)
        m_Team = nullptr;
}
