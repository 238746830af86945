// The family-war views (_IPY_Family) reached from the dungeon view, and the
// player view's family values and requests. The script side is in
// py/family_views.py; here the copy is built and the records, log lines and
// trace points each function leaves are checked against bytes written out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class FamilyViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Manager->SetCurGameWorldIndex(0);
        std::vector<Player*> players;
        for (int id : {1, 2})
        {
            Player* p = AddPlayer(id, 8 + 2 * id, 10);
            p->SetInitOK(1);
            std::strcpy(p->GetPlayerData().PlayerName, ("P" + std::to_string(id)).c_str());
            std::strcpy(p->GetPlayerData().AccID, ("acc" + std::to_string(id)).c_str());
            m_Manager->GetPlayerManager()->RegistPlayer(p);
            m_World->GetMapCopyPlayerManager()->AddPlayer(p);
            players.push_back(p);
        }
        for (Player* p : players)
            p->RefreshView();
        m_Recorder.Reset();
    }

    std::string Run(const char* func) { return RunScriptTest("family_views", func); }

    // (receiver, destination, bytes) of every packet sent, in order.
    struct Sent
    {
        int Player;
        int Destination;
        std::string Bytes;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> Take()
    {
        std::vector<Sent> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            out.push_back({p.Player, p.Destination, p.Bytes});
        m_Recorder.Reset();
        return out;
    }

    LogCapture m_Log;
};

// The war that family_views.fill_the_war keeps, as the clients get it
// (8, 34): the names, the three points and the flag, the attackers in the
// order of their IDs, then the defender.
std::string FilledResult()
{
    Bytes b;
    b.u8(8).u8(34).u8(3).raw("Oak").u8(3).raw("Elm").u8(3).raw("Oak").u8(1).u8(2).u8(1).u8(1);
    b.u8(3);
    for (auto [id, name] : {std::pair{10, "A"}, std::pair{20, "B"}, std::pair{30, "C"}})
        b.u32(id).u8(1).raw(name).u8(2).u16(4464).u8(0).u16(3).u16(0).u16(0);
    b.u8(1).u32(40).u8(0).u8(0).u16(0).u8(1).u16(0).u16(0).u16(0);
    return b;
}
} // namespace

TEST_F(FamilyViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    EXPECT_EQ(m_Log.Lines("assert fail"), std::vector<std::string>(4, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerFamilyWarRecord::SetLV");
}

TEST_F(FamilyViews, TheWarOfTheCopyKeepsWhatItsFieldsHold)
{
    EXPECT_EQ(Run("test_the_war_of_the_copy"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_FamilyWarRecord::GetWinnerID");
    EXPECT_TRUE(Take().empty()) << "the accessors send nothing";
}

TEST_F(FamilyViews, ThePlayersRecordsAreMadeOnceEach)
{
    EXPECT_EQ(Run("test_the_players_records"), "");
    ASSERT_EQ(RunPython("import family_views\n"
                        "family_views.war().GetFamilyWarRecord().GetAttackerPlayer(1).GetJob()\n"),
              "");
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerFamilyWarRecord::GetJobA");
}

TEST_F(FamilyViews, TheResultGoesToTheCopysPlayers)
{
    EXPECT_EQ(Run("notify_all"), "");
    const std::string result = FilledResult();
    EXPECT_EQ(Take(), (std::vector<Sent>{{1, 1, result}, {2, 1, result}}));
    EXPECT_EQ(GetTracePoint(), "IPY_FamilyWarRecord::NotifyAllRecord");

    EXPECT_EQ(Run("notify_one"), "");
    EXPECT_EQ(Take(), (std::vector<Sent>{{2, 1, result}})) << "None sends nothing, and reports nothing";
    EXPECT_EQ(m_Log.Lines("assert fail"), std::vector<std::string>{});
}

TEST_F(FamilyViews, ThePlayersFamilyValues)
{
    EXPECT_EQ(Run("test_the_players_family_values"), "");
    EXPECT_TRUE(Take().empty()) << "the name, rank and last week's value are kept silently";
    EXPECT_EQ(GetTracePoint(), "IPY_Player::SetFamilyName");
}

TEST_F(FamilyViews, TheFamilyRequestsReachTheGameServer)
{
    EXPECT_EQ(Run("family_requests"), "");
    const std::vector<Sent> want = {
        {1, 6, Bytes().u8(5).u8(1).u8(1)},
        {1, 6, Bytes().u8(5).u8(2).u8(0)},
        {1, 6, Bytes().u8(5).u8(3).u8(44)},
        {1, 6, Bytes().u8(5).u8(4).u8(2)},
        {1, 6, Bytes().u8(5).u8(5).u32(1).u32(2).u32(3)},
        {1, 6, Bytes().u8(5).u8(6).u8(0)},
    };
    EXPECT_EQ(Take(), want);
}

TEST_F(FamilyViews, TheFamilyViewsReachTheirClients)
{
    EXPECT_EQ(Run("family_views"), "");
    auto refresh = [](WORD code, int value) { return Bytes().u8(4).u8(24).u32(1).u8(1).u16(code).i32(value).u32(0); };
    const std::string name = Bytes().u8(4).u8(54).u32(1).u8(3).raw("Oak");
    const std::string rank = Bytes().u8(4).u8(55).u32(1).u8(3);
    const std::vector<Sent> want = {
        {1, 1, refresh(78, 4)},
        {1, 1, refresh(76, 9)},
        {1, 1, Bytes().u8(15).u8(1).u8(0)},
        // The player's own view, to its client alone.
        {1, 1, Bytes().u8(4).u8(48).u32(1).u8(3).raw("Oak").u8(3)},
        // The viewer, then the player.
        {2, 1, name},
        {1, 1, name},
        {2, 1, rank},
        {1, 1, rank},
    };
    EXPECT_EQ(Take(), want);
}
