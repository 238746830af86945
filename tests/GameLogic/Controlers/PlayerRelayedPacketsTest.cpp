// The other servers' packets about one player that reach its queue: the
// logout, and the answers picked by their first byte, each record read
// against bytes written out here, short and over-long ones included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "RoutingWorld.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/ILogger.h"

namespace
{
using Messages_t = std::vector<std::tuple<std::string, int, int>>;
using Sent_t = std::vector<std::pair<int, std::string>>;

// Each test feeds one pool player through the real routing: Recv puts a packet on the player's
// queue and runs a pass, after which the tests read the log, the packets sent, the scripts queued
// and the player's own fields. Scripts are only queued here, so a test sees that one was asked
// for, not what it would do.
class PlayerRelayedPacketsTest : public RoutingWorld
{
protected:
    void SetUp() override
    {
        RoutingWorld::SetUp();
        m_Player = CopyPlayer(42);
        // Kept from the start, because the expected lines and scripts need the index even after a
        // logout has given the player back.
        m_Index = m_Player->GetIndex();
        // Several tests compare the whole list of error lines, so nothing written during set-up
        // may remain in the log.
        m_Log.Clear();
    }
    // Queues the packet on the player's queue and runs the routing.
    void Recv(BYTE kind, const std::string& data)
    {
        Queue(m_Player, kind, data);
        // The pass runs before Recv returns, so a test may check the results at once, and two
        // calls of Recv are two passes in that order.
        m_Controls.ProcessPlayerPackets(100);
    }
    // The change-of-map answer: error code, map, place, truck, copy and message.
    static std::string CanChangeMap(BYTE error, DWORD map, const std::string& msg)
    {
        // The byte 0xEE lies between the truck flag and the copy. The tests expect TakeTruck 1 and
        // CopyMapID 2, so a reader that fails to skip it would take 0xEE for the copy. The message
        // is preceded by a one-byte length, so it can hold at most 255 bytes.
        return Bytes().u8(6).u8(error).u32(map).u32(30).u32(40).u8(1).u8(0xEE).u8(2).u8(BYTE(msg.size())).raw(msg);
    }
    // Five bytes, the type and then the value with its low byte first: Coin(11, 5) is 0B 05 00 00
    // 00.
    static std::string Coin(BYTE type, DWORD value) { return Bytes().u8(type).u32(value); }
    // The client's property refresh of the player's coins.
    static std::string CoinRefresh(DWORD value)
    {
        // The 42 is written in, so these bytes match only the player made in SetUp.
        return Bytes().u8(0x04).u8(0x18).u32(42).u8(1).u16(87).u32(value).u32(0);
    }
    // One script with the player's index and the tick. The tick expected is 5000, not the 100 that
    // Recv hands to the pass.
    Messages_t Expect(const char* function) const { return {{function, m_Index, 5000}}; }

    Player* m_Player = nullptr;
    int m_Index = 0;
};
} // namespace

