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

TEST(Team, MembersInAscendingIDAndTheirRefusals)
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
    EXPECT_EQ(team.GetMember(1), p25);
    EXPECT_EQ(team.GetMember(2), p40);
    EXPECT_EQ(team.GetMember(3), nullptr);
    EXPECT_EQ(team.FindMember(25), p25);

    LogCapture log;
    team.AddMember(p25);
    EXPECT_EQ(team.GetMemberCount(), 3);
    const auto warnings = log.Texts(lsWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\t25\t已有玩家, 无需加入队伍playerID = 25"), std::string::npos) << warnings[0];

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
