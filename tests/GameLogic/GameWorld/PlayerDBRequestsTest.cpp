// A player's requests to the database side about its account and the records
// it hands over there, each written out here byte by byte, and the
// bookkeeping that lets only the answers it asked for through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/DBRequests/PlayerDBRequests.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "PlayerFeatureWorld.h"
#include "foundation/ServerDefine.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
constexpr int kID = 42;
const std::string kAcc = "acc00001";   // 8 bytes

class PlayerDBRequestsTest : public ::testing::Test
{
protected:
    // The player gets session 1 and ID 42. The account may take up 64 of the field's 65 bytes,
    // which leaves one for the terminator; a later test fills all 65 on purpose. Country 3 is what
    // the country report has to carry.
    void SetUp() override
    {
        m_Player = m_World.MakePlayer(1, kID);
        SetFixedText(m_Player->GetPlayerData().AccID, 65, kAcc, 64);
        m_Player->GetPlayerData().Country = 3;
    }
    PlayerDBRequests& Requests() { return m_Player->GetDBRequests(); }
    // What went to the other servers, in order.
    std::vector<std::string> ToOtherServers() const
    {
        // Packets with another destination are left out of the result, but their option is checked
        // all the same. A test that must rule out such packets has to look at m_World.Packets
        // itself.
        std::vector<std::string> out;
        for (const auto& p : m_World.Packets)
        {
            EXPECT_EQ(p.Option, 0);
            if (p.Destination == 2)
                out.push_back(p.Bytes);
        }
        return out;
    }
    // The form in which a value is shown to the player's own client: the player's ID, a two-byte
    // code, the value in 32 bits and a closing 32-bit zero. A negative value is passed as its
    // unsigned bits.
    static std::string Refresh(uint16_t code, uint32_t value)
    {
        return Bytes().u8(4).u8(0x18).u32(kID).u8(1).u16(code).u32(value).u32(0).b;
    }
    // The form for the game server has a one-byte code and no player ID in its bytes.
    static std::string GameServerRefresh(uint8_t code, uint32_t value)
    {
        return Bytes().u8(1).u8(2).u8(code).u32(value).u32(0).b;
    }

    PlayerFeatureWorld m_World;
    Player* m_Player = nullptr;
};
} // namespace

TEST_F(PlayerDBRequestsTest, EveryRequestByAccountAndItsBytes)
{
    // An account goes out as a length byte and its characters, with no terminator.
    const Bytes acc = Bytes().u8(8).raw(kAcc);
    struct Case
    {
        const char* What;
        std::function<void(PlayerDBRequests&)> Call;
        std::vector<std::string> Sent;
    };
    // The compensation count is one byte on the wire, so 300 goes out as 300 - 256 = 44 and 256 as
    // 0. An argument of 0 sends nothing at all, so the test for zero looks at the whole number and
    // not at the byte. The billboard request sends nothing either.
    const Case cases[] = {
        {"coins", [](PlayerDBRequests& r) { r.DataServer_GetCoinReq(); }, {Bytes().u8(21).raw(acc).b}},
        {"prize items", [](PlayerDBRequests& r) { r.DataServer_CheckPrizeItem(); }, {Bytes().u8(30).raw(acc).b}},
        {"compensation count", [](PlayerDBRequests& r) { r.DataServer_GetExpiationCount(); },
         {Bytes().u8(31).raw(acc).b}},
        {"pet compensations", [](PlayerDBRequests& r) { r.DataServer_GetPetExpiation(); },
         {Bytes().u8(111).raw(acc).b}},
        {"pet compensation count", [](PlayerDBRequests& r) { r.DataServer_GetPetExpiationCount(); },
         {Bytes().u8(112).raw(acc).b}},
        {"prize", [](PlayerDBRequests& r) { r.DataServer_GetPrize(); }, {Bytes().u8(24).raw(acc).b}},
        {"5 compensations", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(5); },
         {Bytes().u8(32).raw(acc).u8(5).b}},
        {"300 compensations: the low byte", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(300); },
         {Bytes().u8(32).raw(acc).u8(44).b}},
        {"256 compensations: the low byte", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(256); },
         {Bytes().u8(32).raw(acc).u8(0).b}},
        {"no compensation asked", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(0); }, {}},
        {"a negative coin change goes as it is", [](PlayerDBRequests& r) { r.DataServer_CoinChangeReq(-50); },
         {Bytes().u8(22).u32(kID).raw(acc).i32(-50).b}},
        {"billboard level", [](PlayerDBRequests& r) { r.DataServer_GetBillboardLV(); }, {}},
        {"country", [](PlayerDBRequests& r) { r.ReportCountry(); }, {Bytes().u8(25).u32(3).b}},
    };
    for (const Case& c : cases)
    {
        m_World.Packets.clear();
        // The prize request sets this flag and is held back while it stands, so it is cleared
        // before each case to keep the cases independent of their order.
        m_Player->GetServerReplies().PrizeRequestPending = 0;
        c.Call(Requests());
        EXPECT_EQ(ToOtherServers(), c.Sent) << c.What;
        // ToOtherServers leaves out packets for other destinations, so the total is compared as
        // well; one more packet to the client would make it differ.
        EXPECT_EQ(m_World.Packets.size(), c.Sent.size()) << c.What << ": nothing to the client";
    }
    // The billboard request above sent nothing, and the level still reads 0.
    EXPECT_EQ(Requests().GetBillboardLV(), 0);

    // An empty account: the type and a zero length.
    SetFixedText(m_Player->GetPlayerData().AccID, 65, "", 64);
    m_World.Packets.clear();
    Requests().DataServer_GetCoinReq();
    EXPECT_EQ(ToOtherServers(), std::vector<std::string>{Bytes().u8(21).u8(0).b});
}