// Which branch each kind and first byte takes: the lines it writes, what it
// sends and which script it queues.
TEST_F(PlayerRelayedPacketsTest, EveryTypeTakesItsBranch)
{
    struct Case
    {
        const char* Name;
        BYTE Kind;
        std::string Data;
        // The complete list of error lines, not a selection: an empty list means that the branch
        // must write none.
        std::vector<std::string> Errors;
        Sent_t Sent;
        Messages_t Scripts;
    };
    // The packet's kind is looked at before its first byte. Type 3 on kind 2 does nothing, while
    // on kind 3 even the first byte 80, which on kind 2 is the database update, makes a logout.
    // Type 200 and an empty packet leave no line, no answer and no script. The logout asks for a
    // save, so the player remains in its slot.
    const std::vector<Case> cases = {
        {"map init ok", 2, Bytes().u8(1), {"GameControlerManager::OnRecvSpecialPacket unexpected pack Type == gmMapInitOk"}, {}, {}},
        {"player init", 2, Bytes().u8(2).u32(9), {}, {}, {}},
        {"logout type on another kind", 2, Bytes().u8(3).u32(42).u8(0), {}, {}, {}},
        {"battle query", 2, Bytes().u8(4), {"0x0\t42\t查询玩家是否在打怪中"}, {{42, Bytes().u8(3).u8(0)}}, {}},
        {"start init", 2, Bytes().u8(5), {"0x2a\t42\t42 StartInit()"}, {}, Expect("OnPlayerLogin")},
        {"coin change result", 2, Bytes().u8(12).u32(1), {}, {}, {}},
        {"billboard level", 2, Coin(13, 7), {}, {}, {}},
        {"database update", 2, Bytes().u8(80).u8(1),
         {"DbSaveServer is not oepn, dgUpDate should to send to loginserver！"}, {}, {}},
        {"no handler", 2, Bytes().u8(200).u8(1), {}, {}, {}},
        {"empty", 2, "", {}, {}, {}},
        {"kind 3 is a logout whatever its first byte", 3, Bytes().u8(80).u32(42).u8(1), {}, {}, Expect("OnPlayerDisconnect")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // All cases share one player, so what the case before sent and logged has to go first. The
        // scripts need no such step, as Messages() at the end of each case takes them off the
        // queue.
        m_Recorder.Packets.clear();
        m_Log.Clear();
        Recv(c.Kind, c.Data);
        EXPECT_EQ(m_Log.Texts(lsError), c.Errors);
        EXPECT_EQ(SentOn(2), c.Sent);
        EXPECT_EQ(SentOn(1), Sent_t{});
        EXPECT_EQ(Messages(), c.Scripts);
    }
    // The log is cleared at the start of each case, so this looks only at the last one: the logout
    // whose first byte is 80.
    EXPECT_EQ(m_Log.Count("Recv dgUpDate pack!"), 0) << "the logout is no save answer";
}

TEST_F(PlayerRelayedPacketsTest, TheBattleQueryAnswersWhetherThePlayerFights)
{
    // The state is read when the query is handled: the first answer ends in 1, and the second,
    // after the state is reset, in 0.
    m_Player->SetBattleState(1);
    Recv(2, Bytes().u8(4));
    m_Player->SetBattleState(0);
    Recv(2, Bytes().u8(4));
    EXPECT_EQ(SentOn(2), (Sent_t{{42, Bytes().u8(3).u8(1)}, {42, Bytes().u8(3).u8(0)}}));
    EXPECT_EQ(m_Log.Count("查询玩家是否在打怪中", lsError), 2);
}

TEST_F(PlayerRelayedPacketsTest, ALogoutWithSaveLeavesThePlayerToItsScript)
{
    // A logout record is six bytes: a type, the session or player number 42 in four bytes, and the
    // save flag, here 1.
    Recv(3, Bytes().u8(0).u32(42).u8(1));
    EXPECT_EQ(Messages(), Expect("OnPlayerDisconnect"));
    // The queued script names the player by its index, so the slot must still hold this player
    // when the script's turn comes.
    EXPECT_FALSE(m_Player->IsEmpty());
    EXPECT_EQ(m_Manager->GetPlayerManager()->GetPlayerByIndex(m_Index), m_Player);
    EXPECT_EQ(m_Log.Texts(lsInfo),
              (std::vector<std::string>{
                  "玩家登出 : SessionId = 42, PlayerId = 42, PlayerIndex = " + std::to_string(m_Index),
                  "保存此玩家的信息 : SessionId = 42, PlayerId = 42, PlayerIndex = " + std::to_string(m_Index)}));
}

TEST_F(PlayerRelayedPacketsTest, ALogoutWithoutSaveRemovesThePlayerAtOnce)
{
    Recv(3, Bytes().u8(0).u32(42).u8(0));
    // With the save flag at 0 no script is queued, as there is no player left for it to work on.
    // The other server is told at once with the single byte 11.
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(m_Player->IsEmpty()) << "removed from the map and given back to the pool";
    EXPECT_EQ(SentOn(2), (Sent_t{{42, Bytes().u8(11)}}));
    EXPECT_EQ(m_Log.Count("不保存信息 : SessionId = 42, PlayerId = 42, PlayerIndex = " + std::to_string(m_Index)), 1);
}

// The logout takes the bytes that came and logs a length other than its own;
// the record is used as filled.
TEST_F(PlayerRelayedPacketsTest, ALogoutOfAnotherLengthIsLoggedAndUsedAsFilled)
{
    // Seven bytes instead of six. The save flag was read before the extra 09, so the logout still
    // counts as one with save and the player stays for the second half of the test.
    Recv(3, Bytes().u8(0).u32(42).u8(1).u8(9));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Error in tagGMPlayerLogout : 00 2A 00 00 00 01 09  "});
    EXPECT_EQ(Messages(), Expect("OnPlayerDisconnect"));

    m_Log.Clear();
    // Five bytes: the save flag is missing and counts as 0, so the player is removed. This has to
    // come last, since no further packet could be sent to the player afterwards.
    Recv(3, Bytes().u8(0).u32(42));
    EXPECT_EQ(m_Log.Lines("Error in tagGMPlayerLogout"),
              std::vector<std::string>{"Error in tagGMPlayerLogout : 00 2A 00 00 00  "});
    EXPECT_TRUE(m_Player->IsEmpty()) << "no save byte: not saved";
}

TEST_F(PlayerRelayedPacketsTest, AnAcceptedChangeOfMapGoesToTheScripts)
{
    // Error code 3 is the accepted answer; code 2, in the test of the refusal, takes the other
    // branch.
    Recv(2, CanChangeMap(3, 1002, "ok"));
    const tagBMCanChangeMap& kept = m_Player->GetChangeMap().GetCanChangeMapAnswer();
    EXPECT_EQ(std::make_tuple(kept.ErrorCode, kept.MapID, kept.PosX, kept.PosY, kept.TakeTruck, kept.CopyMapID, kept.Msg),
              std::make_tuple(BYTE(3), DWORD(1002), DWORD(30), DWORD(40), BYTE(1), BYTE(2), std::string("ok")));
    EXPECT_EQ(Messages(), Expect("OnPlayerCanResetWorldPos"));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"0x0\t42\t42 PlayerCanResetWorldPos()"});
}

