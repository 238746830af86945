// The merge server's answers for a player: each handed to the GameServer
// packet dispatch as the group-9 packet that says the same, its password
// masked in every log line that quotes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/Controlers/MergeLogicPack.h"
#include "RoutingWorld.h"
#include "GameLogic/GameWorld/Player/PlayerMergeTransfer.h"
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "GameLogic/GameServerPack/tagGMMergeQueryNewAccountResult.h"
#include "GameLogic/GameServerPack/tagGMMergeRegisterPlayerResult.h"
#include "foundation/ILogger.h"
#include "foundation/MMORPGPacket.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The string serves as a byte buffer and may hold zero bytes, so its size is passed along instead
// of relying on an end mark.
std::string Translate(const std::string& bytes)
{
    return MergeLogicPack::Translate(reinterpret_cast<const BYTE*>(bytes.data()), int32_t(bytes.size()));
}

TEST(MergeLogicPack, EachAnswerBecomesItsGroupNinePacketAsFarAsItReads)
{
    struct Case
    {
        const char* what;
        Bytes answer;
        Bytes translated;
    };
    // Translation replaces the type byte with two bytes, 117 by 9 1 and 118 by 9 2, and writes the
    // fields again in the same layout. The error message has a four-byte length, account and
    // password one byte each. A field that cannot be read becomes zero or empty: an account length
    // of 9 with two bytes left gives an empty account and password, while the result 5 before it
    // stays. An unknown type or empty input gives an empty string.
    const Case cases[] = {
        {"a registration",
         Bytes().u8(117).u8(1).u32(3).raw("bad").u8(2).raw("ab").u8(4).raw("pw12"),
         Bytes().u8(9).u8(1).u8(1).u32(3).raw("bad").u8(2).raw("ab").u8(4).raw("pw12")},
        {"a new account",
         Bytes().u8(118).u8(0).u8(3).raw("acc").u8(2).raw("pw"),
         Bytes().u8(9).u8(2).u8(0).u8(3).raw("acc").u8(2).raw("pw")},
        {"the type byte alone", Bytes().u8(117), Bytes().u8(9).u8(1).u8(0).u32(0).u8(0).u8(0)},
        {"an account that runs past the bytes: the fields before kept",
         Bytes().u8(118).u8(5).u8(9).raw("ac"), Bytes().u8(9).u8(2).u8(5).u8(0).u8(0)},
        {"a byte over: logged, translated whole",
         Bytes().u8(118).u8(1).u8(1).raw("a").u8(1).raw("p").u8(0xEE),
         Bytes().u8(9).u8(2).u8(1).u8(1).raw("a").u8(1).raw("p")},
        {"no merge answer", Bytes().u8(119).u8(1), Bytes()},
        {"nothing", Bytes(), Bytes()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.answer), std::string(c.translated)) << c.what;
}

// Runs Route against a dispatch of its own, without a map or players. The two handlers bound in
// SetUp write down what arrives, so a test can compare the decoded packet and the log side by
// side.
class MergeDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fatal, because without its handler a test could not tell a lost answer from one that was
        // never routed.
        ASSERT_TRUE(m_Parse.Bind<tagGMMergeRegisterPlayerResult>(
            9, 1, [this](int32_t index, const tagGMMergeRegisterPlayerResult& r) {
                // Fields are joined by single spaces, so an empty one shows as a doubled space:
                // result 1 without a message, account ab and password pw give "6 1  ab pw".
                Registered.push_back(std::to_string(index) + " " + std::to_string(r.Result) + " " + r.ErrorMsg + " " +
                                     r.Account + " " + r.Pwd);
            }));
        ASSERT_TRUE(m_Parse.Bind<tagGMMergeQueryNewAccountResult>(
            9, 2, [this](int32_t index, const tagGMMergeQueryNewAccountResult& r) {
                Accounts.push_back(std::to_string(index) + " " + std::to_string(r.Result) + " " + r.Account + " " +
                                   r.Pwd);
            }));
    }
    void Receive(const std::string& bytes)
    {
        MMORPG::MMORPGPacket packet;
        packet.SetPackType(14);
        // This index has to reach the handlers unchanged; it is the leading 6 in each recorded
        // entry.
        packet.SetIndexInGameServer(6);
        packet.ReadData(bytes.data(), int(bytes.size()));
        // Route returns true for every payload used here, including an unknown type and an empty
        // one, so the result does not tell whether a handler was called.
        EXPECT_TRUE(MergeLogicPack::Route(m_Parse, packet, 1000));
    }

    ServerToServerPacketParse m_Parse;
    std::vector<std::string> Registered;
    std::vector<std::string> Accounts;
    LogCapture m_Log;
};