TEST_F(PlayerDBRequestsTest, TheCoinChangeIsLoggedBeforeItGoes)
{
    LogCapture log;
    // The player's session (1) and ID head the line.
    Requests().DataServer_CoinChangeReq(-50);
    // The line carries the change as it was asked for, sign included, with tabs between session,
    // ID and text.
    EXPECT_EQ(log.Count("0x1\t42\tPlayer::DataServer_CoinChangeReq, accid = acc00001, coinCount = -50"), 1);
    EXPECT_EQ(Requests().GetCoin(), 0) << "the balance waits for the answer";
}

TEST_F(PlayerDBRequestsTest, OnePrizeRequestAtATime)
{
    Requests().DataServer_GetPrize();
    Requests().DataServer_GetPrize();
    // The second request is dropped while the first is under way, so one packet is out and the
    // flag stands at 1.
    EXPECT_EQ(ToOtherServers().size(), 1u);
    EXPECT_EQ(m_Player->GetServerReplies().PrizeRequestPending, 1);
    m_Player->GetServerReplies().PrizeRequestPending = 0;   // as the prize answer leaves it
    Requests().DataServer_GetPrize();
    EXPECT_EQ(ToOtherServers().size(), 2u);
    // The third request has just set the flag again, so the check below shows that clearing the
    // player resets it.
    m_Player->Clear();
    EXPECT_EQ(m_Player->GetServerReplies().PrizeRequestPending, 0) << "a cleared player has none under way";
}

TEST_F(PlayerDBRequestsTest, TheCoinBalanceIsShownToThePlayerAlone)
{
    Requests().SetCoin(1200);
    EXPECT_EQ(Requests().GetCoin(), 1200);
    // An entry lists the receiver, the bytes, the option and the destination. The whole list is
    // compared, so a second packet to anyone would fail the test.
    const std::vector<PlayerFeatureWorld::Sent> expected = {{kID, Refresh(87, 1200), 0, 1}};
    EXPECT_EQ(m_World.Packets, expected);
}

TEST_F(PlayerDBRequestsTest, TheCoinPointTotalsAreShownThenToldInOrder)
{
    // The second total is 0 and is still sent: a zero is a value to show and no reason to skip the
    // packet.
    Requests().SetChangeCoinPointTotal(5, 0);
    EXPECT_EQ(Requests().GetChangeCoinPointTotal(), 5);
    EXPECT_EQ(Requests().GetPrizeCoinPointTotal(), 0u);
    // Both totals go to the client, destination 1, before either goes to destination 6. The value
    // under code 112 comes first in both pairs.
    const std::vector<PlayerFeatureWorld::Sent> expected = {
        {kID, Refresh(112, 5), 0, 1},
        {kID, Refresh(120, 0), 0, 1},
        {kID, GameServerRefresh(112, 5), 0, 6},
        {kID, GameServerRefresh(120, 0), 0, 6},
    };
    EXPECT_EQ(m_World.Packets, expected);

    m_World.Packets.clear();
    // The first total is signed and the second unsigned: the same 32 bits read back as -1 from one
    // and as 0xFFFFFFFF from the other.
    Requests().SetChangeCoinPointTotal(-1, 0xFFFFFFFF);
    EXPECT_EQ(Requests().GetChangeCoinPointTotal(), -1);
    EXPECT_EQ(Requests().GetPrizeCoinPointTotal(), 0xFFFFFFFFu);

    // An empty pool slot stores and sends nothing.
    m_Player->Clear();
    // The packets are emptied after the clear, so anything the clear itself sends is not blamed on
    // the call below.
    m_World.Packets.clear();
    Requests().SetChangeCoinPointTotal(9, 9);
    EXPECT_TRUE(m_World.Packets.empty());
    // A 0 shows two things at once: the clear removed the earlier -1, and the 9 was not stored.
    EXPECT_EQ(Requests().GetChangeCoinPointTotal(), 0);
}

