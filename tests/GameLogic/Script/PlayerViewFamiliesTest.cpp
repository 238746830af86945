// The player view's money and standing, its notices with parameter lists, and
// the player facades' notice broadcasts. The script side is in
// py/player_views.py, run in the embedded interpreter on the copy of
// GameObjViewWorld; the packets and trace points it leaves are checked here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameObjViewWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameData.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/PeerSocket.h"
#include "tests/common/ByteBuilder.h"

namespace
{
class PlayerViews : public GameObjViewWorld
{
protected:
    std::string Run(const char* func) { return RunScriptTest("player_views", func); }

    // A GameServer refresh state of a kind and value (11 bytes).
    static std::string State(int kind, int value)
    {
        return Bytes().u8(1).u8(2).u8(BYTE(kind)).u32(DWORD(value)).u32(0).b;
    }
};

// The two parameters of py/player_views.params() in their wire form: the
// integer 7, then the text "ab".
Bytes TwoParams()
{
    return Bytes().u8(2).u32(7).u8(0).u32(0).u8(2).raw("ab");
}
} // namespace

// Who is told of each value, in what order: the family and country reach the
// viewers too, the rest only the player; the country also the GameServer and
// the balance side, the family honour and active value the GameServer (the
// active value before the client). Money is shown as stored (a negative
// amount as 0), the PK value as the script gave it.
TEST_F(PlayerViews, MoneyAndStanding)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_money_and_standing"), "");
    EXPECT_EQ(Sent(2, 1), (std::vector<std::string>{Refresh(1, CDBPlayerRefresh_Family, 9),
                                                     Refresh(1, CDBPlayerRefresh_Country, 3)}))
        << "the viewer sees the family and the country only";
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              Refresh(1, CDBPlayerRefresh_Family, 9),
                              Refresh(1, CDBPlayerRefresh_Country, 3),
                              Refresh(1, CDBPlayerRefresh_PKValue, 65537),
                              Refresh(1, CDBPlayerRefresh_TeamHornor, 1),
                              Refresh(1, CDBPlayerRefresh_FamilyHornor, 2),
                              Refresh(1, CDBPlayerRefresh_FamilyActiveValue, 3),
                              Refresh(1, CDBPlayerRefresh_CountryHornor, 4),
                              Refresh(1, CDBPlayerRefresh_CountryLastWeekHornor, 5),
                              Refresh(1, CDBPlayerRefresh_Mate, 6),
                              Refresh(1, CDBPlayerRefresh_Gold, 0),
                              Refresh(1, CDBPlayerRefresh_GoldPaper, 0),
                              Refresh(1, CDBPlayerRefresh_Silver, 12),
                              Refresh(1, CDBPlayerRefresh_SilverPaper, 13),
                              Refresh(1, CDBPlayerRefresh_FightPoint, -14),
                              Refresh(1, CDBPlayerRefresh_HappyPoint, 15),
                          }));
    EXPECT_EQ(Sent(1, 6), (std::vector<std::string>{State(CDBPlayerRefresh_Country, 3),
                                                     State(CDBPlayerRefresh_FamilyHornor, 2),
                                                     State(CDBPlayerRefresh_FamilyActiveValue, 3)}));
    EXPECT_EQ(Sent(1, 2), (std::vector<std::string>{Bytes().u8(25).u32(3).b}));

    // The country: viewers and self, then the GameServer, then the balance
    // side; the active value: the GameServer before the client.
    std::vector<std::string> order;
    for (const SightRecorder::Packet& p : m_Recorder.Packets)
        if (p.Player == 1 && (p.Bytes == Refresh(1, CDBPlayerRefresh_Country, 3) ||
                              p.Bytes == State(CDBPlayerRefresh_Country, 3) || p.Bytes == Bytes().u8(25).u32(3).b ||
                              p.Bytes == State(CDBPlayerRefresh_FamilyActiveValue, 3) ||
                              p.Bytes == Refresh(1, CDBPlayerRefresh_FamilyActiveValue, 3)))
            order.push_back(p.Bytes);
    EXPECT_EQ(order, (std::vector<std::string>{
                         Refresh(1, CDBPlayerRefresh_Country, 3), State(CDBPlayerRefresh_Country, 3),
                         Bytes().u8(25).u32(3).b, State(CDBPlayerRefresh_FamilyActiveValue, 3),
                         Refresh(1, CDBPlayerRefresh_FamilyActiveValue, 3)}));
}

