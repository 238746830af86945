// A player's recharge and card requests to the database side, its VIP
// levels, and its records for the merge server: each record against bytes
// written out here, with the destination it leaves on.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OnlinePlayer.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/Player/PlayerVIP.h"
#include "GameLogic/GameWorld/Player/tagLPPlayerData.h"
#include "GameLogic/GameWorld/Player/tagLPRegisterPlayer.h"
#include "GameLogic/GameWorld/PlayerState/PlayerClientNotices.h"
#include "foundation/Base64.h"
#include "foundation/DateTime.h"
#include "foundation/ILogger.h"
#include "foundation/RecordDump.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Shorter than its field of 65 bytes, so the records below show the padding as well.
const std::string kAcc = "acc-7";

class PlayerRechargeTest : public OnlinePlayerTest
{
protected:
    // The base class goes first, because the account is written into the player's data right after
    // it.
    void SetUp() override
    {
        OnlinePlayerTest::SetUp();
        tagDBPlayer& data = m_Player->GetPlayerData();
        SetFixedText(data.AccID, sizeof data.AccID, kAcc);
    }
    // (destination, bytes) of everything sent since the last call.
    std::vector<std::pair<int, std::string>> Taken()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const SightRecorder::Packet& p : m_Sent.Packets)
        {
            EXPECT_EQ(p.Option, 0);
            out.emplace_back(p.Destination, p.Bytes);
        }
        // Emptied on every call, so a later check does not see earlier sends again.
        m_Sent.Packets.clear();
        return out;
    }
    // For tests that expect exactly one packet. EXPECT_EQ does not stop the test, so an empty list
    // gives an empty pair instead of reading its first element.
    std::pair<int, std::string> One()
    {
        auto all = Taken();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? std::pair<int, std::string>{} : all.front();
    }
};
} // namespace