TEST_F(PlayerDBRequestsTest, TheRecordsHandedOverInTheirTypedStrings)
{
    // The gold record ends with these two amounts, 500 and 70. They are not among the arguments of
    // the call; it reads them from the player.
    m_Player->GetPlayerData().Gold = 500;
    m_Player->GetStateAccess().SetGoldPaper(70);
    const Bytes acc = Bytes().u8(8).raw(kAcc);
    struct Case
    {
        const char* What;
        std::function<void(Player&)> Call;
        BYTE Type;
        std::string Inner;
    };
    // The inner strings differ in how they hold text. The letter, the card and the gold record put
    // a length byte before each text, and an empty text is a lone 0. The coin log has a fixed
    // 65-byte account field instead, so its size does not depend on the account.
    const Case cases[] = {
        {"a letter of two empty texts", [](Player& p) { p.GetDBRequests().Interface_SendGMLetter("", ""); }, 29,
         Bytes().u8(1).u8(19).raw(acc).u8(0).u8(0).b},
        {"a letter", [](Player& p) { p.GetDBRequests().Interface_SendGMLetter("help", "stuck"); }, 29,
         Bytes().u8(1).u8(19).raw(acc).u8(4).raw("help").u8(5).raw("stuck").b},
        {"a card keeps the low byte of its value",
         [](Player& p) { p.GetStateAccess().Interface_SaveCard(static_cast<BYTE>(300), "a", "bc"); }, 26,
         Bytes().u8(1).u8(5).u8(44).raw(acc).u8(1).raw("a").u8(2).raw("bc").b},
        {"a gold record takes the gold held now",
         [](Player& p) { p.GetStateAccess().Interface_GoldRec(1, -2, "why", 3, 4); }, 27,
         Bytes().u8(1).u8(8).raw(acc).u32(1).i32(-2).u8(3).raw("why").u32(3).u32(4).u32(500).u32(70).b},
        {"a coin log", [](Player& p) { p.GetDBRequests().Rec_ChangeCoinLog(1, 2, 3, 0xFFFFFFFF); }, 34,
         Bytes().u32(0).text(kAcc, 65).u32(kID).i32(1).f64(kFeatureNow).i32(2).i32(3).u32(0xFFFFFFFF).u32(0).b},
    };
    for (const Case& c : cases)
    {
        m_World.Packets.clear();
        c.Call(*m_Player);
        // The wrapping is 3 bytes, a type and a 16-bit length, and the length counts the inner
        // string alone.
        const std::string wrapped = Bytes().u8(c.Type).u16(WORD(c.Inner.size())).raw(c.Inner).b;
        EXPECT_EQ(ToOtherServers(), std::vector<std::string>{wrapped}) << c.What;
    }

    // A 65-byte account fills the log's field, without a terminator; the log
    // is 101 bytes whatever the account.
    const std::string long_acc(65, 'L');
    // The limit is 65 here instead of 64, so the text takes the byte otherwise left for the
    // terminator.
    SetFixedText(m_Player->GetPlayerData().AccID, 65, long_acc, 65);
    m_World.Packets.clear();
    Requests().Rec_ChangeCoinLog(1, 2, 3, 0);
    const std::vector<std::string> sent = ToOtherServers();
    ASSERT_EQ(sent.size(), 1u);
    // 101 bytes of log and 3 of wrapping make 104. The log is 4 + 65 + 4 + 4 + 8 + 4 + 4 + 4 + 4
    // bytes.
    ASSERT_EQ(sent[0].size(), 104u);
    // The account starts at 7, after the 3 bytes of wrapping and the log's leading 32-bit zero. A
    // full field must not spill over, so the zeros in front at 3 and at the end at 100 are checked
    // as well.
    EXPECT_EQ(sent[0].substr(7, 65), long_acc);
    EXPECT_EQ(sent[0].substr(3, 4), std::string(4, '\0'));
    EXPECT_EQ(sent[0].substr(100, 4), std::string(4, '\0'));
}