TEST_F(PlayerRelayedPacketsTest, AnAnswerWithoutAMapIsDiscarded)
{
    Recv(2, CanChangeMap(3, 1002, ""));
    // Takes the first answer's script off the queue, so that the check at the end sees only what
    // the second answer queued. The log is not cleared, which is why both lines are expected
    // below.
    Messages();
    Recv(2, CanChangeMap(3, 0, "later"));
    // Map 0 is discarded before the record is kept, whatever its error code: the code 3 here would
    // otherwise have been accepted.
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{"0x0\t42\t42 PlayerCanResetWorldPos()",
                                                             "GameControlerManager::OnRecvSpecialPacket MapID = 0"}));
    EXPECT_EQ(m_Player->GetChangeMap().GetCanChangeMapAnswer().MapID, 1002u) << "the previous answer stays";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlayerRelayedPacketsTest, ARefusedChangeOfMapIsToldAndCalledBack)
{
    // A refusal queues the failure callback instead of the script for an accepted change, and the
    // error code is kept where the callback can read it.
    Recv(2, CanChangeMap(2, 1002, ""));
    EXPECT_EQ(m_Player->GetChangeMap().GetChangeMapErrorCode(), 2);
    EXPECT_EQ(SentOn(1).size(), 1u) << "the notice why the map cannot be entered";
    EXPECT_EQ(Messages(), Expect("OnPlayerChangeMapFailCallback"));
}

// A change-of-map answer is read field by field: one cut short keeps what
// came without a line; one with bytes over is logged, and both go on.
TEST_F(PlayerRelayedPacketsTest, AChangeOfMapAnswerIsUsedAsFilled)
{
    std::string cut = CanChangeMap(3, 1002, "abc");
    // The length byte still says 3 but only "ab" follows, so the message stays empty rather than
    // holding the two bytes that came. The fields before it are complete and are used.
    cut.pop_back();
    Recv(2, cut);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"0x0\t42\t42 PlayerCanResetWorldPos()"});
    EXPECT_EQ(m_Player->GetChangeMap().GetCanChangeMapAnswer().MapID, 1002u);
    EXPECT_EQ(m_Player->GetChangeMap().GetCanChangeMapAnswer().Msg, "");
    EXPECT_EQ(Messages(), Expect("OnPlayerCanResetWorldPos"));

    Recv(2, CanChangeMap(3, 1003, "") + "Z");
    // Only the start of the logged bytes is compared: type 6, code 3, then map 1003, which is
    // 0x3EB and so reads EB 03 00 00.
    EXPECT_EQ(m_Log.Count("Error in tagBMCanChangeMap : 06 03 EB 03 00 00", lsError), 1);
    EXPECT_EQ(m_Player->GetChangeMap().GetCanChangeMapAnswer().MapID, 1003u);
}