// The handlers get the password in clear; only the log hides it. Each answer is logged twice, as
// received and as translated, so 75 (117) turns into 09 01 in the second line. The length byte
// before the password stays visible, here 02 and 03.
TEST_F(MergeDispatch, AnAnswerReachesTheDispatchWithItsPasswordMaskedInBothLines)
{
    Receive(Bytes().u8(117).u8(1).u32(0).u8(2).raw("ab").u8(2).raw("pw"));
    Receive(Bytes().u8(118).u8(2).u8(1).raw("c").u8(3).raw("xyz"));
    EXPECT_EQ(Registered, std::vector<std::string>{"6 1  ab pw"});
    EXPECT_EQ(Accounts, std::vector<std::string>{"6 2 c xyz"});
    EXPECT_EQ(m_Log.Texts(lsInfo),
              (std::vector<std::string>{
                  "GameControlerManager::OnRecvMergeLogicPack pack = 75 01 00 00 00 00 02 61 62 02 ** ** ",
                  "GameControlerManager::OnRecvMergeLogicPack pack = 09 01 01 00 00 00 00 02 61 62 02 ** ** ",
                  "GameControlerManager::OnRecvMergeLogicPack pack = 76 02 01 63 03 ** ** ** ",
                  "GameControlerManager::OnRecvMergeLogicPack pack = 09 02 02 01 63 03 ** ** ** ",
              }));
}

TEST_F(MergeDispatch, TheTypeByteAloneGoesOnAsAnEmptyRegistration)
{
    Receive(Bytes().u8(117));
    // Result 0 followed by three empty fields, which leaves three spaces at the end.
    EXPECT_EQ(Registered, std::vector<std::string>{"6 0   "});
    EXPECT_EQ(m_Log.Texts(lsInfo),
              (std::vector<std::string>{"GameControlerManager::OnRecvMergeLogicPack pack = 75 ",
                                        "GameControlerManager::OnRecvMergeLogicPack pack = 09 01 00 00 00 00 00 00 00 "}));
}

