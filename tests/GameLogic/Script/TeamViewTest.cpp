// The team views of _IPY_Team and the world view's GetTeamManager. The
// script side is in py/team_views.py, run in the embedded interpreter on a
// copy with four players: 10 and 20 see each other, 30 stands far off, 40 has
// not finished its login. The packets, log lines and members' teams are
// checked here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/TeamManager.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Drives the team and team manager views from Python inside one map copy and checks in C++ what
// the calls leave behind: packets, log lines, team pointers and the trace point. The fixture
// places and registers four players, then empties the recorder, so a test sees only its own
// packets. A test runs a function of the script module or pieces of inline Python; the pieces
// share their global names, so a view made in one can be used in the next. Names that hold views
// are set to None before the world is torn down.
class TeamViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // World views made without an index look up this current copy; with -1 the lookup asserts,
        // as a test below shows.
        m_Manager->SetCurGameWorldIndex(0);
        // Each row is ID, x and y. Players 10 and 20 stand two cells apart, while 30 and 40 stand
        // next to each other, far from the first pair.
        const int places[][3] = {{10, 10, 10}, {20, 12, 10}, {30, 30, 30}, {40, 31, 30}};
        for (const auto& p : places)
        {
            Player* player = AddPlayer(p[0], p[1], p[2]);
            // The player index keys players by name and account too.
            std::strcpy(player->GetPlayerData().PlayerName, ("P" + std::to_string(p[0])).c_str());
            std::strcpy(player->GetPlayerData().AccID, ("acc" + std::to_string(p[0])).c_str());
            // Registration comes after the name and account are filled in, since the index takes
            // its keys from them.
            m_Manager->GetPlayerManager()->RegistPlayer(player);
            m_World->GetMapCopyPlayerManager()->AddPlayer(player);
            player->SetInitOK(p[0] == 40 ? 0 : 1);
            m_Players.push_back(player);
        }
        // A second loop, so that every player is already placed and has its login state when the
        // first view is worked out.
        for (Player* player : m_Players)
            player->RefreshView();
        // Drops the packets that placing the players and refreshing their views caused; the tests
        // compare complete packet lists.
        m_Recorder.Reset();
        // The proxy classes register themselves as their module is imported.
        ASSERT_EQ(RunPython("import IPY_GameObj, IPY_Team\n"), "");
    }
    void TearDown() override
    {
        // Frees proxies caught in reference cycles while the world they point into still exists,
        // hence before the base class tears it down.
        RunPython("import gc\ngc.collect()\n");
        SightWorld::TearDown();
    }

    std::string Run(const char* func) { return RunScriptTest("team_views", func); }

    // The packets each player's client got, as (player, bytes).
    std::vector<std::pair<int, std::string>> Sent()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
        {
            // A non-fatal check: a packet with another destination fails the test but is still
            // listed, so the comparison that follows shows it too.
            EXPECT_EQ(p.Destination, 1);
            out.emplace_back(p.Player, p.Bytes);
        }
        return out;
    }

    // In the order of the places table: index 0 is player 10, 1 is 20, 2 is 30 and 3 is 40.
    std::vector<Player*> m_Players;
    LogCapture m_Log;
};
} // namespace

TEST_F(TeamViews, TheModuleIsRegisteredBetweenSkillAndXMLLoader)
{
    // Filtering the registration order down to three names checks their relative order and lets
    // other modules stand between them. The underscore added to the class name keeps
    // IPY_TeamManager's flat names out of IPY_Team's count.
    EXPECT_EQ(RunPython("names = ['_IPY_Skill', '_IPY_Team', '_IPY_XMLLoader']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"
                        "import _IPY_Team as flat\n"
                        "def methods(cls):\n"
                        "    return [n for n in dir(flat) if n.startswith(cls + '_') and not n.endswith('_swiginit')\n"
                        "            and not n.endswith('_swigregister')]\n"
                        "assert len(methods('IPY_Team')) == 17, methods('IPY_Team')\n"
                        "assert len(methods('IPY_TeamManager')) == 4, methods('IPY_TeamManager')\n"),
              "");
}

TEST_F(TeamViews, TeamsByID)
{
    EXPECT_EQ(Run("test_teams_by_id"), "");
    EXPECT_EQ(m_Log.Lines("team"), (std::vector<std::string>{"delete team : 5", "delete team : 5"}))
        << "an unknown ID logs the same line and nothing else";
    EXPECT_EQ(m_Log.Count("failed"), 0);
}