// Which answers get through: only those a request waits for, each once; a
// compensation once per index; and none of what the last player of the pooled
// object asked for.
TEST_F(PlayerDBRequestsTest, AnswersAreTakenOnlyAsAskedFor)
{
    struct Case
    {
        const char* What;
        std::function<void(PlayerDBRequests&)> Ask;
        // The answers are fed in this order, and Taken holds the verdict for the answer at the
        // same index, so the two lists must have the same length.
        std::vector<BYTE> Answers;
        std::vector<bool> Taken;
    };
    // Requests are counted and not just flagged: two coin requests let two answers through and the
    // third is dropped. A coin change waits for the same answer as a coin query. A request for 0
    // compensations leaves nothing to wait for, and a mail list is taken with no request at all.
    const Case cases[] = {
        {"coins not asked", [](PlayerDBRequests&) {}, {gmCoin}, {false}},
        {"coins asked once, answered twice", [](PlayerDBRequests& r) { r.DataServer_GetCoinReq(); },
         {gmCoin, gmCoin}, {true, false}},
        {"a coin change is answered by the balance", [](PlayerDBRequests& r) { r.DataServer_CoinChangeReq(5); },
         {gmCoin}, {true}},
        {"asked twice, answered twice",
         [](PlayerDBRequests& r) {
             r.DataServer_GetCoinReq();
             r.DataServer_GetCoinReq();
         },
         {gmCoin, gmCoin, gmCoin}, {true, true, false}},
        {"a prize not asked", [](PlayerDBRequests&) {}, {gmAccIDSendPrize}, {false}},
        {"a prize asked", [](PlayerDBRequests& r) { r.DataServer_GetPrize(); }, {gmAccIDSendPrize}, {true}},
        {"compensations answer only their own request", [](PlayerDBRequests& r) { r.DataServer_GetExpiationCount(); },
         {gmGetExpiation, gmGetExpiationCount}, {false, true}},
        {"compensations asked", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(3); }, {gmGetExpiation},
         {true}},
        {"no compensation asked for 0", [](PlayerDBRequests& r) { r.DataServer_GetExpiation(0); },
         {gmGetExpiation}, {false}},
        {"pet compensations", [](PlayerDBRequests& r) { r.DataServer_GetPetExpiation(); },
         {gmGetPetExpiation, gmGetPetExpiationCount}, {true, false}},
        {"prize items", [](PlayerDBRequests& r) { r.DataServer_CheckPrizeItem(); },
         {gmCheckItemPrizeResult, gmCheckItemPrizeResult}, {true, false}},
        {"mail answers are not these requests'", [](PlayerDBRequests&) {}, {gmMailList}, {true}},
    };
    for (const Case& c : cases)
    {
        // Clearing drops what earlier cases still had open, and the player then gets its ID back
        // before it asks.
        m_Player->Clear();
        m_Player->SetID(kID);
        c.Ask(Requests());
        // The capture begins after the request, so the lines counted below come from the answers.
        LogCapture log;
        for (size_t i = 0; i < c.Answers.size(); ++i)
        {
            EXPECT_EQ(Requests().AcceptAnswer(c.Answers[i]), c.Taken[i]) << c.What << " #" << i;
            // The prize answer clears its flag, as the shell does.
            if (c.Answers[i] == gmAccIDSendPrize)
                m_Player->GetServerReplies().PrizeRequestPending = 0;
        }
        // Each refused answer must log one line, so the expected number of lines is the number of
        // false entries in Taken.
        int dropped = 0;
        for (bool taken : c.Taken)
            dropped += taken ? 0 : 1;
        EXPECT_EQ(log.Count("came without a request: dropped"), dropped) << c.What;
    }

    // What the last player of the object asked for is not the next one's.
    Requests().DataServer_GetCoinReq();
    // Two requests of different kinds are left open when the object is cleared, so the checks
    // below cover more than one kind of answer.
    Requests().DataServer_GetExpiation(1);
    m_Player->Clear();
    m_Player->SetID(kID + 1);
    EXPECT_FALSE(Requests().AcceptAnswer(gmCoin));
    EXPECT_FALSE(Requests().AcceptAnswer(gmGetExpiation));
}

TEST_F(PlayerDBRequestsTest, ACompensationIsDeliveredOnce)
{
    struct Case
    {
        DWORD Index;
        bool Pet;
        bool Taken;
    };
    // Items and pets are kept apart: index 7 is taken once as an item and once as a pet, and the
    // repeat of either is refused. Index 8 shows that a new item index still passes after 7.
    const Case cases[] = {{7, false, true}, {8, false, true}, {7, false, false}, {7, true, true}, {7, true, false}};
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Requests().AcceptCompensation(c.Index, c.Pet), c.Taken) << c.Index << " " << c.Pet;
    // One item and one pet were refused, so each kind has exactly one line, and the line says
    // which kind it was.
    EXPECT_EQ(log.Count("PlayerDBRequests::AcceptCompensation item compensation 7 for AccID = acc00001 came again"),
              1);
    EXPECT_EQ(log.Count("PlayerDBRequests::AcceptCompensation pet compensation 7 for AccID = acc00001 came again"), 1);
    // Item 7 was taken and then refused above, so taking it again after the clear shows that the
    // remembered indexes are gone.
    m_Player->Clear();
    EXPECT_TRUE(Requests().AcceptCompensation(7, false)) << "the next player of the object starts anew";
}
