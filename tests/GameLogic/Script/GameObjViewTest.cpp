// The object views of _IPY_GameObj: the map-object view, the player view
// and the player facades. The script side is in py/gameobj_views.py, run in
// the embedded interpreter on a copy with three players; the packets, log
// lines and trace points it leaves are checked here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_MapCopyPlayerManager.h"
#include "GameLogic/Script/IPY_Player.h"
#include "GameObjViewWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/GameLogic/GameWorld/TestObj.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The fixture for the object views. Each test names a Python function for Run, then compares what
// the call left behind in three places: the packets in m_Recorder, the lines in m_Log and the last
// trace point. The players, the copy and the helpers Sent, Receivers and Refresh come from the
// base class, with m_Players[0] as player 1 and m_Players[1] as player 2.
class GameObjViews : public GameObjViewWorld
{
protected:
    // The tests expect empty text back. Any other text is printed by the failing EXPECT_EQ, so the
    // script's own message shows up in the test output.
    std::string Run(const char* func) { return RunScriptTest("gameobj_views", func); }
};
} // namespace

TEST_F(GameObjViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    // The order matters as much as the texts: two calls stop at the map-object binding, two at the
    // player binding, and the last one again at the map-object binding. A new call in the script
    // function needs its line at the same place here.
    EXPECT_EQ(m_Log.Texts(lsFatal),
              (std::vector<std::string>{"assert fail: (m_BaseInstance)", "assert fail: (m_BaseInstance)",
                                        "assert fail: (m_Instance)", "assert fail: (m_Instance)",
                                        "assert fail: (m_BaseInstance)"}));
    // The trace point names the last method entered, even though that method failed its assertion.
    // So it can tell which call broke when the assertion text alone, shared by several methods,
    // cannot.
    EXPECT_EQ(GetTracePoint(), "IPY_GameObj::GetDestPosX");
}