TEST_F(TeamViews, MembersAndTheirOrder)
{
    EXPECT_EQ(Run("test_members_and_their_order"), "");
    // Adding 20 a second time is refused with one error line that carries its ID.
    EXPECT_EQ(m_Log.Count("已有玩家, 无需加入队伍playerID = 20", lsError), 1);
    // No player here has the ID 77, so this is the removal of someone who is not a member.
    EXPECT_EQ(m_Log.Lines("Team::"), std::vector<std::string>{"Team::DeleteMember playerID = 77 failed!"});
}

TEST_F(TeamViews, APlayerWithoutIDIsRefused)
{
    // The view of player 40 is fetched while its ID can still be looked up; the ID is set to 0
    // only afterwards.
    ASSERT_EQ(RunPython("import IPY_GameObj as G, IPY_GameWorld1 as W\n"
                        "team = W.IPY_GameWorld().GetTeamManager().CreateTeam(3)\n"
                        "lone = G.IPY_PlayerManager().FindPlayerByID(40)\n"),
              "");
    m_Players[3]->SetID(0);
    EXPECT_EQ(RunPython("team.AddMember(lone)\nassert team.GetMemberCount() == 0\nteam = lone = None\n"), "");
    EXPECT_EQ(m_Log.Lines("Team::"), std::vector<std::string>{"Team::AddMember player->GetID() == 0 failed!"});
    // The player was registered under 40, so it gets that ID back before the teardown.
    m_Players[3]->SetID(40);
}

TEST_F(TeamViews, DeletingATeamFreesItsMembers)
{
    TeamManager* manager = m_World->GetTeamManager();
    ASSERT_EQ(RunPython("import IPY_GameObj as G, IPY_GameWorld1 as W\n"
                        "team = W.IPY_GameWorld().GetTeamManager().CreateTeam(4)\n"
                        "team.AddMember(G.IPY_PlayerManager().FindPlayerByID(10))\n"
                        "team.AddMember(G.IPY_PlayerManager().FindPlayerByID(20))\n"),
              "");
    Team* team = manager->FindTeam(4);
    ASSERT_NE(team, nullptr);
    // The test sets both team pointers itself, so the nulls checked further down must come from
    // DeleteTeam.
    m_Players[0]->SetTeam(team);
    m_Players[1]->SetTeam(team);
    // The Python name still holds a view of the deleted team. Using it must raise RuntimeError;
    // the else branch turns a normal answer into a failure.
    EXPECT_EQ(RunPython("W.IPY_GameWorld().GetTeamManager().DeleteTeam(4)\n"
                        "try:\n"
                        "    team.GetMemberCount()\n"
                        "except RuntimeError:\n"
                        "    pass\n"
                        "else:\n"
                        "    raise AssertionError('a deleted team answered')\n"
                        "team = None\n"),
              "");
    EXPECT_EQ(m_Players[0]->GetTeam(), nullptr);
    EXPECT_EQ(m_Players[1]->GetTeam(), nullptr);
    // From here on the local team pointer is stale; only the manager and the players are asked.
    EXPECT_EQ(manager->FindTeam(4), nullptr);
    EXPECT_EQ(m_Log.Lines("team"), std::vector<std::string>{"delete team : 4"});
}