TEST_F(PlayerRechargeTest, EveryRequestIsWrittenFieldByField)
{
    const std::string longText(300, 'x');
    struct Case
    {
        const char* Name;
        // std::function and not a plain pointer, since some of the cases capture a local text.
        std::function<void(Player&)> Send;
        int Destination;
        std::string Bytes;
    };
    // Two ways of writing an ID meet here. The order to finish and the card carry a length byte
    // and may have up to 255 bytes; the order of a cash result sits in a field of 40, padded from
    // 12 bytes or cut from 50. The merge data are handed in as Base64 and leave decoded, 10 bytes
    // with their length before them.
    const std::vector<Case> cases = {
        {"recharge query", [](Player& p) { PlayerRecharge::SendDBQueryRecharge(p); }, 2,
         Bytes().u8(42).u8(125).text(kAcc, 65)},
        {"finish", [](Player& p) { PlayerRecharge::SendDBFinishRecharge(p, "O-77"); }, 2,
         Bytes().u8(42).u8(126).u8(4).raw("O-77")},
        {"finish, 255 bytes", [&](Player& p) { PlayerRecharge::SendDBFinishRecharge(p, longText.substr(0, 255)); }, 2,
         Bytes().u8(42).u8(126).u8(255).raw(std::string(255, 'x'))},
        {"cash result, 12-byte order", [](Player& p) { PlayerRecharge::SendCashResultAnswer(p, "ORD-00000012", 7); },
         2, Bytes().u8(114).text(kAcc, 65).text("ORD-00000012", 40).u32(7)},
        {"cash result, 50-byte order",
         [](Player& p) { PlayerRecharge::SendCashResultAnswer(p, std::string(50, 'o'), 0xFFFFFFFF); }, 2,
         Bytes().u8(114).text(kAcc, 65).raw(std::string(40, 'o')).u32(0xFFFFFFFF)},
        {"card query", [](Player& p) { PlayerRecharge::SendQueryNewGuyCardState(p, "C-01"); }, 2,
         Bytes().u8(42).u8(111).u8(4).raw("C-01")},
        {"card update, 25-byte valid time",
         [](Player& p) {
             // The user data keep their inner zero, since they go by a length of 3. The valid time
             // has 25 characters, and its field of 20 takes the first 19 and a zero, which drops
             // the time zone.
             PlayerRecharge::SendUpdateNewGuyCardState(p, "C-01", true, std::string("u\0v", 3), 9,
                                                       "2026-12-15 10:00:00+01:00");
         },
         2,
         Bytes().u8(42).u8(112).u8(4).raw("C-01").u8(1).u32(3).raw(std::string("u\0v", 3)).u8(9)
             .text("2026-12-15 10:00:00", 20)},
        {"card update, not used", [](Player& p) { PlayerRecharge::SendUpdateNewGuyCardState(p, "", false, "", 0, ""); },
         2, Bytes().u8(42).u8(112).u8(0).u8(0).u32(0).u8(0).text("", 20)},
        {"merge data of 10 bytes",
         [](Player& p) { PlayerMergeTransfer::SendMergePlayerData(p, Base64EncodeStr("0123456789")); }, 14,
         Bytes().u8(129).u32(kPlayerID).u32(10).raw("0123456789")},
        {"new account", [](Player& p) { PlayerMergeTransfer::SendMergeQueryNewAccount(p); }, 14,
         Bytes().u8(120).text(kAcc, 65)},
        {"phone VIP time", [](Player& p) { PlayerClientNotices(p).Sync_PhoneVIPRemainTime(-5); }, 1,
         Bytes().u8(0x08).u8(0x31).i32(-5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Send(*m_Player);
        EXPECT_EQ(One(), std::make_pair(c.Destination, c.Bytes));
    }
}

// An ID longer than its length byte can say would go out naming another order
// or card: it is refused with a line, nothing goes out and no answer is awaited.
TEST_F(PlayerRechargeTest, AnIDLongerThanItsLengthByteIsRefused)
{
    // One more than a length byte can say. Cut to a byte, 256 would read as 0; the 255 bytes of
    // the test before still go out.
    const std::string longID(256, 'x');
    struct Case
    {
        const char* Name;
        std::function<void(Player&)> Send;
        const char* Line;
    };
    const Case cases[] = {
        {"finish", [&](Player& p) { PlayerRecharge::SendDBFinishRecharge(p, longID); }, "Recharge finish"},
        {"card query", [&](Player& p) { PlayerRecharge::SendQueryNewGuyCardState(p, longID); }, "Card query"},
        {"card update", [&](Player& p) { PlayerRecharge::SendUpdateNewGuyCardState(p, longID, true, "", 0, ""); },
         "Card update"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        c.Send(*m_Player);
        EXPECT_TRUE(Taken().empty());
        // Exactly one line is expected, and it names the player and the length but does not repeat
        // the ID.
        EXPECT_EQ(log.Lines(c.Line), (std::vector<std::string>{
                                         std::string(c.Line) + " for PlayerID = " + std::to_string(kPlayerID) +
                                         ": the ID of 256 bytes is longer than its length byte can say, not sent"}));
    }
    // Two card requests were refused above. Had the query marked itself as asked before it was
    // refused, an answer for this ID would be accepted.
    EXPECT_FALSE(PlayerRecharge::AcceptNewGuyCardState(*m_Player, longID)) << "no card query is waiting";
}

TEST_F(PlayerRechargeTest, AFullAccountFieldGoesToTheMergeServerWithItsLastByteZero)
{
    tagDBPlayer& data = m_Player->GetPlayerData();
    // No zero is left in the field, so whoever reads the account has to stop at the size of the
    // field.
    std::memset(data.AccID, 'a', sizeof data.AccID);
    // The two records treat the same full field differently: the database gets its 65 bytes as
    // they are, the merge server gets 64 and a zero.
    PlayerRecharge::SendDBQueryRecharge(*m_Player);
    PlayerMergeTransfer::SendMergeQueryNewAccount(*m_Player);
    EXPECT_EQ(Taken(), (std::vector<std::pair<int, std::string>>{
                           {2, Bytes().u8(42).u8(125).raw(std::string(65, 'a'))},
                           {14, Bytes().u8(120).raw(std::string(64, 'a')).u8(0)}}));
}

TEST_F(PlayerRechargeTest, TheRegistrationCarriesTheSaveBodyAndThePlace)
{
    // Taken before the send and compared whole, so the record must carry the same bytes that a
    // save would.
    const std::string body = m_Player->GetPackData();
    ASSERT_GE(body.size(), size_t(tagDBPlayer::Length));
    // Values 4 and 5 keep their low 16 bits.
    PlayerMergeTransfer::SendMergeRegisterPlayer(*m_Player, 1, 2, 3, 70000, 5);
    // 70000 - 65536 = 4464. The cast turns the builder into a std::string, so that make_pair gives
    // the type that One() returns.
    EXPECT_EQ(One(), std::make_pair(14, static_cast<const std::string&>(
                                            Bytes().u8(119).u32(DWORD(body.size())).raw(body).u32(1).u32(2).u32(3)
                                                .u16(4464).u16(5))));
    PlayerMergeTransfer::SendMergeRegisterPlayer(*m_Player, 0, 0, 0, 0, 0);
    const auto plain = One();
    // 21 bytes go around the body: 1 for the command, 4 for the length, and a place of three
    // values of 4 bytes and two of 2.
    EXPECT_EQ(plain.second.size(), body.size() + 21);
    EXPECT_EQ(plain.second.substr(plain.second.size() - 16), std::string(16, '\0'));
}

TEST_F(PlayerRechargeTest, TheRegistrationAfterAChangeSendsANewNameAndPlaceButKeepsThePlayers)
{
    tagDBPlayer& data = m_Player->GetPlayerData();
    SetFixedText(data.PlayerName, sizeof data.PlayerName, "Old");
    data.PosX = 10;
    data.PosY = 11;
    // The player's data are packed before and after the send. The new name and place must
    // therefore go into a copy, which is read back from the record below.
    const std::string before = m_Player->GetPlayerDataBuffer();
    PlayerMergeTransfer::SendMergeRegisterPlayerAfterChange(*m_Player, "New", 101, 102, 103, 20, 21);
    const auto [destination, bytes] = One();
    EXPECT_EQ(destination, 14);
    EXPECT_EQ(m_Player->GetPlayerDataBuffer(), before) << "the player's own record is not changed";
    tagDBPlayer sent;
    // Skips the command byte and the four length bytes to reach the body. The 16 bytes of the
    // place are still behind it. ReadData gives 0 when it fails.
    ASSERT_NE(sent.ReadData(reinterpret_cast<const BYTE*>(bytes.data()) + 5, 0, int(bytes.size()) - 5), 0);
    EXPECT_EQ(GetFixedText(sent.PlayerName), "New");
    // The first value fills the three real map fields, 101. The second goes to the map and the
    // data map it came from, 102, and the third to the two copy map fields, 103. A field left out
    // would still show the player's old value.
    EXPECT_EQ(std::vector<DWORD>({sent.RealMapID, sent.FromMapID, DWORD(sent.RebornMapID), sent.MapID,
                                  sent.FromDataMapID, sent.CopyMapID, sent.FromCopyMapID}),
              std::vector<DWORD>({101, 101, 101, 102, 102, 103, 103}));
    // The position is likewise written three times, as the present one, the one come from and the
    // one for rebirth, in place of the 10 and 11 set above.
    EXPECT_EQ(std::vector<WORD>({sent.PosX, sent.FromPosX, sent.RebornPosX, sent.PosY, sent.FromPosY, sent.RebornPosY}),
              std::vector<WORD>({20, 20, 20, 21, 21, 21}));
    // The place after the body must agree with the one written into it.
    EXPECT_EQ(bytes.substr(bytes.size() - 16), Bytes().u32(101).u32(102).u32(103).u16(20).u16(21).b);
}

TEST_F(PlayerRechargeTest, TheSaveBodyIsMaskedInEveryDumpOfTheMergeRecords)
{
    tagDBPlayer& data = m_Player->GetPlayerData();
    SetFixedText(data.WarehousePsw, sizeof data.WarehousePsw, "pw1234");
    // Dumps write each byte as two hex digits and a space, so the text has to be searched for in
    // this form.
    const std::string secret = "70 77 31 32 33 34"; // "pw1234" in hex
    LogCapture log;
    PlayerMergeTransfer::SendMergeRegisterPlayer(*m_Player, 1, 2, 3, 4, 5);
    const auto [destination, registration] = One();
    // Shows that the password really is in the record. Otherwise its absence from the dumps would
    // prove nothing.
    ASSERT_NE(registration.find("pw1234"), std::string::npos) << "the body goes out whole";
    PlayerMergeTransfer::SendMergePlayerData(*m_Player, Base64EncodeStr("pw1234"));
    const std::string data2 = One().second;
    struct Case
    {
        const char* Name;
        std::string Dump;
    };
    // The record cut to 400 bytes ends inside the body, and the mask has to hold there too. If no
    // info line was logged, the last case gets an empty text and fails the search for "**".
    const Case cases[] = {
        {"registration", RecordHexStr(tagLPRegisterPlayer::Layout(), registration.data(), int(registration.size()))},
        {"registration cut short", RecordHexStr(tagLPRegisterPlayer::Layout(), registration.data(), 400)},
        {"player data", RecordHexStr(tagLPPlayerData::Layout(), data2.data(), int(data2.size()))},
        {"the log line of the registration", log.Texts(lsInfo).empty() ? std::string() : log.Texts(lsInfo).back()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Both checks are needed: the stars show that something was masked, and the second search
        // shows that the password is not readable elsewhere in the dump.
        EXPECT_NE(c.Dump.find("**"), std::string::npos) << c.Dump.substr(0, 80);
        EXPECT_EQ(c.Dump.find(secret), std::string::npos);
    }
    // The head and the values stay readable.
    EXPECT_EQ(cases[0].Dump.substr(0, 3), "77 ");
}

TEST_F(PlayerRechargeTest, TheLastOrderIdKeepsFortyBytesAndNullChangesNothing)
{
    const std::string order45 = std::string(40, 'k') + "-tail";
    PlayerRecharge::SetLastOrderId(*m_Player, order45.c_str());
    EXPECT_EQ(PlayerRecharge::GetLastOrderId(*m_Player), std::string(40, 'k'));
    LogCapture log;
    // Null is logged, and the order stored before stays.
    PlayerRecharge::SetLastOrderId(*m_Player, nullptr);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"LastOrderId == NULL"});
    EXPECT_EQ(PlayerRecharge::GetLastOrderId(*m_Player), std::string(40, 'k'));
    // A shorter ID replaces the longer one completely; nothing of the 40 characters shows behind
    // it.
    PlayerRecharge::SetLastOrderId(*m_Player, "O-1");
    EXPECT_EQ(PlayerRecharge::GetLastOrderId(*m_Player), "O-1");
}

TEST_F(PlayerRechargeTest, TheCardQueryStateGoesFromAskedToAnswered)
{
    // The state is 0 before any query, 1 while an answer is awaited and 2 once it has arrived.
    EXPECT_EQ(m_Player->GetServerReplies().QueryNewGuyCardState, 0);
    PlayerRecharge::SendQueryNewGuyCardState(*m_Player, "C-01");
    EXPECT_EQ(m_Player->GetServerReplies().QueryNewGuyCardState, 1);
    PlayerRecharge::SendUpdateNewGuyCardState(*m_Player, "C-01", true, "", 1, "");
    EXPECT_EQ(m_Player->GetServerReplies().QueryNewGuyCardState, 1) << "an update leaves the state";
    // The order in which an answer is taken: first it is checked against the card asked for, then
    // its values are stored, and then its arrival moves the state to 2.
    EXPECT_TRUE(PlayerRecharge::AcceptNewGuyCardState(*m_Player, "C-01"));
    PlayerRecharge::SetNewGuyCardState(*m_Player, "C-01", 1, "ud", 3, "vt");
    PlayerRecharge::OnNewGuyCardStateArrived(*m_Player, 0);
    EXPECT_EQ(m_Player->GetServerReplies().QueryNewGuyCardState, 2);
    EXPECT_EQ(m_Player->GetServerReplies().NewGuyCardUserData, "ud");
    // Asking for another card goes back from 2 to 1 and changes which card is awaited, so a late
    // answer for "C-01" no longer matches.
    PlayerRecharge::SendQueryNewGuyCardState(*m_Player, "C-02");
    EXPECT_EQ(m_Player->GetServerReplies().QueryNewGuyCardState, 1) << "a new query asks again";
    EXPECT_FALSE(PlayerRecharge::AcceptNewGuyCardState(*m_Player, "C-01")) << "the old card's answer is no answer";
}

TEST_F(PlayerRechargeTest, TheVIPLevelIsCutToABytePlayerAndGameServerAreTold)
{
    // 300 - 256 = 44. Both records carry the level already cut, the client's before the
    // GameServer's, and the 113 in them takes two bytes in the first and one in the second.
    PlayerVIP::SetVIPLv(*m_Player, 300);
    EXPECT_EQ(PlayerVIP::GetVIPLv(*m_Player), 44);
    EXPECT_EQ(Taken(), (std::vector<std::pair<int, std::string>>{
                           {1, Bytes().u8(4).u8(0x18).u32(kPlayerID).u8(1).u16(113).u32(44).u32(0)},
                           {6, Bytes().u8(1).u8(2).u8(113).u32(44).u32(0)}}));
    // 257 - 256 = 1, cut in the same way, but with no packet to anyone.
    PlayerVIP::SetVIPLvForPhone(*m_Player, 257);
    EXPECT_EQ(PlayerVIP::GetVIPLvForPhone(*m_Player), 1);
    EXPECT_TRUE(Taken().empty()) << "the phone level is not shown";
}

TEST_F(PlayerRechargeTest, ThePhoneVIPPeriodIsKeptAsTexts)
{
    // The time is counted in days, so .25 is six in the morning. The period is given in minutes,
    // and 1440 of them move the end by exactly one day. The texts have no leading zeros.
    SetDateTimeSource([] { return 45000.25; }); // 2023-03-15 06:00
    PlayerVIP::SetPhoneVIPStartTime(*m_Player);
    PlayerVIP::SetPhoneVIPLastTime(*m_Player, 1440);
    EXPECT_EQ(PlayerVIP::GetPhoneVIPStartTime(*m_Player), "2023-3-15 6:0:0");
    EXPECT_EQ(PlayerVIP::GetPhoneVIPEndTime(*m_Player), "2023-3-16 6:0:0");
    // A later start leaves the start text read before as it was.
    SetDateTimeSource([] { return 45001.5; });
    PlayerVIP::SetPhoneVIPStartTime(*m_Player);
    EXPECT_EQ(PlayerVIP::GetPhoneVIPStartTime(*m_Player), "2023-3-15 6:0:0");
    // The end is counted from the later time, noon on the 16th, plus 90 minutes, although the
    // start text still names the 15th.
    PlayerVIP::SetPhoneVIPLastTime(*m_Player, 90);
    EXPECT_EQ(PlayerVIP::GetPhoneVIPEndTime(*m_Player), "2023-3-16 13:30:0");
    // The source is not part of the fixture, so the fixed clock is taken off again before other
    // tests run.
    SetDateTimeSource(nullptr);
}

TEST_F(PlayerRechargeTest, TheMergeDataComeBackAsBase64)
{
    // The length is given because of the zero in the middle. The three bytes 01 00 FF make exactly
    // four Base64 characters, without padding.
    PlayerMergeTransfer::SetMergePlayerData(*m_Player, std::string("\x01\0\xFF", 3));
    EXPECT_EQ(PlayerMergeTransfer::GetMergePlayerData(*m_Player), "AQD/");
    EXPECT_EQ(Base64DecodeStr(PlayerMergeTransfer::GetPackDataText(*m_Player)), m_Player->GetPackData());
}

// A player that is leaving takes no answer: each is logged and dropped, even
// one that its request awaits.
TEST_F(PlayerRechargeTest, APlayerThatIsLeavingTakesNoAnswer)
{
    // These four sends make the player wait for every kind of answer tried below, so a refusal
    // cannot come from an answer that nobody asked for.
    PlayerRecharge::SendDBQueryRecharge(*m_Player);
    PlayerRecharge::SendQueryNewGuyCardState(*m_Player, "C-01");
    PlayerMergeTransfer::SendMergeQueryNewAccount(*m_Player);
    PlayerMergeTransfer::SendMergePlayerData(*m_Player, "AQ==");
    struct Case
    {
        const char* Name;
        std::function<bool(Player&)> Accept;
    };
    const Case cases[] = {
        {"Recharge push", [](Player& p) { return PlayerRecharge::AcceptRechargePush(p, "O-1"); }},
        {"Card answer", [](Player& p) { return PlayerRecharge::AcceptNewGuyCardState(p, "C-01"); }},
        {"Merge data", [](Player& p) { return PlayerMergeTransfer::AcceptMergePlayerData(p); }},
        {"Merge answer", [](Player& p) { return PlayerMergeTransfer::AcceptMergeAnswer(p, 118); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The same answer is tried twice, and the flag is the one thing changed in between. The
        // loop sets it back to 0 at the start because the case before left it at 1.
        m_Player->GetConnection().SetIsLoginOff(0);
        EXPECT_TRUE(c.Accept(*m_Player)) << "awaited while the player is here";
        m_Player->GetConnection().SetIsLoginOff(1);
        LogCapture log;
        EXPECT_FALSE(c.Accept(*m_Player));
        // The line gives the reason, so a refusal on other grounds would not pass. The list has to
        // hold this one line and nothing else.
        EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{std::string(c.Name) + " for PlayerID = 42, PlayerIndex = " +
                                                              std::to_string(m_Player->GetIndex()) +
                                                              ": the player is gone, dropped"});
    }
    // The player counts as present again when the fixture takes it down.
    m_Player->GetConnection().SetIsLoginOff(0);
}