// The coin answer is a fixed record: only its own length is read; any other
// is logged and dropped, and the player keeps its coins.
TEST_F(PlayerRelayedPacketsTest, TheCoinAnswerIsTakenOnlyWhole)
{
    // Three requests for the three answers below, so that the two of a wrong length cannot be
    // turned away for want of a request.
    m_Player->GetDBRequests().DataServer_GetCoinReq();
    m_Player->GetDBRequests().DataServer_GetCoinReq();
    m_Player->GetDBRequests().DataServer_GetCoinReq();
    // Whatever the requests sent is forgotten, leaving only what the answers cause.
    m_Recorder.Packets.clear();
    Recv(2, Coin(11, 1234));
    EXPECT_EQ(m_Player->GetServerReplies().Coin, 1234);
    EXPECT_EQ(SentOn(1), (Sent_t{{42, CoinRefresh(1234)}}));

    // Three and six bytes where five are due. Both begin with a readable 5, so a balance of 5
    // instead of 1234 would show that a wrong record had been used.
    const std::vector<std::pair<std::string, std::string>> wrong = {
        {Bytes().u8(11).u16(5), "Error in tagDServerValueType : 0B 05 00  "},
        {Coin(11, 5) + "x", "Error in tagDServerValueType : 0B 05 00 00 00 78  "},
    };
    for (const auto& [data, line] : wrong)
    {
        m_Recorder.Packets.clear();
        m_Log.Clear();
        Recv(2, data);
        EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{line});
        EXPECT_EQ(m_Player->GetServerReplies().Coin, 1234);
        EXPECT_TRUE(m_Recorder.Packets.empty());
    }
}

// A coin balance is applied only for the player that asked for it: one no
// request waits for, or one of the session that held the slot before, is
// dropped, and whoever holds the slot now keeps its coins. (That a cleared
// player keeps none of the requests of the last is PlayerDBRequestsTest's.)
TEST_F(PlayerRelayedPacketsTest, ACoinAnswerReachesOnlyThePlayerThatAskedForIt)
{
    struct Case
    {
        const char* What;
        int Requests;
        bool OldSession;
        bool Applied;
        const char* Line;
    };
    // The second case is stopped by the coin answer's own check, the third already by the routing,
    // which compares sessions before it looks at the content; there an open request does not help.
    const Case cases[] = {
        {"asked", 1, false, true, nullptr},
        {"not asked", 0, false, false, "came without a request: dropped"},
        {"asked by the session before", 1, true, false, "curPack.SessionID() != curPlayer->GetSessionID()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Requests left open by the case before would let the "not asked" answer through.
        m_Player->GetDBRequests().Clear();
        m_Player->GetServerReplies().Coin = 5;
        for (int i = 0; i < c.Requests; ++i)
            m_Player->GetDBRequests().DataServer_GetCoinReq();
        m_Recorder.Packets.clear();
        m_Log.Clear();
        // One more than the current session stands for the earlier one; all that matters is that
        // the two differ.
        const DWORD session = c.OldSession ? m_Player->GetSessionID() + 1 : m_Player->GetSessionID();
        // Pushed by hand because Recv offers no way to choose the session.
        m_Player->GetConnection().PushRecvPacket(Packet(m_Player, session, 2, Coin(11, 900)));
        m_Controls.ProcessPlayerPackets(100);
        EXPECT_EQ(m_Player->GetServerReplies().Coin, c.Applied ? 900 : 5);
        const Sent_t shown = c.Applied ? Sent_t{{42, CoinRefresh(900)}} : Sent_t{};
        EXPECT_EQ(SentOn(1), shown);
        if (c.Line)
        {
            EXPECT_EQ(m_Log.Count(c.Line, lsError), 1);
        }
    }
}

TEST_F(PlayerRelayedPacketsTest, TheNewPlayerCardIsKeptForTheScripts)
{
    // The query has to come first and name the same card, or the answer would be dropped.
    PlayerRecharge::SendQueryNewGuyCardState(*m_Player, "C-01");
    // After the type and a byte that no check here looks at come the card with a one-byte length,
    // the used flag 7, the user data with a four-byte length, the card type 5 and a fixed text of
    // 20 bytes.
    Recv(2, Bytes().u8(113).u8(0xAA).u8(4).raw("C-01").u8(7).u32(3).raw(std::string("u\0v", 3)).u8(5)
                .raw(std::string(20, 'T')));
    const PlayerServerReplies& r = m_Player->GetServerReplies();
    EXPECT_EQ(r.NewGuyCardID, "C-01");
    // The flag came as 7 and is kept as 1: any value but 0 should read as used.
    EXPECT_EQ(r.NewGuyCardIsUsed, 1);
    // The data holds a zero byte in the middle, so it must be taken by its length; read as a C
    // string it would end after "u".
    EXPECT_EQ(r.NewGuyCardUserData, std::string("u\0v", 3));
    EXPECT_EQ(r.NewGuyCardType, 5);
    EXPECT_EQ(r.NewGuyCardValidTime, std::string(19, 'T')) << "the 20th byte is the text's end";
    EXPECT_EQ(r.QueryNewGuyCardState, 2);
    EXPECT_EQ(Messages(), Expect("OnDataServer_QueryNewGuyCardState"));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});
}