TEST_F(TeamViews, UnboundViewsAndMissingPlayers)
{
    EXPECT_EQ(Run("test_unbound_views_and_missing_players"), "");
    // The missing player is asserted before the team in AddMember, after it
    // in the syncs.
    EXPECT_EQ(m_Log.Lines("assert fail: "),
              (std::vector<std::string>{"assert fail: (m_Instance)", "assert fail: (player)", "assert fail: (m_Instance)",
                                        "assert fail: (m_Instance)", "assert fail: (player)",
                                        "assert fail: (RefreshPlayer)"}));
    // The trace point keeps the name of the last view method called, here the one whose
    // RefreshPlayer assert ends the list above.
    EXPECT_EQ(GetTracePoint(), "IPY_Team::Sync_MemberRefreshProperty");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(TeamViews, MemberHPAndMPForTheUnseen)
{
    EXPECT_EQ(Run("test_member_hp_and_mp"), "");
    // 20 is in sight, 40 not logged in: only 30's record, to 10.
    const auto sent = Sent();
    // Fatal, because the next checks index the first packet.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 10);
    EXPECT_EQ(sent[0].second.size(), 32u);
    // The head is 1 + 1 + 4 = 6 bytes and ends with the ID of the member described. The other 26
    // of the 32 bytes are not compared here.
    EXPECT_EQ(sent[0].second.substr(0, 6), Bytes().u8(9).u8(17).u32(30).b);
}

TEST_F(TeamViews, MemberPlacesForTheUnseen)
{
    EXPECT_EQ(Run("test_member_places"), "");
    // After the member's ID come x and y as 16-bit values, both 30 as in the places table: 1 + 1 +
    // 4 + 2 + 2 = 10 bytes.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{20, Bytes().u8(9).u8(16).u32(30).u16(30).u16(30).b}}));
}

TEST_F(TeamViews, MembersAllInSightHearNothing)
{
    EXPECT_EQ(Run("test_members_all_in_sight"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(TeamViews, TheVIPLevelReachesEveryOtherMember)
{
    // Written straight into the player data, so the only packets are those the script's sync call
    // sends.
    m_Players[0]->GetPlayerData().VIPLv = 3;
    EXPECT_EQ(Run("test_vip_level_to_the_others"), "");
    const std::string vip = Bytes().u8(9).u8(23).u32(10).u8(CDBPlayerRefresh_VIPLv).u32(3).b;
    // 20 in sight and 30 out of it; 40 has not logged in, nor may it send.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{20, vip}, {30, vip}}));
}

TEST_F(TeamViews, TheWorldViewHandsOutItsCopysTeams)
{
    // With no current copy the view has no world to ask, and the Python call must fail.
    m_Manager->SetCurGameWorldIndex(-1);
    EXPECT_NE(RunPython("import IPY_GameWorld1 as W\nW.IPY_GameWorld().GetTeamManager()\n"), "");
    EXPECT_EQ(m_Log.Lines("assert fail: "), std::vector<std::string>{"assert fail: (curGameWorld)"});
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::GetCurrentGameWorld");
    m_Manager->SetCurGameWorldIndex(0);
    // A view of the current copy and one of copy 0 by index must wrap the same pointer. Team 11,
    // made through the first, is then looked up in the world's own manager.
    EXPECT_EQ(RunPython("import IPY_GameWorld1 as W\n"
                        "a = W.IPY_GameWorld().GetTeamManager()\n"
                        "b = W.IPY_GameWorld(0).GetTeamManager()\n"
                        "assert a.this == b.this\n"
                        "a.CreateTeam(11)\n"
                        "a = b = None\n"),
              "");
    EXPECT_NE(m_World->GetTeamManager()->FindTeam(11), nullptr);
    EXPECT_EQ(GetTracePoint(), "IPY_TeamManager::CreateTeam");
}

TEST_F(TeamViews, AMemberThatLeftIsSkipped)
{
    // The views of the team and of player 10 stay in Python globals, so the same objects are used
    // again after 30 has left.
    ASSERT_EQ(RunPython("import IPY_GameObj as G, IPY_GameWorld1 as W\n"
                        "team = W.IPY_GameWorld().GetTeamManager().CreateTeam(12)\n"
                        "for i in (10, 20, 30):\n"
                        "    team.AddMember(G.IPY_PlayerManager().FindPlayerByID(i))\n"
                        "ten = G.IPY_PlayerManager().FindPlayerByID(10)\n"),
              "");
    // 30 logs out: its pooled object leaves the team with it.
    Leave(m_Players[2]);
    EXPECT_EQ(RunPython("team.SyncMemberPos(ten)\n"
                        "team.SyncMemberHPMP(ten)\n"
                        "team.Sync_MemberRefreshProperty(ten, 113)\n"
                        "assert team.GetMemberCount() == 2\n"
                        "team = ten = None\n"),
              "");
    const std::string vip = Bytes().u8(9).u8(23).u32(10).u8(CDBPlayerRefresh_VIPLv).u32(0).b;
    // Of the three syncs only the property one sends anything: the remaining pair see each other,
    // so places, HP and MP have nobody to go to.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{20, vip}}));
}