TEST_F(GameObjViews, APlayerViewBoundOnlyAsAMapObject)
{
    EXPECT_EQ(Run("test_a_player_view_bound_only_as_a_map_object"), "");
    // A player view has two bindings, m_BaseInstance and m_Instance. With only the first one set,
    // IPY_Player::GetPosX still refuses, because it asserts the second.
    EXPECT_EQ(m_Log.Texts(lsFatal), (std::vector<std::string>{"assert fail: (m_Instance)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetPosX");
}

TEST_F(GameObjViews, OneViewPerPlayerAndItsBaseView)
{
    EXPECT_EQ(Run("test_one_view_per_player_and_its_base_view"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(GameObjViews, EachMethodNamesItsOwnClass)
{
    auto* view = static_cast<IPY_Player*>(m_Players[0]->GetIPYObject());
    // The same object seen through its base type. Calls through this pointer show which methods
    // are virtual and overridden by the player view, and which one stays with the base.
    IPY_GameObj* asBase = view;
    struct Row
    {
        void (*call)(IPY_Player*, IPY_GameObj*);
        const char* trace;
    };
    // GetHP and StopMove are called through the base pointer yet trace as IPY_Player, so they are
    // dispatched to the override, while GetDestPosX traces as IPY_GameObj. For GetJob and SetJob
    // the expected trace text ends in A, unlike the name used in the call. The lambdas capture
    // nothing, which is what lets them convert to the plain function pointer in Row.
    const Row rows[] = {
        {[](IPY_Player*, IPY_GameObj* b) { b->GetHP(); }, "IPY_Player::GetHP"},
        {[](IPY_Player*, IPY_GameObj* b) { b->StopMove(); }, "IPY_Player::StopMove"},
        {[](IPY_Player*, IPY_GameObj* b) { b->GetDestPosX(); }, "IPY_GameObj::GetDestPosX"},
        {[](IPY_Player* p, IPY_GameObj*) { p->GetJob(); }, "IPY_Player::GetJobA"},
        {[](IPY_Player* p, IPY_GameObj*) { p->SetJob(1); }, "IPY_Player::SetJobA"},
        {[](IPY_Player* p, IPY_GameObj*) { p->GetLV(); }, "IPY_Player::GetLV"},
    };
    for (const Row& row : rows)
    {
        row.call(view, asBase);
        EXPECT_EQ(GetTracePoint(), row.trace);
    }
    // The player's stop is the normal move type; the base stop leaves it.
    m_Players[0]->GetActionState().MoveType = 0;
    // The move type was set to 0 just before, so the 2 expected below can only come from this
    // call.
    view->StopMove();
    EXPECT_EQ(m_Players[0]->GetActionState().MoveType, 2);
    m_Players[0]->GetActionState().MoveType = 4;
    // A plain IPY_GameObj bound by hand to the same player. Its dynamic type is the base, so
    // StopMove cannot reach the player's override. The move type starts at 4, neither 0 nor 2, so
    // a write of the normal type would show.
    IPY_GameObj base;
    base.SetObjInstance(m_Players[0]);
    base.StopMove();
    EXPECT_EQ(m_Players[0]->GetActionState().MoveType, 4);
    EXPECT_EQ(GetTracePoint(), "IPY_GameObj::StopMove");
}

TEST_F(GameObjViews, TheViewsGoWithTheirObject)
{
    Player* p = m_Players[0];
    ScriptView* playerView = p->GetIPYObject();
    // The qualified call bypasses virtual dispatch and asks the GameObj part for its own view. A
    // player therefore has two separate views, and asking the base part again gives the same one.
    ScriptView* baseView = p->GameObj::GetIPYObject();
    ASSERT_NE(playerView, nullptr);
    ASSERT_NE(baseView, nullptr);
    EXPECT_NE(playerView, baseView);
    EXPECT_EQ(p->GameObj::GetIPYObject(), baseView);
    EXPECT_TRUE(baseView->IsGameOwned());
    EXPECT_EQ(static_cast<IPY_GameObj*>(baseView)->GetBaseInstance(), p);
    // A pooled player cleared for the next login gets new views, bound to it
    // (the old ones went: a script that kept one is refused).
    p->Clear();
    // playerView and baseView must not be used from here on, since Clear ended them. The new
    // pointers are not compared with the old ones either: a new view may be placed at a freed
    // address, so a difference would prove nothing. What counts is that both are bound to p again
    // and owned by the game.
    auto* nextView = static_cast<IPY_Player*>(p->GetIPYObject());
    auto* nextBase = static_cast<IPY_GameObj*>(p->GameObj::GetIPYObject());
    ASSERT_NE(nextView, nullptr);
    ASSERT_NE(nextBase, nullptr);
    EXPECT_EQ(nextView->GetInstance(), p);
    EXPECT_EQ(nextBase->GetBaseInstance(), p);
    EXPECT_TRUE(nextView->IsGameOwned() && nextBase->IsGameOwned());
}

TEST_F(GameObjViews, TickTableAndDictionary) { EXPECT_EQ(Run("test_tick_table_and_dictionary"), ""); }

TEST_F(GameObjViews, SightSettingsAndAlliances)
{
    EXPECT_EQ(Run("test_sight_settings_and_alliances"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(GameObjViews, Walk)
{
    m_Players[0]->SetSpeed(300);
    // Drops whatever the set-up and the speed change recorded, so the walk starts with an empty
    // recorder.
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_walk"), "");
    // 2 is the normal move type, the same value the player's StopMove sets in
    // EachMethodNamesItsOwnClass.
    EXPECT_EQ(m_Players[0]->GetActionState().MoveType, 2);
}

TEST_F(GameObjViews, BaseStopOnAPlayer) { EXPECT_EQ(Run("test_base_stop_on_a_player"), ""); }

TEST_F(GameObjViews, LoginSteps)
{
    tagDBPlayer& data = m_Players[0]->GetPlayerData();
    // 999 is put into both fields beforehand so that the comparison after the run shows they were
    // really overwritten, and not that they happened to match already.
    data.MapID = 999;
    data.RealMapID = 999;
    EXPECT_EQ(Run("test_login_steps"), "");
    // Initialisation writes the map's IDs, whatever the flag.
    EXPECT_EQ(data.MapID, DWORD(m_Manager->GetMapID()));
    EXPECT_EQ(data.RealMapID, DWORD(m_Manager->GetRealMapID()));

    // The arguments of Sent are the player and the destination. In these tests 1 is the player's
    // client, 2 the balance side and 6 the GameServer.
    const std::vector<std::string> client = Sent(1, 1);
    ASSERT_EQ(client.size(), 3u);
    // The first packet is checked by its length and its two head bytes only; its contents are not
    // compared here.
    EXPECT_EQ(client[0].size(), 549u);
    EXPECT_EQ(client[0].substr(0, 2), Bytes().u8(1).u8(2).b);
    EXPECT_EQ(client[1], Bytes().u8(4).u8(3).u8(0).b);
    EXPECT_EQ(client[2], Refresh(1, CDBPlayerRefresh_Tick, 700));

    // Country, level, then the player's index, to the balance side.
    const int index = m_Players[0]->GetIndex();
    // Comparing the whole list fixes the order and also shows that nothing else went to this
    // destination during the login.
    EXPECT_EQ(Sent(1, 2), (std::vector<std::string>{Bytes().u8(25).u32(0).b, Bytes().u8(28).u32(0).b,
                                                     Bytes().u8(6).u32(DWORD(index)).b}));
    EXPECT_EQ(m_Log.Lines("登录成功").size(), 1u);
}

TEST_F(GameObjViews, LoginValues)
{
    EXPECT_EQ(Run("test_login_values"), "");
    EXPECT_EQ(m_Log.Lines("Player::SetBasePlayerType function obsolete!").size(), 1u);
}

TEST_F(GameObjViews, RequestsToTheGameServer)
{
    EXPECT_EQ(Run("test_requests_to_the_gameserver"), "");
    // The function name is led by a one-byte length and the data by a two-byte one: "OnFound"
    // follows a 7 in one byte, "cmd" a 3 in two.
    EXPECT_EQ(Sent(1, 6), (std::vector<std::string>{
                              Bytes().u8(8).u8(6).u8(0).b,
                              Bytes().u8(6).u8(3).u8(2).u32(77).u8(7).raw("OnFound").u16(3).raw("cmd").b,
                              // A length past the data is cut to what it holds.
                              Bytes().u8(6).u8(3).u8(1).u32(5).u8(1).raw("F").u16(2).raw("ab").b,
                              Bytes().u8(4).u8(1).u8(5).raw("add 1").b,
                          }));
}

TEST_F(GameObjViews, RefreshBatchAndReceivers)
{
    // Refreshing both views puts player 2 in sight of player 1, so that there is a viewer to
    // receive packets. The reset that follows drops the packets this step itself caused.
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_refresh_batch"), "");
    // Nothing of the batch; then viewers and self, viewers only, self only.
    const std::vector<SightRecorder::Packet>& sent = m_Recorder.Packets;
    ASSERT_EQ(sent.size(), 5u);
    // A viewer is served before the player. Value 31 goes to 2 and then 1, value 32 to 2 alone,
    // value 33 to 1 alone, and the last packet is player 1's record for the GameServer.
    EXPECT_EQ(Receivers(), (std::vector<int>{2, 1, 2, 1, 1}));
    EXPECT_EQ(sent[0].Bytes, Refresh(1, 8, 31));
    EXPECT_EQ(sent[1].Bytes, Refresh(1, 8, 31));
    EXPECT_EQ(sent[2].Bytes, Refresh(1, 8, 32));
    EXPECT_EQ(sent[3].Bytes, Refresh(1, 8, 33));
    // The kind is cut to 8 bits.
    EXPECT_EQ(sent[4].Destination, 6);
    EXPECT_EQ(sent[4].Bytes, Bytes().u8(1).u8(2).u8(8).u32(5).u32(6).b);
}

// Who is told of each value: the maximum and current HP and MP and the speed
// reach the viewers too, the attributes only the player; a negative HP part
// is logged and kept as 0, and an HP set without notice tells nobody.
TEST_F(GameObjViews, VitalValues)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_vital_values"), "");
    EXPECT_EQ(m_Log.Lines("###Player::SetHP Error, HP = -1").size(), 1u);
    // Read together with the expected packets below: kind 29 goes to 2 and 1, kinds 42, 38 and 97
    // to 1 alone, and kinds 31, 28 and 71 to 2 and 1 again. That makes the 11 packets. A refresh
    // for viewers thus takes two entries here and a private one takes a single entry.
    EXPECT_EQ(Receivers(), (std::vector<int>{2, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1}));
    const std::vector<SightRecorder::Packet>& sent = m_Recorder.Packets;
    // Stops the test on a wrong count, because the loop below runs over sent and indexes the fixed
    // array of 11 with the same number.
    ASSERT_EQ(sent.size(), 11u);
    // One row per packet in the order of the receivers above, so a refresh that reaches the viewer
    // stands here twice. The -1 that was logged appears as the value 0 of kind 31.
    const std::string expected[] = {
        Refresh(1, 29, 0, 5), Refresh(1, 29, 0, 5), Refresh(1, 42, 7), Refresh(1, 38, 11),
        Refresh(1, 97, 12),   Refresh(1, 31, 0),    Refresh(1, 31, 0), Refresh(1, 28, 900, 1),
        Refresh(1, 28, 900, 1), Refresh(1, 71, 250), Refresh(1, 71, 250),
    };
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].Bytes, expected[i]) << "packet " << i;
}

TEST_F(GameObjViews, RefreshOverloadError) { EXPECT_EQ(Run("test_refresh_overload_error"), ""); }

TEST_F(GameObjViews, ActionsAndAttack)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_actions_and_attack"), "");
    // The attack: its values cut to their widths, the third first.
    const std::string attack =
        Bytes().u8(6).u8(2).u32(1).u8(1).u8(3).u32(1).u8(44).u8(4).u32(5).u32(6).u32(7).u32(8).b;
    const std::string reset = Bytes().u8(4).u8(0x29).u32(1).u8(1).u16(12).u16(11).u32(0).b;
    const std::vector<std::string> own = Sent(1, 1);
    // Needed before the index below: size() is unsigned, so with fewer than two packets size() - 2
    // would wrap round to a huge number.
    ASSERT_GE(own.size(), 2u);
    // Only the last two packets are compared, so earlier ones to the client do not matter: the
    // attack must come right before the reset.
    EXPECT_EQ(own[own.size() - 2], attack);
    EXPECT_EQ(own.back(), reset);
    EXPECT_EQ(Sent(2, 1).back(), reset) << "the viewer sees the reset";
    EXPECT_EQ(Sent(1, 3), (std::vector<std::string>{Bytes().u8(1).u8(51).b}));
    EXPECT_EQ(m_Players[0]->GetActionState().LastBattleTick, 700);
}

TEST_F(GameObjViews, PlayerManager)
{
    EXPECT_EQ(Run("test_player_manager"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(GameObjViews, ActivePlayersWithoutACopy)
{
    // No copy stands at index 5, so the manager finds no current game world. The call fails its
    // assertion, yet its trace point is already set.
    m_Manager->SetCurGameWorldIndex(5);
    EXPECT_EQ(Run("test_active_players_without_a_copy"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), (std::vector<std::string>{"assert fail: (curGameWorld)"}));
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerManager::GetActivePlayerCount");
}

TEST_F(GameObjViews, CopyPlayerList)
{
    MapCopyPlayerManager* list = m_World->GetMapCopyPlayerManager();
    auto* view = static_cast<IPY_MapCopyPlayerManager*>(list->GetIPYObject());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(list->GetIPYObject(), view);
    EXPECT_EQ(view->GetPlayerCount(), 3);
    // The lookups return the very view that the player itself hands out, not a second one made for
    // the list.
    EXPECT_EQ(view->FindPlayerByID(2), m_Players[1]->GetIPYObject());
    EXPECT_EQ(view->FindPlayerByName(const_cast<char*>("First")), m_Players[0]->GetIPYObject());
    EXPECT_EQ(view->FindPlayerByID(4), nullptr);
    EXPECT_EQ(view->GetPlayerByIndex(0), m_Players[0]->GetIPYObject());
    // With three players the valid indexes are 0 to 2. An index past the end gives a null pointer,
    // and an unknown ID does the same; neither is asserted, as the single fatal line at the end of
    // this test shows.
    EXPECT_EQ(view->GetPlayerByIndex(3), nullptr);
    view->SetMaxPlayerCount(12);
    EXPECT_EQ(view->GetMaxPlayerCount(), 12);
    view->SetSendSubjectTick(55);
    EXPECT_EQ(view->GetSendSubjectTick(), 55);
    EXPECT_EQ(GetTracePoint(), "IPY_MapCopyPlayerManager::GetSendSubjectTick");

    // The exam state goes to the copy's initialised players only.
    m_Players[0]->SetInitOK(1);
    m_Recorder.Reset();
    view->Broadcast_BeginExam();
    view->Broadcast_EndExam();
    // The two packets differ in their last byte alone: 1 for the beginning of the exam and 0 for
    // its end.
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{Bytes().u8(19).u8(1).u8(2).u8(1).b,
                                                     Bytes().u8(19).u8(1).u8(2).u8(0).b}));
    EXPECT_TRUE(Sent(2, 1).empty());
    EXPECT_TRUE(Sent(3, 1).empty());

    IPY_MapCopyPlayerManager unbound;
    // Called from C++ there is no script frame to fail, so the exception that the failed assertion
    // throws arrives here directly and must be caught as this type.
    EXPECT_THROW(unbound.GetPlayerCount(), tagPythonExceptionType);
    EXPECT_EQ(m_Log.Texts(lsFatal), (std::vector<std::string>{"assert fail: (m_Instance)"}));
}

TEST_F(GameObjViews, ConnectionValues)
{
    std::strcpy(m_Players[0]->GetPlayerData().IP, "10.0.0.7");
    EXPECT_EQ(Run("test_connection_values"), "");
    // The last week's time is refreshed to the player alone.
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{Refresh(1, CDBPlayerRefresh_LastWeekOnlineTime, 15)}));
    EXPECT_TRUE(Sent(2, 1).empty());
}

TEST_F(GameObjViews, RecordsForTheOtherServers)
{
    // Both values are given before the run because they come back in the records: 900 in the gold
    // record and 5 as the real map ID sent to the GameServer.
    m_Players[0]->GetPlayerData().Gold = 900;
    m_Players[0]->GetPlayerData().RealMapID = 5;
    EXPECT_EQ(Run("test_records_for_the_other_servers"), "");
    EXPECT_EQ(m_Log.Lines("给服务器回发, 玩家在所有服务器中初始化成功").size(), 1u);

    const std::vector<std::string> game = Sent(1, 6);
    ASSERT_EQ(game.size(), 4u);
    // The state record for the GameServer: two head bytes, the kind in one byte, the value in
    // four, then four bytes of 0. A negative value is written as its unsigned 32-bit form.
    const auto state = [](int kind, int value) { return Bytes().u8(1).u8(2).u8(BYTE(kind)).u32(DWORD(value)).u32(0).b; };
    EXPECT_EQ(game[0], state(CDBPlayerRefresh_MapID, m_Players[0]->GetMapID()));
    EXPECT_EQ(game[1], state(CDBPlayerRefresh_FBID, m_Players[0]->GetClientLineID()));
    EXPECT_EQ(game[2], state(CDBPlayerRefresh_RealMapID, 5));
    EXPECT_EQ(game[3], Bytes().u8(1).u8(3).u8(2).b);

    const std::vector<std::string> other = Sent(1, 2);
    ASSERT_EQ(other.size(), 6u);
    EXPECT_EQ(other[0], Bytes().u8(10).b);
    // The log records: the time lies between the head fields, checked apart.
    const auto logRec = [&](int type, int v1, int v2, const std::string& text, int last, const std::string& time) {
        // The time cannot be known in advance, so the caller cuts its 8 bytes out of the received
        // packet, starting at offset 3 behind the one-byte head and the two-byte type. They are
        // then compared with themselves, and the remaining fields are the ones really checked.
        return Bytes().u8(20).u16(WORD(type)).raw(time).u16(WORD(m_Manager->GetRealMapID())).u32(1).u32(DWORD(v1))
            .u32(DWORD(v2)).u16(WORD(text.size())).raw(text).u8(BYTE(last)).b;
    };
    // The length for the text "abc": 1 + 2 + 8 + 2 + 4 + 4 + 4 + 2 + 3 + 1 = 31. This has to hold
    // before the time is cut out by its offset.
    ASSERT_EQ(other[1].size(), 31u);
    EXPECT_EQ(other[1], logRec(1, 2, 3, "abc", 0, other[1].substr(3, 8)));
    EXPECT_EQ(other[2], logRec(1, 5, 6, "", 44, other[2].substr(3, 8)));
    // The inner record is built first, since the packet around it carries its length: 12 bytes
    // here, and 35 for the gold record below. Changing a text changes that length too.
    const std::string card = Bytes().u8(1).u8(5).u8(3).u8(4).raw("acc1").u8(2).raw("t1").u8(0).b;
    EXPECT_EQ(other[3], Bytes().u8(26).u16(WORD(card.size())).raw(card).b);
    const std::string gold =
        Bytes().u8(1).u8(8).u8(4).raw("acc1").u32(1).u32(2).u8(3).raw("why").u32(3).u32(4).u32(900).u32(0).b;
    EXPECT_EQ(other[4], Bytes().u8(27).u16(WORD(gold.size())).raw(gold).b);
    // The save packet: type 80, version 2, reason 0.
    EXPECT_EQ(other[5].substr(0, 3), Bytes().u8(80).u8(2).u8(0).b);
}

TEST_F(GameObjViews, MovementValues)
{
    EXPECT_EQ(Run("test_movement_values"), "");
    // The restore setting refreshes what the script gave, to the player alone;
    // the name colour goes to the viewers too.
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{Refresh(1, CDBPlayerRefresh_HPRestoreSetting, 70000),
                                                     Refresh(1, CDBPlayerRefresh_MPRestoreSetting, 12),
                                                     Refresh(1, CDBPlayerRefresh_PickupDist, 6),
                                                     Refresh(1, CDBPlayerRefresh_NameColor, 7)}));
}

TEST_F(GameObjViews, SitStandAndEquipment)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_sit_stand_and_equipment"), "");
    const std::vector<std::string> expected{
        Bytes().u8(4).u8(0x11).u32(1).u8(0).b,
        Bytes().u8(4).u8(0x11).u32(1).u8(1).b,
        Bytes().u8(7).u8(6).u32(1).u32(9).u8(44).b,
        Bytes().u8(4).u8(0x13).u32(1).u32(1).u8(2).u8(3).u8(4).u8(5).u32(0).b,
        Bytes().u8(4).u8(0x13).u32(1).u32(1).u8(2).u8(3).u8(4).u8(5).u32(2).raw("xy").b,
        Bytes().u8(4).u8(0x15).u32(1).u32(8).u8(30).b,
        Bytes().u8(4).u8(0x15).u32(1).u32(8).u8(1).b,
        Bytes().u8(4).u8(0x28).u32(1).u8(1).b,
        Bytes().u8(4).u8(0x28).u32(1).u8(0).b,
        Bytes().u8(6).u8(9).u32(1).u32(0).u8(0).b,
    };
    EXPECT_EQ(Sent(1, 1), expected);
    // The viewer sees all but the item use.
    std::vector<std::string> seen = expected;
    // Index 2 is the item use, the packet that begins with 7 and 6. A packet added ahead of it in
    // the list above shifts this position, and the wrong one would then be removed.
    seen.erase(seen.begin() + 2);
    EXPECT_EQ(Sent(2, 1), seen);
}

