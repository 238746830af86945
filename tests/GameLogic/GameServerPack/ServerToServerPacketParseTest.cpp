// The dispatch of the GameServer's packets: pairs outside the table refused,
// a bound slot first, then the server script registry's queue (unread), then
// the unhandled slot; a refused record to OnPackError; an exception logged
// with the slot's name and the packet. Each packet sits in a buffer of exactly
// its size.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/ILogger.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// A string keeps a terminating zero behind its text, which would hide a read one byte too far. The
// vector holds the packet's bytes and no more.
std::vector<BYTE> Exact(const std::string& b)
{
    return std::vector<BYTE>(b.begin(), b.end());
}

// The server script registry with scripts for (8, 2), (2, 1) and (8, 5).
const char* kServerScripts = "[Server]\n"
                             "ScriptName=Server.py\n"
                             "RegisterPackCount=3\n"
                             "PacketCMD_1=8\nPacketSubCMD_1=2\nPacketCallFunc_1=OnWars\n"
                             "PacketCMD_2=2\nPacketSubCMD_2=1\nPacketCallFunc_2=OnTeam\n"
                             "PacketCMD_3=8\nPacketSubCMD_3=5\nPacketCallFunc_3=OnOpen\n";

// The parser is a new member for each test, so bindings do not carry over. The script registry is
// reached through GetServerScriptLoader and outlives the fixture, which is why it is loaded before
// and emptied after each test.
class ServerPackDispatch : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadScripts(kServerScripts)); }
    void TearDown() override
    {
        tagScriptAsk ask;
        // PacketPop answers false once the queue is empty. Packets left here would be counted by
        // the next test.
        while (Scripts()->m_PlayerInputQueue.PacketPop(&ask))
        {
        }
        LoadScripts("");
    }

    bool LoadScripts(const std::string& text)
    {
        return Scripts()->Load(m_ProgramDir.Path(), m_Dir.Write("ServerScript.ini", text), m_Dir.Path());
    }
    static ScriptLoader* Scripts() { return GetServerScriptLoader(); }

    // Index 12 and tick 5000 are fixed so that tests can look for them again, in the callbacks and
    // in the queued request.
    BYTE Dispatch(const std::string& packet)
    {
        std::vector<BYTE> exact = Exact(packet);
        return m_Parse.OnRecvPacket(12, 5000, exact.data(), static_cast<int32_t>(exact.size()));
    }

    // Members are destroyed after TearDown, so the directory still exists when TearDown writes its
    // empty script file.
    TempDir m_Dir;
    TempDir m_ProgramDir;
    ServerToServerPacketParse m_Parse;
};

// Builds a packet with a count byte and that many entries. Entry i carries the IDs 100 + i and 200
// + i, so a handler can tell the entries apart. The count is cut to one byte and must stay below
// 256.
std::string Wars(int count)
{
    Bytes b;
    b.u8(8).u8(2).u8(static_cast<BYTE>(count));
    for (int i = 0; i < count; ++i)
        b.u32(100 + i).u8(1).text("Oak", 33).u32(200 + i).u8(2).text("Ash", 33);
    return b;
}

// 1 + 1 + 4 + 4 + 1 + 1 = 12 bytes, so cutting it to 11 makes it one byte short.
const std::string kTeam = Bytes().u8(2).u8(1).i32(1).i32(2).u8(3).u8(4);
} // namespace

// Both fallback callbacks and all slots raise the same counter, so a zero at the end shows that
// none of the ways out was taken.
TEST_F(ServerPackDispatch, RefusesShortPacketsAndPairsOutsideTheTableAndCallsNothing)
{
    int called = 0;
    m_Parse.OnUnhandledPack = [&](int32_t, const BYTE*, int32_t) { ++called; };
    m_Parse.OnPackError = [&](int32_t, const BYTE*, int32_t) { ++called; };
    for (int slot = 0; slot < ServerPackTable::PackCount; ++slot)
        m_Parse.Slot(slot) = [&](int32_t, const void*) { ++called; };
    // Index and tick are stored even when the packet is refused for having no bytes.
    EXPECT_EQ(m_Parse.OnRecvPacket(3, 7, nullptr, 0), 0);
    EXPECT_EQ(m_Parse.m_PlayerIndex, 3);
    EXPECT_EQ(m_Parse.m_Tick, 7u);
    for (const std::string& b : {std::string(), std::string(1, '\x01'), Bytes().u8(1).u8(10).b,
                                 Bytes().u8(3).u8(4).u8(0).b, Bytes().u8(10).u8(1).b, Bytes().u8(0).u8(0).b})
    {
        SCOPED_TRACE(b.size());
        EXPECT_EQ(Dispatch(b), 0);
        EXPECT_EQ(m_Parse.m_IsHandled, 0);
    }
    // The bytes are a good team packet, and (2, 1) has a script. Only the negative length can
    // cause the refusal, and it must do so before anything is queued.
    EXPECT_EQ(m_Parse.OnRecvPacket(3, 7, Exact(kTeam).data(), -1), 0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Scripts()->m_PlayerInputQueue.Count(), 0);
}