TEST_F(PlayerViews, MoneyOnAnUnboundView)
{
    EXPECT_EQ(Run("test_money_on_an_unbound_view"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(3, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetFightPK");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// The key with the list's parameters as they stood at the call; None for the
// list or the key sends none.
TEST_F(PlayerViews, NotifyCodeToTheClient)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_notify_code"), "");
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              Bytes().u8(2).u8(0x12).u8(3).raw("Key").raw(TwoParams()).b,
                              Bytes().u8(2).u8(0x12).u8(3).raw("Key").u8(0).b,
                              Bytes().u8(2).u8(0x12).u8(4).raw("Bare").u8(0).b,
                              Bytes().u8(2).u8(0x12).u8(0).u8(0).b,
                          }));
    EXPECT_EQ(Receivers(), std::vector<int>(4, 1)) << "the viewer gets none";
    EXPECT_EQ(GetTracePoint(), "IPY_Player::NotifyCode");
}

TEST_F(PlayerViews, NotifyCodeRefusesOtherLists)
{
    EXPECT_EQ(Run("test_notify_code_refuses_other_lists"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// Only the copy's players that are logged in and initialised hear the copy's
// notice.
TEST_F(PlayerViews, CopyNoticeToItsInitialisedPlayers)
{
    m_Players[0]->SetInitOK(1);
    m_Players[1]->SetInitOK(1);
    m_Players[1]->GetConnection().SetIsLoginOff(1);
    EXPECT_EQ(Run("test_copy_notice"), "");
    const std::vector<std::string> notices{
        Bytes().u8(2).u8(0x12).u8(2).raw("Fb").raw(TwoParams()).b,
        Bytes().u8(2).u8(0x12).u8(2).raw("Fb").u8(0).b,
    };
    EXPECT_EQ(Sent(1, 1), notices);
    EXPECT_EQ(Receivers(), (std::vector<int>{1, 1}));
    EXPECT_EQ(GetTracePoint(), "IPY_MapCopyPlayerManager::BroadcastFB_NotifyCode");
}

namespace
{
// The same copy linked to a peer that plays the GameServer.
class PlayerViewRequests : public PlayerViews
{
protected:
    void SetUp() override
    {
        PlayerViews::SetUp();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
    }
    void TearDown() override
    {
        m_Process->Stop();
        PlayerViews::TearDown();
    }

    // A server packet frame (session 0, index 0xFFFF, kind 6, header bytes 0).
    static std::string Frame(const std::string& data)
    {
        return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(6).u8(0).u8(0).raw(data);
    }

    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
};
} // namespace

// The world notice: the first and last values as bytes (the last -1 by
// default, so 255), a zero byte, the second value, the key and the list's
// parameters.
TEST_F(PlayerViewRequests, WorldNotice)
{
    EXPECT_EQ(Run("test_world_notice"), "");
    EXPECT_EQ(m_Peer.ReadFrame(),
              Frame(Bytes().u8(2).u8(0x10).u8(1).u8(2).u8(0).u32(0x01020304).u8(5).raw("World").raw(TwoParams())));
    EXPECT_EQ(m_Peer.ReadFrame(), Frame(Bytes().u8(2).u8(0x10).u8(3).u8(255).u8(0).u32(4).u8(1).raw("W").u8(0)));
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerManager::BroadcastCountry_NotifyCode");
}

TEST_F(PlayerViews, WorldNoticeOverloadError) { EXPECT_EQ(Run("test_world_notice_overload_error"), ""); }

// Every fixed result record with its head and its fields cut to their widths.
TEST_F(PlayerViews, ResultRecords)
{
    EXPECT_EQ(Run("test_result_records"), "");
    const auto head = [](int cmd, int subCmd) { return Bytes().u8(BYTE(cmd)).u8(BYTE(subCmd)); };
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              head(3, 0x18).u16(1).u16(2).u16(3).b,
                              head(3, 0x24).u8(1).b,
                              head(3, 0x25).u16(1).u16(2).u8(3).u16(4).u16(5).u8(6).b,
                              head(3, 0x28).u8(1).b,
                              head(3, 0x2C).u8(2).b,
                              head(3, 0x30).u32(150).b,
                              head(3, 0x31).u16(7).u8(8).b,
                              head(3, 0x34).u32(0xFFFFFFFF).u8(1).b,
                              head(3, 0x39).u32(0xFFFFFFFF).b,
                              head(3, 0x3B).u32(9).b,
                              head(4, 0x38).u32(1000).u32(11).b,
                              head(6, 0x18).u16(65535).b,
                              head(7, 0x18).u8(3).b,
                              head(7, 0x19).u8(4).b,
                              head(7, 0x20).u8(5).b,
                              head(7, 0x21).u8(6).u8(7).b,
                              head(7, 0x23).u32(8).u32(9).b,
                              head(7, 0x40).u8(10).b,
                              head(8, 0x1C).u8(11).b,
                              head(8, 0x1D).u8(12).b,
                              head(8, 0x1F).u32(13).u8(14).b,
                              head(8, 0x26).u32(15).b,
                              head(8, 0x28).u32(16).u8(17).b,
                              head(8, 0x29).u32(18).u32(19).b,
                              head(8, 0x2A).u8(20).b,
                              head(8, 0x2B).u8(21).b,
                              head(8, 0x2C).u32(22).b,
                              head(8, 0x2D).u32(23).u8(24).b,
                              head(8, 0x2E).u32(25).u8(26).b,
                              head(8, 0x2F).u32(27).u32(28).b,
                              head(8, 0x30).u8(1).u8(2).u32(3).u32(4).u32(5).b,
                              head(1, 0x2E).u32(29).u32(30).b,
                              head(1, 0x29).u32(31).b,
                              head(1, 0x2A).u8(32).b,
                              head(0x0F, 0x10).u8(0).b,
                              head(0x0F, 0x12).u8(0).b,
                              head(3, 0x2D).u32(0xFFFFFFFE).b,
                              head(3, 0x2F).u16(1).u16(2).u16(3).u16(0xFFFF).u16(0xFFFF).b,
                              head(8, 0x31).u32(3600).b,
                          }));
    EXPECT_EQ(Receivers(), std::vector<int>(39, 1));
}