TEST_F(PlayerRelayedPacketsTest, ARechargeIsTakenWholeOrNotAtAll)
{
    PlayerRecharge::SendDBQueryRecharge(*m_Player);
    const std::string whole =
        Bytes().u8(115).u8(0).u8(3).raw("O-1").u8(4).raw("info").u32(600).u8(2).raw("ex");
    Recv(2, whole);
    // A reference, so the checks further down see the record as each later push leaves it.
    PlayerServerReplies& r = m_Player->GetServerReplies();
    EXPECT_EQ(std::make_tuple(r.RechargeOrderID, r.RechargeOrderInfo, r.RechargeOrderAmount, r.RechargeExtras),
              std::make_tuple(std::string("O-1"), std::string("info"), 600, std::string("ex")));
    EXPECT_EQ(Messages(), Expect("OnDB_PushRecharge"));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{});

    // The order information runs past the data: dropped with a line, the
    // order before stays.
    Recv(2, Bytes().u8(115).u8(0).u8(3).raw("O-2").u8(9).raw("inf"));
    // The push claims nine bytes of order information and brings three. Its ten bytes are type,
    // one byte, length, "O-2", length and "inf". Nothing is stored until the whole record has been
    // read, or the order ID would now be O-2.
    EXPECT_EQ(std::make_tuple(r.RechargeOrderID, r.RechargeOrderAmount), std::make_tuple(std::string("O-1"), 600));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"PlayerRelayedPackets: recharge push of 10 bytes for PlayerID = 42 does not "
                                       "read, dropped"});

    // A byte over: dropped, its bytes logged.
    m_Log.Clear();
    // A new order ID, so the push cannot be dropped as a repeat; only the extra byte is wrong. Two
    // lines result: the reader's dump of the 19 bytes, with 600 as 58 02 00 00, and the notice
    // that the push was dropped.
    Recv(2, Bytes().u8(115).u8(0).u8(3).raw("O-3").u8(4).raw("info").u32(600).u8(2).raw("ex").raw("!"));
    EXPECT_EQ(r.RechargeOrderID, "O-1");
    EXPECT_EQ(m_Log.Texts(lsError),
              (std::vector<std::string>{"Error in tagDMRechargePush : 73 00 03 4F 2D 33 04 69 6E 66 6F 58 02 00 00 02 "
                                        "65 78 21  ",
                                        "PlayerRelayedPackets: recharge push of 19 bytes for PlayerID = 42 does not "
                                        "read, dropped"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlayerRelayedPacketsTest, TheMergedDataAreKeptForTheScripts)
{
    // Sending the player's data counts as a merge request, without which the answer would be
    // refused.
    PlayerMergeTransfer::SendMergePlayerData(*m_Player, "AQ==");
    Recv(2, Bytes().u8(116).u8(1).u32(99).u32(4).raw(std::string("\x01\0\x02\x03", 4)));
    // The four-byte length decides, so the zero byte inside the data does not cut it short.
    EXPECT_EQ(m_Player->GetServerReplies().MergePlayerData, std::string("\x01\0\x02\x03", 4));
    EXPECT_EQ(Messages(), Expect("OnDM_MergePlayerData"));
}

// Every answer is checked against the request it answers: one that nothing
// asked for and an order pushed again are logged and dropped; the scripts
// hear only of the others. (A player that is leaving: PlayerRechargeTest.)
TEST_F(PlayerRelayedPacketsTest, AnswersAreTakenOnlyForTheirRequest)
{
    const auto card = [](const std::string& id) {
        return Bytes().u8(113).u8(0).u8(BYTE(id.size())).raw(id).u8(1).u32(0).u8(2).text("2030-1-1", 20).b;
    };
    const auto push = [](const std::string& id, DWORD amount) {
        return Bytes().u8(115).u8(0).u8(BYTE(id.size())).raw(id).u8(0).u32(amount).u8(0).b;
    };
    const std::string merge = Bytes().u8(116).u8(0).u32(0).u32(2).raw("md");
    using Step = std::function<void(Player&)>;
    const Step none = [](Player&) {};
    const Step askCard = [](Player& p) { PlayerRecharge::SendQueryNewGuyCardState(p, "C-01"); };
    const Step askOrders = [](Player& p) { PlayerRecharge::SendDBQueryRecharge(p); };
    // The registration is the other request that a merge answer may follow, besides the sending of
    // the data.
    const Step sendMerge = [](Player& p) { PlayerMergeTransfer::SendMergeRegisterPlayer(p, 0, 0, 0, 0, 0); };
    struct Case
    {
        const char* Name;
        std::vector<Step> Before;
        std::vector<std::string> Answers;
        // The scripts queued, in order.
        std::vector<std::string> Scripts;
        // A part of each error line, in order.
        std::vector<std::string> Errors;
    };
    // A card query is used up by its answer, so the same answer again finds none. An order query
    // stays open for several orders, and each ID is taken once: O-1 is refused again even with O-2
    // in between, so comparing with the last order alone would not be enough. An order equal to
    // the last one applied is refused too, though it never came in this query.
    const std::vector<Case> cases = {
        {"card: nobody asked", {none}, {card("C-01")}, {}, {"Card answer for PlayerID = 42, CardID = C-01: no query"}},
        {"card: another card", {askCard}, {card("C-02")}, {}, {"CardID = C-02: no query asked for it"}},
        {"card: the answer twice", {askCard}, {card("C-01"), card("C-01")},
         {"OnDataServer_QueryNewGuyCardState"}, {"CardID = C-01: no query asked for it"}},
        {"order: nobody asked", {none}, {push("O-1", 5)}, {}, {"OrderID = O-1: no query was sent"}},
        {"order: two orders, each once", {askOrders}, {push("O-1", 5), push("O-2", 6), push("O-1", 5)},
         {"OnDB_PushRecharge", "OnDB_PushRecharge"}, {"OrderID = O-1: the order came before"}},
        {"order: the last order applied", {askOrders, [](Player& p) { PlayerRecharge::SetLastOrderId(p, "O-9"); }},
         {push("O-9", 5)}, {}, {"OrderID = O-9: the order came before"}},
        {"merge: nobody asked", {none}, {merge}, {}, {"Merge data for PlayerID = 42: no merge request was sent"}},
        {"merge: after the registration", {sendMerge}, {merge}, {"OnDM_MergePlayerData"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Cases must not inherit a query or order from one another. The last order ID lies in the
        // player data, outside the replies, and is therefore blanked separately.
        m_Player->GetServerReplies() = PlayerServerReplies{};
        SetFixedText(m_Player->GetPlayerData().LastOrderId, 40, "");
        for (const Step& step : c.Before)
            step(*m_Player);
        // Cleared after the requests, so that only lines and scripts caused by the answers are
        // compared.
        m_Log.Clear();
        Messages();
        for (const std::string& answer : c.Answers)
            Recv(2, answer);
        std::vector<std::string> scripts;
        // Only the names count here; the index and tick are the same for every case and are
        // checked in the tests above.
        for (const auto& [name, index, tick] : Messages())
            scripts.push_back(name);
        EXPECT_EQ(scripts, c.Scripts);
        const std::vector<std::string> errors = m_Log.Texts(lsError);
        // An assertion, not an expectation, because the loop below indexes both lists by the same
        // number. When it fails the test ends here, and the remaining cases are not run.
        ASSERT_EQ(errors.size(), c.Errors.size()) << (errors.empty() ? "" : errors.front());
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.Errors[i]), std::string::npos) << errors[i];
    }
}