TEST_F(GameObjViews, ClickOtherPlayerDetail)
{
    EXPECT_EQ(Run("test_click_other_player_detail"), "");
    // The two ways to be refused, in the order they are tested: no player given at all, then a
    // player view that is bound to no player. Neither sends a packet.
    EXPECT_EQ(m_Log.Texts(lsFatal),
              (std::vector<std::string>{"assert fail: (curPlayer)", "assert fail: (curPlayer->GetInstance())"}));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::PlayerClickOtherPlayerDetail");
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(GameObjViews, NoticesAndViewsToTheClient)
{
    m_Players[0]->RefreshView();
    m_Players[1]->RefreshView();
    m_Recorder.Reset();
    EXPECT_EQ(Run("test_notices"), "");
    // Taken from the manager at run time, so the packet that carries the map ID does not depend on
    // which map the base class chose.
    const WORD map = WORD(m_Manager->GetMapID());
    const std::vector<std::string> seen{
        Bytes().u8(4).u8(0x20).u32(1).u8(3).b,
        Bytes().u8(4).u8(0x21).u32(1).u8(4).b,
        Bytes().u8(4).u8(0x22).u32(1).u8(1).u32(2).b,
    };
    EXPECT_EQ(Sent(2, 1), seen) << "the viewer gets the three views only";
    // The player gets the three views that the viewer gets, then the 21 packets for its client
    // alone, 24 in all. The comparison is ordered, so the script must make its calls in the order
    // of this list.
    std::vector<std::string> own = seen;
    for (const std::string& b : {
             Bytes().u8(4).u8(0x25).u32(5).b,
             Bytes().u8(4).u8(0x26).u32(6).u32(7).b,
             Bytes().u8(4).u8(0x27).u32(8).b,
             Bytes().u8(4).u8(0x31).u8(1).u32(2).u32(3).u8(4).b,
             Bytes().u8(4).u8(0x32).u8(5).u32(6).u32(7).u8(8).b,
             Bytes().u8(3).u8(4).u32(100).u8(0).b,
             Bytes().u8(3).u8(4).u32(100).u8(2).b,
             Bytes().u8(3).u8(0x13).u16(4464).b,
             Bytes().u8(3).u8(0x16).u8(0).b,
             Bytes().u8(3).u8(0x23).u8(0).b,
             Bytes().u8(6).u8(0x13).u32(1).u8(2).u16(3).u16(4).u8(5).b,
             Bytes().u8(7).u8(0x12).u32(9).u32(10).b,
             Bytes().u8(7).u8(0x13).u32(11).u8(1).b,
             Bytes().u8(7).u8(0x14).u8(1).u16(2).u8(3).u16(4).b,
             Bytes().u8(8).u8(0x11).u8(2).b,
             Bytes().u8(8).u8(0x19).u8(3).b,
             Bytes().u8(2).u8(0x13).u32(4).u8(3).raw("mid").b,
             Bytes().u8(2).u8(0x13).u32(4).u8(0).b,
             Bytes().u8(2).u8(0x17).u16(map).u32(5).u8(6).u16(2).raw("fb").b,
             Bytes().u8(3).u8(0x15).u8(4).raw("Shop").b,
             Bytes().u8(3).u8(0x2E).u8(0).b,
         })
        own.push_back(b);
    EXPECT_EQ(Sent(1, 1), own);
}

TEST_F(GameObjViews, StateFlagsAndRequests)
{
    EXPECT_EQ(Run("test_state_flags"), "");
    // No truck: no truck request; the tick is the pass's, twice the same.
    EXPECT_EQ(Sent(1, 6), (std::vector<std::string>{Bytes().u8(1).u8(4).u32(1).u8(2).u32(3).b}));
    // Both refreshes carry 700 because the tick stands still during a pass: asking twice does not
    // move it.
    EXPECT_EQ(Sent(1, 1), (std::vector<std::string>{Refresh(1, CDBPlayerRefresh_Tick, 700),
                                                     Refresh(1, CDBPlayerRefresh_Tick, 700)}));
}

TEST_F(GameObjViews, AScriptCannotDestroyAPlayersView)
{
    ScriptView* view = m_Players[0]->GetIPYObject();
    EXPECT_EQ(Run("test_a_script_cannot_destroy_a_players_view"), "");
    // The same pointer as before the run shows that the view was neither destroyed nor replaced by
    // a new one.
    EXPECT_EQ(m_Players[0]->GetIPYObject(), view);
}

TEST_F(GameObjViews, IdentityAndLevel)
{
    EXPECT_EQ(Run("test_identity_and_level"), "");
    // The level with its notice (the default) and without; the reincarnation
    // and GM levels shown as the script gave them, stored cut.
    EXPECT_EQ(Sent(2, 1), (std::vector<std::string>{Refresh(2, CDBPlayerRefresh_LV, 30), Refresh(2, CDBPlayerRefresh_LV, 31),
                                                     Refresh(2, CDBPlayerRefresh_ReincarnationLV, 70000),
                                                     Refresh(2, CDBPlayerRefresh_GMLevel, 300),
                                                     Refresh(2, CDBPlayerRefresh_Job, 3)}));
    const auto state = [](int kind, int value) { return Bytes().u8(1).u8(2).u8(BYTE(kind)).u32(DWORD(value)).u32(0).b; };
    // The reincarnation level is kept in 16 bits: 70000 - 65536 = 4464, while the client above was
    // shown 70000. The GM level has no record here.
    EXPECT_EQ(Sent(2, 6), (std::vector<std::string>{state(CDBPlayerRefresh_LV, 30),
                                                     state(CDBPlayerRefresh_ReincarnationLV, 4464),
                                                     state(CDBPlayerRefresh_Job, 3)}));
    EXPECT_EQ(Sent(2, 2), (std::vector<std::string>{Bytes().u8(28).u32(30).b}));
}

// The two other levels as the reincarnation level: the client is shown the
// level the script gave, the GameServer the 16 bits kept.
TEST_F(GameObjViews, TheOtherLevelsAreShownAsGiven)
{
    EXPECT_EQ(Run("test_the_other_levels_as_given"), "");
    EXPECT_EQ(Sent(2, 1), (std::vector<std::string>{Refresh(2, CDBPlayerRefresh_LVEx, 70000),
                                                     Refresh(2, CDBPlayerRefresh_LV2, -2)}));
    const auto state = [](int kind, int value) { return Bytes().u8(1).u8(2).u8(BYTE(kind)).u32(DWORD(value)).u32(0).b; };
    // The same cut to 16 bits as before gives 4464 for 70000, and -2 becomes 65536 - 2 = 65534.
    EXPECT_EQ(Sent(2, 6), (std::vector<std::string>{state(CDBPlayerRefresh_LVEx, 4464),
                                                     state(CDBPlayerRefresh_LV2, 65534)}));
}

TEST_F(GameObjViews, AViewKeptPastItsObjectIsRefused)
{
    // The test owns this object and deletes it by hand between the two script runs. It has to be
    // on the heap so that it can end while the script still holds its view.
    auto* ally = new TestObj(m_World);
    ally->X = 7;
    m_Players[0]->AddAllianceSight(ally);
    // The Python module keeps the view in its own state between the two runs, so this run must
    // come before the delete and the refusal is checked in the second.
    EXPECT_EQ(Run("keep_the_first_ally"), "");
    delete ally;
    EXPECT_EQ(Run("the_kept_ally_is_refused"), "");
    // Refused at the boundary: the method never ran, so nothing was asserted.
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}