TEST_F(PlayerViews, ComboCountRefusesWhat16BitsCannotHold)
{
    EXPECT_EQ(Run("test_combo_count_refuses_what_16_bits_cannot_hold"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// Texts behind their lengths; nearby chat names its talker when the talker is
// online on the map, with the extra panel cut to its 256 bytes.
TEST_F(PlayerViews, TextRecords)
{
    EXPECT_EQ(Run("test_text_records"), "");
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              Bytes().u8(3).u8(0x17).u32(1).u8(3).raw("war").u8(2).b,
                              Bytes().u8(3).u8(0x19).u16(4).raw("help").b,
                              Bytes().u8(3).u8(0x20).u16(0).b,
                              Bytes().u8(7).u8(0x17).u8(1).raw("a").u32(1).u16(2).u8(3).u32(4).u8(1).raw("f").b,
                              Bytes().u8(2).u8(0x1A).u8(3).raw("Bob").u32(5).u16(2).raw("hi").u32(6).text("x", 256).b,
                              Bytes().u8(2).u8(7).u8(6).raw("Second").u32(2).u16(5).raw("hello").u32(7)
                                  .raw(std::string(256, 'e')).b,
                          }));
}

// The player's position in the move records; the horse and the production
// state reach the viewer too, the family refresh as well.
TEST_F(PlayerViews, PlayerRecords)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    std::strcpy(m_Players[0]->GetPlayerData().FamilyName, "Clan");
    m_Players[0]->GetScriptValues().FamilyMemberLV = 3;
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_player_records"), "");
    const std::vector<std::string> seen{
        Bytes().u8(4).u8(0x33).u32(1).u16(10).u16(10).b,
        Bytes().u8(3).u8(0x32).u32(1).u8(3).b,
        Bytes().u8(3).u8(0x33).u32(1).u8(4).raw("Clan").u8(3).b,
    };
    EXPECT_EQ(Sent(2, 1), seen);
    std::vector<std::string> own{
        Bytes().u8(5).u8(3).u16(10).u16(10).u16(15).u16(16).b,
        Bytes().u8(5).u8(5).u16(10).u16(10).u16(17).u16(18).b,
    };
    own.insert(own.end(), seen.begin(), seen.end());
    EXPECT_EQ(Sent(1, 1), own);
    EXPECT_EQ(Receivers(), (std::vector<int>{1, 1, 2, 1, 2, 1, 2, 1})) << "each viewer once, then the player";
}

// The scripts' own bytes go as they are, zero bytes included; an empty packet
// too; a pack the player does not have sends nothing.
TEST_F(PlayerViews, RawPacketsAndPacks)
{
    EXPECT_EQ(Run("test_raw_packets_and_packs"), "");
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              std::string("\x01\x02\x00\x03", 4),
                              "",
                              std::string("\x09\x00", 2),
                              "",
                              Bytes().u8(7).u8(0x25).u8(1).u16(0).b,
                          }));
}