TEST_F(ServerPackDispatch, ABoundSlotTakesItsKindBeforeTheScriptRegistry)
{
    int32_t seenIndex = -1;
    std::vector<DWORD> families;
    ASSERT_TRUE(m_Parse.Bind<tagMInitFamilyWarFB>(8, 2, [&](int32_t index, const tagMInitFamilyWarFB& r) {
        seenIndex = index;
        for (const tagMFamilyWarFB& e : r.FamilyFB)
            families.push_back(e.FamilyID);
        return true;
    }));
    // Without a registered script the empty queue below would prove nothing about which of the two
    // goes first.
    ASSERT_TRUE(Scripts()->IsPackRegistered(8, 2));
    EXPECT_EQ(Dispatch(Wars(2)), 1);
    EXPECT_EQ(seenIndex, 12);
    EXPECT_EQ(families, (std::vector<DWORD>{100, 101}));
    EXPECT_EQ(Scripts()->m_PlayerInputQueue.Count(), 0) << "a bound kind never reaches a script";
}

TEST_F(ServerPackDispatch, AKindWithoutASlotIsQueuedUnreadForItsScript)
{
    // The static record is shared with other tests, so it is cleared first; a PlayerID of 0
    // afterwards then means that this packet was not read into it.
    tagMTeamRefresh& team = ServerPackCatalogue::Static<tagMTeamRefresh>();
    team.Clear();
    int unhandled = 0;
    m_Parse.OnUnhandledPack = [&](int32_t, const BYTE*, int32_t) { ++unhandled; };
    // 11 bytes: its reader would refuse it, but nothing reads it here.
    const std::string shortTeam = kTeam.substr(0, 11);
    EXPECT_EQ(m_Parse.OnRecvPacket(12, 5000, Exact(shortTeam).data(), 11), 1);
    ASSERT_EQ(Scripts()->m_PlayerInputQueue.Count(), 1);
    tagScriptAsk ask;
    ASSERT_TRUE(Scripts()->m_PlayerInputQueue.PacketPop(&ask));
    // The queued request carries the player index as Object, the tick as Value, the function named
    // in the script file, and the raw packet as Text.
    EXPECT_EQ(ask.Object, 12);
    EXPECT_EQ(ask.Value, 5000);
    EXPECT_EQ(ask.Function, "OnTeam");
    // The packet contains zero bytes from its 32-bit numbers, so the match holds only if Text is
    // filled by length and not up to the first zero.
    EXPECT_EQ(ask.Text, shortTeam) << "the packet as it came";
    EXPECT_EQ(team.PlayerID, 0) << "queued, not read";
    EXPECT_EQ(unhandled, 0);
}

// The pair (1, 1) is in the table but has neither a bound slot nor a line in kServerScripts.
TEST_F(ServerPackDispatch, AKindWithNeitherGoesToTheUnhandledSlotThenNowhere)
{
    const std::string day = Bytes().u8(1).u8(1).text("today", 30);
    EXPECT_EQ(Dispatch(day), 1) << "dropped in silence, yet handled";

    std::vector<std::vector<BYTE>> unhandled;
    m_Parse.OnUnhandledPack = [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 12);
        // The bytes are copied because the buffer lives inside Dispatch and is gone when it
        // returns.
        unhandled.emplace_back(data, data + length);
    };
    // A wrong length reaches the unhandled slot whole: no record was read.
    const std::string longDay = day + "x";
    EXPECT_EQ(Dispatch(longDay), 1);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(unhandled[0], Exact(longDay));
    EXPECT_EQ(Scripts()->m_PlayerInputQueue.Count(), 0);
}

