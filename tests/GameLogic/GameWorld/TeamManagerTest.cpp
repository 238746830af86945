// The teams of a world copy and their members.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/TeamManager.h"
#include "WorldFixture.h"
#include "tests/common/LogCapture.h"

namespace
{
Player* Member(GameWorldManager* m, DWORD id)
{
    Player* p = m->GetPlayerManager()->AddPlayer(0);
    p->SetID(static_cast<int>(id));
    return p;
}
} // namespace

// Each addition looks the ID up first, which sorts the members added before
// it, and then goes at the end; a lookup by ID sorts the whole list.
TEST(Team, MembersInTheOrderOfTheirLookupsAndTheirRefusals)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    Team team;
    Player* p40 = Member(m, 40);
    Player* p12 = Member(m, 12);
    Player* p25 = Member(m, 25);
    team.AddMember(p40);
    team.AddMember(p12);
    team.AddMember(p25);
    ASSERT_EQ(team.GetMemberCount(), 3);
    EXPECT_EQ(team.GetMember(0), p12);
    EXPECT_EQ(team.GetMember(1), p40);
    EXPECT_EQ(team.GetMember(2), p25);
    EXPECT_EQ(team.GetMember(3), nullptr);
    EXPECT_EQ(team.FindMember(25), p25);
    EXPECT_EQ(team.GetMember(1), p25);
    EXPECT_EQ(team.GetMember(2), p40);

    LogCapture log;
    team.AddMember(p25);
    EXPECT_EQ(team.GetMemberCount(), 3);
    // An object warning, written at the error level.
    const auto warnings = log.Texts(lsError);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\t25\t已有玩家, 无需加入队伍playerID = 25"), std::string::npos) << warnings[0];
    log.Clear();

    Player* nobody = Member(m, 0);
    team.AddMember(nobody);
    EXPECT_EQ(team.GetMemberCount(), 3);
    team.DeleteMember(99);
    const auto errors = log.Texts(lsError);
    EXPECT_EQ(errors, (std::vector<std::string>{"Team::AddMember player->GetID() == 0 failed!",
                                                "Team::DeleteMember playerID = 99 failed!"}));
    team.DeleteMember(12);
    EXPECT_EQ(team.GetMember(0), p25);
    team.SetVIPLv(3);
    team.Clear();
    EXPECT_EQ(team.GetVIPLv(), 0);
    EXPECT_EQ(team.GetMemberCount(), 0);
}

TEST(TeamManager, CreateFindAndDelete)
{
    WorldFixture world;
    TeamManager teams;
    Team* a = teams.CreateTeam(7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTeamID(), 7u);
    EXPECT_EQ(a->GetTeamType(), 0);
    EXPECT_EQ(teams.CreateTeam(7), a) << "the same team both times";
    EXPECT_EQ(teams.FindTeam(7), a);
    EXPECT_EQ(teams.FindTeam(8), nullptr);

    Player* member = Member(world.Manager(), 5);
    a->AddMember(member);
    LogCapture log;
    teams.DeleteTeam(8);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Texts(lsInfo), std::vector<std::string>{"delete team : 8"});
    teams.DeleteTeam(7);
    EXPECT_EQ(teams.FindTeam(7), nullptr);
    EXPECT_EQ(teams.CreateTeam(7)->GetMemberCount(), 0) << "a team made again starts without members";
}

// A pooled player object that leaves leaves every team that knows it: the
// next player the object holds is no member of the old team, and the old team
// going touches nothing of the new player.
TEST(Team, APlayerThatLeavesLeavesItsTeam)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    TeamManager teams;
    Team* old = teams.CreateTeam(7);
    Team* other = teams.CreateTeam(8);
    Player* leaving = Member(m, 5);
    Player* mate = Member(m, 6);
    old->AddMember(leaving);
    old->AddMember(mate);
    leaving->SetTeam(old);

    m->GetPlayerManager()->ReturnPlayer(leaving);
    EXPECT_EQ(old->GetMemberCount(), 1);
    EXPECT_EQ(old->GetMember(0), mate);
    EXPECT_EQ(old->FindMember(5), nullptr);

    Player* next = Member(m, 9);
    ASSERT_EQ(next, leaving) << "the pool hands the same object out again";
    EXPECT_EQ(next->GetTeam(), nullptr);
    next->SetTeam(other);
    other->AddMember(next);
    LogCapture log;
    teams.DeleteTeam(7);
    EXPECT_EQ(next->GetTeam(), other) << "the old team's deletion leaves the new player's team alone";
    EXPECT_EQ(mate->GetTeam(), nullptr);
    EXPECT_EQ(other->FindMember(9), next);
    EXPECT_TRUE(log.Texts(lsError).empty());
}

// However a player comes to point to a team, a team that goes leaves no
// pointer to itself behind: a member's, a non-member's, a member removed
// before, and the teams of a manager that is destroyed.
TEST(Team, NoPlayerKeepsAPointerToAFreedTeam)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    Player* member = Member(m, 5);
    Player* outsider = Member(m, 6);
    Player* removed = Member(m, 7);
    {
        TeamManager teams;
        Team* team = teams.CreateTeam(3);
        team->AddMember(member);
        team->AddMember(removed);
        team->DeleteMember(7);
        for (Player* p : {member, outsider, removed})
            p->SetTeam(team);
        teams.DeleteTeam(3);
        for (Player* p : {member, outsider, removed})
            EXPECT_EQ(p->GetTeam(), nullptr) << p->GetID();

        Team* kept = teams.CreateTeam(4);
        kept->AddMember(member);
        outsider->SetTeam(kept);
        member->SetTeam(kept);
        kept->Clear();
        EXPECT_EQ(outsider->GetTeam(), kept) << "a cleared team keeps the pointers to it";
    }
    EXPECT_EQ(outsider->GetTeam(), nullptr) << "the manager took its teams along";
    EXPECT_EQ(member->GetTeam(), nullptr);
}

// A team that outlives its members' objects holds none of them (and touches
// none of them when it goes).
TEST(Team, ATeamOutlivingItsMembersObjectsHoldsNoneOfThem)
{
    Team lasting;
    {
        WorldFixture world;
        Player* p = Member(world.Manager(), 11);
        lasting.AddMember(p);
        p->SetTeam(&lasting);
        ASSERT_EQ(lasting.GetMemberCount(), 1);
    }
    EXPECT_EQ(lasting.GetMemberCount(), 0);
}