// The scripts' own broadcast: the bytes with their zero bytes, cut to the
// data, to player 2 who sees player 1, and with includeSelf to player 1;
// player 3 stands out of sight.
TEST_F(PlayerViews, NotifyAllSendsTheBytesToThoseWhoSeeThePlayer)
{
    for (int i = 0; i < 3; ++i)
        m_Players[i]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_notify_all_viewers"), "");
    EXPECT_EQ(Sent(2, 1), (std::vector<std::string>{std::string("\x05\x01\x00\x07", 4),
                                                    std::string("\x05\x02\x00\x08", 4), std::string("\x05\x03", 2),
                                                    std::string("\x05\x04", 2)}));
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{std::string("\x05\x01\x00\x07", 4), std::string("\x05\x03", 2)}));
    EXPECT_TRUE(Sent(3, 1).empty());
}

// Stored and read back only: nothing is sent.
TEST_F(PlayerViews, SkillUseAndTicks)
{
    EXPECT_EQ(Run("test_skill_use_and_ticks"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetAutoSkillID");
}

namespace
{
// Player 1 with two viewers: player 2 and player 4 beside it.
class PlayerNotifyAll : public PlayerViews
{
protected:
    void SetUp() override
    {
        PlayerViews::SetUp();
        {
            Player* p = AddPlayer(4, 11, 11);
            m_Manager->GetPlayerManager()->RegistPlayer(p);
            m_World->GetMapCopyPlayerManager()->AddPlayer(p);
            m_Players.push_back(p);
        }
        for (Player* p : m_Players)
            p->RefreshView();
        m_Recorder.Reset();
    }

    // The IDs of the players whose clients got these bytes, in order.
    std::vector<int> Receivers(const std::string& bytes)
    {
        std::vector<int> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Bytes == bytes && p.Destination == 1)
                out.push_back(p.Player);
        return out;
    }
};
} // namespace

// The scripts' own bytes, zero bytes included, to every viewer and then the
// player; a length past them is cut to them; maxCount 1 ends the walk once
// two viewers have them (both here).
TEST_F(PlayerNotifyAll, BytesToTheViewers)
{
    EXPECT_EQ(Run("test_notify_all"), "");
    const std::vector<int> first = Receivers(std::string("\x01\x00\x02", 3));
    ASSERT_EQ(first.size(), 3u) << ::testing::PrintToString(first);
    EXPECT_EQ(first.back(), 1) << "the player itself last";
    EXPECT_EQ(std::count(first.begin(), first.end(), 1), 1);
    const std::vector<int> second = Receivers(std::string("\x03\x04", 2));
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(std::count(second.begin(), second.end(), 1), 0);
    const std::vector<int> third = Receivers(std::string("\x05", 1));
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(third.back(), 1);
    EXPECT_EQ(m_Recorder.Packets.size(), 3u + 2u + 3u) << "nothing else";
}

// Entering and leaving an event from a script: the special event's record,
// byte for byte, and nothing else sent.
TEST_F(PlayerViews, Events)
{
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_events"), "");
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{Bytes().u8(8).u8(0x10).u8(44).b}));
}

// The player's quest nodes hold their DOM nodes across the two modules: the
// script's nodes, the player's copies and the script's own copies of them are
// made and freed without a fault, and a fresh player's nodes are empty.
TEST_F(PlayerViews, QuestNodes) { EXPECT_EQ(Run("test_quest_nodes"), ""); }

// The skill in use is the loaded data's record of it; clearing the record
// clears it with its target.
TEST_F(PlayerViews, SkillInUse)
{
    const IPY_ZorvSkill* howl = m_Manager->GetGameDataPtr()->GetSkillTable()->Find(5002);
    ASSERT_NE(howl, nullptr);
    m_Players[0]->GetActionState().UseSkill = 5002;
    EXPECT_EQ(Run("test_skill_in_use"), "");
    EXPECT_EQ(m_Players[0]->GetActionState().UseSkill, 5002);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

// Chat lines, notices and a shop list from a script, byte for byte; a shop
// without a list is refused and sends nothing.
TEST_F(PlayerViews, ChatNoticesAndShop)
{
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_chat_notices_and_shop"), "");
    EXPECT_EQ(Sent(1, 6), (std::vector<std::string>{
                              Bytes().u8(2).u8(1).u16(4).raw("%s%n").u32(5).raw(std::string(256, '\0')).b,
                          }));
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{
                              Bytes().u8(2).u8(16).u32(3).u8(2).raw("%n").b,
                              Bytes().u8(50).u8(1).u16(2).raw("ok").b,
                              Bytes().u8(8).u8(2).u16(1).u16(4464).u16(5).raw(std::string(34, '\0')).b,
                          }));
}