TEST_F(ServerPackDispatch, ARefusedRecordGoesToPackErrorAndCountsAsHandled)
{
    int opened = 0;
    std::vector<BYTE> error;
    m_Parse.Bind<tagMOpenAnswerFB>(8, 5, [&](int32_t, const tagMOpenAnswerFB&) { ++opened; });
    LogCapture log;
    // The record for (8, 5) takes three bytes with its head; this packet has one too many.
    const std::string four = Bytes().u8(8).u8(5).u8(1).u8(0);
    EXPECT_EQ(Dispatch(four), 1) << "without an error slot";
    m_Parse.OnPackError = [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 12);
        error.assign(data, data + length);
    };
    EXPECT_EQ(Dispatch(four), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(error, Exact(four));
    EXPECT_EQ(log.Count(), 0u) << "a fixed record refuses in silence";
    EXPECT_EQ(Scripts()->m_PlayerInputQueue.Count(), 0) << "also when a script is registered";

    // A list record logs its own line first.
    m_Parse.Bind<tagMInitFamilyWarFB>(8, 2, [&](int32_t, const tagMInitFamilyWarFB&) { ++opened; });
    // The first text ends at 3 + 4 + 1 + 33 = 41, so a cut at 40 falls inside the first entry
    // although the count still promises one.
    const std::string cut = Wars(1).substr(0, 40);
    EXPECT_EQ(Dispatch(cut), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(error, Exact(cut));
    // The same capture was empty a few lines above, so this one line comes from the list record.
    EXPECT_EQ(log.Texts(lsError).size(), 1u);
}

TEST_F(ServerPackDispatch, AnExceptionIsLoggedWithTheSlotAndTheRestGoesOn)
{
    int errors = 0;
    m_Parse.OnPackError = [&](int32_t, const BYTE*, int32_t) { ++errors; };
    m_Parse.Bind<tagMInitFamilyWarFB>(8, 2, [](int32_t, const tagMInitFamilyWarFB&) -> bool {
        throw std::runtime_error("no copies");
    });
    // runtime_error and length_error share only std::exception as a base, so both being logged
    // shows that the catch is made at that level.
    m_Parse.Bind<tagGMMergeQueryNewAccountResult>(9, 2, [](int32_t, const tagGMMergeQueryNewAccountResult&) {
        throw std::length_error("too long");
    });
    LogCapture log;
    EXPECT_EQ(Dispatch(Wars(0)), 1);
    EXPECT_EQ(m_Parse.m_IsHandled, 1);
    // The account byte appears in the log as 61, while the two bytes of "pw" are printed as ** and
    // stay out of the log.
    EXPECT_EQ(Dispatch(Bytes().u8(9).u8(2).u8(1).u8(1).raw("a").u8(2).raw("pw")), 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(log.Texts(lsFatal),
              (std::vector<std::string>{"Fatal Error In OnMInitFamilyWarFB, Message : no copies, data : 08 02 00 ",
                                        "Fatal Error In OnGMMergeQueryNewAccountResult, Message : too long, "
                                        "data : 09 02 01 01 61 02 ** ** "}));
    // Anything else passes to the caller.
    m_Parse.Bind<tagMFamilyWarEnd>(8, 3, [](int32_t, const tagMFamilyWarEnd&) { throw 7; });
    // An int is no std::exception, so it leaves OnRecvPacket and the caller has to deal with it.
    EXPECT_THROW(Dispatch(Bytes().u8(8).u8(3).i32(1).i32(2)), int);
}

// Bind answers false for a pair outside the table and also for a known pair given with another
// kind's record. The second check matters because a slot receives its record as an untyped
// pointer.
TEST_F(ServerPackDispatch, BindingTakesOnlyAPairOfTheTableWithItsOwnRecord)
{
    EXPECT_FALSE(m_Parse.Bind<tagMOnDay>(1, 10, [](int32_t, const tagMOnDay&) {}));
    EXPECT_FALSE(m_Parse.Bind<tagMOnDay>(1, 2, [](int32_t, const tagMOnDay&) {})) << "(1, 2) is tagMOnWeek";
    int weeks = 0;
    EXPECT_TRUE(m_Parse.Bind<tagMOnWeek>(1, 2, [&](int32_t, const tagMOnWeek&) { ++weeks; }));
    EXPECT_EQ(Dispatch(Bytes().u8(1).u8(2).text("w", 30)), 1);
    // The refused bindings left nothing behind: the day packet counts as handled with no one to
    // take it, and the week counter stays at 1.
    EXPECT_EQ(Dispatch(Bytes().u8(1).u8(1).text("d", 30)), 1);
    EXPECT_EQ(weeks, 1);
}

// Builds an answer with the record's setters and feeds the bytes of GetBuffer back in, so writer
// and reader must agree on the head and on the layout of the texts.
TEST_F(ServerPackDispatch, TheMergePathDispatchesTheBytesOfTheAnswersItBuilds)
{
    std::string account, pwd;
    m_Parse.Bind<tagGMMergeRegisterPlayerResult>(9, 1, [&](int32_t, const tagGMMergeRegisterPlayerResult& r) {
        account = r.Account;
        pwd = r.Pwd;
    });
    tagGMMergeRegisterPlayerResult result;
    result.Result = 1;
    result.SetAccount("acc");
    result.SetPwd("pw");
    const std::string bytes = result.GetBuffer();
    EXPECT_EQ(Dispatch(bytes), 1);
    EXPECT_EQ(account, "acc");
    EXPECT_EQ(pwd, "pw");
}