TEST_F(MergeDispatch, AnythingElseIsOnlyLogged)
{
    Receive(Bytes().u8(119).u8(1));
    Receive(Bytes());
    EXPECT_TRUE(Registered.empty());
    EXPECT_TRUE(Accounts.empty());
    // One line for each answer instead of two: with no translation there is nothing further to
    // quote.
    EXPECT_EQ(m_Log.Texts(lsInfo), (std::vector<std::string>{"GameControlerManager::OnRecvMergeLogicPack pack = 77 01 ",
                                                             "GameControlerManager::OnRecvMergeLogicPack pack = "}));
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

// The GameServer dispatch takes both group-9 pairs, so no answer from outside
// is refused today; should it refuse one, the report quotes what the merge
// server sent (not our translation), password masked, and kicks the player.
using MergeRefusal = RoutingWorld;

TEST_F(MergeRefusal, TheReportQuotesTheReceivedBytesWithThePasswordMasked)
{
    struct Case
    {
        const char* what;
        std::string answer;
        // Expected dump of the answer as received. In the cut-short case the account's length byte
        // 01 is still shown, and the four bytes after it (the account, the password length and the
        // two password bytes present) are masked, since the password cannot be read whole.
        std::string hex;
    };
    const Case cases[] = {
        {"a registration", Bytes().u8(117).u8(1).u32(0).u8(2).raw("ab").u8(2).raw("pw"),
         "75 01 00 00 00 00 02 61 62 02 ** ** "},
        {"a new account", Bytes().u8(118).u8(2).u8(1).raw("c").u8(3).raw("xyz"), "76 02 01 63 03 ** ** ** "},
        {"a password cut short: masked from the account on",
         Bytes().u8(118).u8(0).u8(1).raw("c").u8(4).raw("xy"), "76 00 01 ** ** ** ** "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player* p = CopyPlayer(42);
        // The kick line quotes the address, so it is set to a known value first.
        p->GetScriptAccess().SetIP("10.0.0.7");
        // Kicks() must see only what this round sends.
        m_Recorder.Packets.clear();
        MMORPG::MMORPGPacket packet;
        packet.SetPackType(14);
        packet.SetIndexInGameServer(static_cast<WORD>(p->GetIndex()));
        packet.ReadData(c.answer.data(), int(c.answer.size()));
        // Called directly, since the dispatch accepts both packets and would never lead here by
        // itself.
        MergeLogicPack::Refuse(m_Controls, packet);
        EXPECT_EQ(m_Log.Texts(lsError),
                  (std::vector<std::string>{"GameControlerManager::OnError, PlayerIndex = " +
                                                std::to_string(p->GetIndex()) + ", data = " + c.hex,
                                            "acc42|Pack Error Kick ip = 10.0.0.7",
                                            "0x2a\t42\tMapServer  Player::Kick  ID = 42, name = P42,  reason = 12"}));
        EXPECT_EQ(Kicks(), (std::vector<std::pair<int, int>>{{42, 12}}));
        // The next case makes its own player 42, so this one has to go first.
        m_Manager->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
    }
}

// An answer reaches the dispatch only when a request of the player awaits it:
// one that nothing asked for is logged and dropped, and the player is not
// kicked for it.
using MergeAnswerCheck = RoutingWorld;

TEST_F(MergeAnswerCheck, OnlyAnAwaitedAnswerGoesOn)
{
    // In hex the password "pw" is 70 77, the sequence looked for in the info lines at the end of
    // each case.
    const std::string registered = Bytes().u8(117).u8(1).u32(0).u8(2).raw("ab").u8(2).raw("pw");
    const std::string account = Bytes().u8(118).u8(2).u8(1).raw("c").u8(3).raw("xyz");
    using Step = void (*)(Player&);
    struct Case
    {
        const char* what;
        // Makes the requests whose answers the player then awaits; a plain function pointer
        // suffices because the lambdas capture nothing.
        Step before;
        std::vector<std::string> answers;
        // How many answers were dropped.
        size_t dropped;
    };
    // The wait is kept for each kind of request and is used up by one answer. After a registration
    // request the registration answer passes and the account answer is dropped; after one account
    // request the first answer passes and its repeat is dropped.
    const Case cases[] = {
        {"nothing asked", [](Player&) {}, {registered, account}, 2},
        {"registered", [](Player& p) { PlayerMergeTransfer::SendMergeRegisterPlayer(p, 0, 0, 0, 0, 0); },
         {registered, account}, 1},
        {"a new account asked once, answered twice",
         [](Player& p) { PlayerMergeTransfer::SendMergeQueryNewAccount(p); }, {account, account}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new player for each case, so that no wait is carried over from the one before.
        Player* p = CopyPlayer(42);
        c.before(*p);
        // Whatever the request itself sent or logged is cleared, leaving only the effects of the
        // answers.
        m_Recorder.Packets.clear();
        m_Log.Clear();
        for (const std::string& answer : c.answers)
        {
            // Each answer is processed before the next is queued, so the second one meets the
            // state the first one left.
            Queue(p, 14, answer);
            m_Controls.ProcessPlayerPackets(100);
        }
        size_t dropped = 0;
        // Other error lines are passed over: only those that say "dropped" and name player 42 are
        // counted.
        for (const std::string& line : m_Log.Texts(lsError))
            if (line.find("dropped") != std::string::npos && line.find("PlayerID = 42") != std::string::npos)
                ++dropped;
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_TRUE(Kicks().empty());
        // The answer's password stays masked in what was logged of it.
        for (const std::string& line : m_Log.Texts(lsInfo))
            EXPECT_EQ(line.find("70 77"), std::string::npos) << line;
        m_Manager->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
    }
}
} // namespace
