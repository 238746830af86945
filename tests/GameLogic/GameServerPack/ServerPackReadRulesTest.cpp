// How the GameServer packet records refuse bad packets: a fixed record of any
// other length is refused silently and left cleared; a record with counted
// texts refuses a short packet silently and logs one with bytes over; a record
// with a list logs both. Each packet sits in a buffer of exactly its size, so
// that a read past it is caught by the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameServerPack/ServerPackTable.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "foundation/ILogger.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The copy has no byte after its last one, while a std::string keeps a 0 behind its text: a reader
// going one byte too far in the string itself would find that 0 and go unnoticed.
std::vector<BYTE> Exact(const std::string& b)
{
    return std::vector<BYTE>(b.begin(), b.end());
}

// Spells bytes the way the expected log lines need them: two capital digits and a space per byte,
// the last one included, so 0x1F gives "1F " and no bytes give an empty text.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The loop variable is unsigned so that a byte such as 0xEE gives b >> 4 = 14. As a signed
    // char it would be negative and index before the digits.
    for (unsigned char b : bytes)
        hex += std::string{digits[b >> 4], digits[b & 15], ' '};
    return hex;
}

// The values of a read are not in the parser but in the record that Got looks up by type. That
// record outlives the parser and the test, so a test has to do its own Read before it trusts a
// field, and a later Read of the same type changes what an earlier reference shows.
class ServerPackReadRules : public ::testing::Test
{
protected:
    // gtest runs this once, before the first test of the suite, so the readers are in place before
    // Read dispatches a packet.
    static void SetUpTestSuite() { ServerPackCatalogue::RegisterReaders(); }

    // Answers what the dispatch answers, which the tests here take as 1 for a packet accepted and
    // 0 for one refused.
    static BYTE Read(const std::string& packet)
    {
        std::vector<BYTE> exact = Exact(packet);
        ServerPythonPacketParse parse;
        return parse.OnRecvPacket(9, exact.data(), static_cast<int32_t>(exact.size()));
    }

    template <typename Record>
    static const Record& Got()
    {
        return ServerPackCatalogue::Static<Record>();
    }
};
} // namespace

TEST_F(ServerPackReadRules, AFixedRecordTakesExactlyItsLengthAndNothingElse)
{
    struct Case
    {
        BYTE Group;
        BYTE Type;
        // Counts the whole packet, group and type bytes included: 3 stands for the head and a
        // single byte of content.
        int Length;
    };
    // Lengths are the sums of the field sizes. Group 2 type 1 is 2 + 4 + 4 + 1 + 1 = 12. Records
    // with a counted text or a list have no single length and are left to the tests below.
    const Case fixed[] = {
        {1, 1, 32}, {1, 2, 32}, {1, 3, 32}, {1, 4, 32}, {1, 5, 3},  {1, 6, 32}, {1, 7, 6},   {1, 9, 32},
        {1, 16, 11}, {1, 17, 3}, {1, 18, 32}, {1, 20, 3}, {1, 21, 3}, {2, 1, 12}, {3, 1, 7},  {3, 2, 7},
        {3, 3, 14},  {3, 5, 7},  {4, 1, 7},  {4, 2, 11}, {4, 3, 8},  {4, 4, 3},  {4, 6, 46}, {5, 1, 94},
        {5, 3, 6},   {7, 1, 47}, {8, 1, 3},  {8, 3, 10}, {8, 4, 76}, {8, 5, 3},  {8, 6, 18},
    };
    // Keeps a row from dropping out unseen; a fixed record added to the table needs this number
    // raised too.
    ASSERT_EQ(std::size(fixed), 31u);
    for (const Case& c : fixed)
    {
        SCOPED_TRACE(std::to_string(c.Group) + "/" + std::to_string(c.Type));
        // The filler only brings the packet to its length. The first two bytes are then
        // overwritten, as they choose the record that reads it.
        std::string packet(static_cast<size_t>(c.Length), '\x01');
        packet[0] = static_cast<char>(c.Group);
        packet[1] = static_cast<char>(c.Type);
        EXPECT_EQ(Read(packet), 1);
        // Opened after the accepted read, so the count of 0 below speaks of the three refusals
        // alone.
        LogCapture log;
        EXPECT_EQ(Read(packet.substr(0, packet.size() - 1)), 0) << "a byte short";
        EXPECT_EQ(Read(packet + '\x01'), 0) << "a byte over";
        // For records of 3 bytes this is the same packet as the one a byte short; for the longer
        // ones it leaves out all the content.
        EXPECT_EQ(Read(packet.substr(0, 2)), 0) << "the head alone";
        EXPECT_EQ(log.Count(), 0u) << "a fixed record never logs";
    }
}

TEST_F(ServerPackReadRules, ARefusedFixedRecordIsLeftCleared)
{
    const Bytes team = Bytes().u8(2).u8(1).i32(5).i32(6).u8(7).u8(8);
    ASSERT_EQ(Read(team), 1);
    // Shows that the record was really filled. Without it the zeros expected below could come from
    // a record that was never written.
    ASSERT_EQ(Got<tagMTeamRefresh>().TeamLV, 8);
    // Only the byte of TeamLV is cut off. PlayerID and TeamID came whole, yet they must be 0 as
    // well, not 5 and 6.
    EXPECT_EQ(Read(team.b.substr(0, 11)), 0);
    EXPECT_EQ(Got<tagMTeamRefresh>().PlayerID, 0);
    EXPECT_EQ(Got<tagMTeamRefresh>().TeamID, 0);
    EXPECT_EQ(Got<tagMTeamRefresh>().TeamLV, 0);

    Bytes day;
    day.u8(1).u8(1).text("today", 30);
    ASSERT_EQ(Read(day), 1);
    // Here the packet is too long instead of too short: all 30 bytes of the text are there, and
    // the text must still end up empty.
    EXPECT_EQ(Read(day.b + std::string(1, '\0')), 0);
    EXPECT_STREQ(Got<tagMOnDay>().Time, "");
}

TEST_F(ServerPackReadRules, VariableRecordsRefuseShortPacketsByTheirRuleAndLogBytesOver)
{
    struct Case
    {
        const char* Name;
        std::string Packet;
        // Whether the refusal leaves a line in the log; the answer of Read is 0 in both cases.
        bool Logged;
    };
    // 9 bytes up to and including the count, then 3 maps of 4 bytes: 21 in all, so the cuts below
    // at 20 and 22 miss by one byte on either side.
    const std::string event3 = Bytes().u8(1).u8(8).i32(1).u8(1).u8(1).u8(3).i32(1).i32(2).i32(3);
    // A head and count of 4 bytes and two entries of 5, so a cut at 9 leaves exactly one whole
    // entry where the count says 2.
    const std::string techs2 = Bytes().u8(5).u8(2).u16(2).i32(1).u8(1).i32(2).u8(2);
    const std::string friends1 = Bytes().u8(6).u8(1).i32(1).u16(1).i32(1).i32(2).i32(3);
    const std::string wars0 = Bytes().u8(8).u8(2).u8(0);
    // The wars packet of 2 bytes is the exception among the lists: it is refused without a line,
    // while the event cut to its head alone is logged.
    const Case cases[] = {
        // The list rule: short and long are both logged.
        {"event at 20 bytes", event3.substr(0, 20), true},
        {"event at 22 bytes", event3 + '\0', true},
        {"event cut inside its fixed part", event3.substr(0, 5), true},
        {"event of its head alone", event3.substr(0, 2), true},
        {"techs an entry short", techs2.substr(0, 9), true},
        {"techs with a count byte missing", techs2.substr(0, 3), true},
        {"friends a byte over", friends1 + '\0', true},
        {"friends a byte short", friends1.substr(0, 19), true},
        {"wars a byte over", wars0 + '\0', true},
        {"wars of their head alone", wars0.substr(0, 2), false},
        // The field rule: short is silent, long is logged.
        {"broadcast of 3 bytes", Bytes().u8(1).u8(19).u8(0), false},
        {"broadcast of 10 bytes saying 5", Bytes().u8(1).u8(19).u16(5).raw("abcdef"), true},
        {"broadcast saying more than came", Bytes().u8(1).u8(19).u16(5).raw("abcd"), false},
        {"general pack saying 2^31", Bytes().u8(1).u8(22).u32(0x80000000u).raw("abcd"), false},
        {"general pack saying 2^32-1", Bytes().u8(1).u8(22).u32(0xFFFFFFFFu), false},
        {"name a byte over", Bytes().u8(1).u8(23).u8(1).raw("ab"), true},
        {"coins cut in a number", Bytes().u8(4).u8(5).u32(1).u16(0), false},
        {"query cut before its command length", Bytes().u8(6).u8(2).u32(1).u8(1).u32(1).u8(1).raw("x").u16(0), false},
        {"query result a byte over", Bytes().u8(6).u8(3).u8(1).u32(1).u8(0).u32(0).u8(0), true},
        {"account longer than what follows", Bytes().u8(9).u8(2).u8(1).u8(9).raw("abc"), false},
        {"registration without its last length", Bytes().u8(9).u8(1).u8(1).u32(0).u8(0), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        EXPECT_EQ(Read(c.Packet), 0);
        const int slot = ServerPackTable::SlotOf(static_cast<BYTE>(c.Packet[0]), static_cast<BYTE>(c.Packet[1]));
        // Row is asked for this slot next, so a pair without a row has to end the test here.
        ASSERT_GE(slot, 0);
        // Hex already ends in a space and the line adds another, hence two spaces at its end.
        const std::string line = std::string("Error in ") + ServerPackTable::Row(slot).Record + " : " + Hex(c.Packet) + " ";
        EXPECT_EQ(log.Texts(lsError), c.Logged ? std::vector<std::string>{line} : std::vector<std::string>{});
        // Counts lines of any level, so a refusal expected to be silent may not log under a level
        // other than lsError either.
        EXPECT_EQ(log.Count(), c.Logged ? 1u : 0u);
    }
}

TEST_F(ServerPackReadRules, ARefusedVariableRecordKeepsWhatCameBeforeWithItsLengthsAsTheyCame)
{
    // The name claims 9 bytes and 3 follow. The fields before it stay readable, and CmdLen is 0
    // because the reading stops at the name.
    EXPECT_EQ(Read(Bytes().u8(6).u8(2).u32(7).u8(2).u32(8).u8(9).raw("abc")), 0);
    const tagMQueryPlayerPos& q = Got<tagMQueryPlayerPos>();
    EXPECT_EQ(q.SrcPlayerID, 7u);
    EXPECT_EQ(q.QueryType, 2);
    EXPECT_EQ(q.QueryID, 8u);
    EXPECT_EQ(q.CallNameLen, 9) << "the length as it came";
    EXPECT_TRUE(q.CallName.empty()) << "no byte past the packet";
    EXPECT_EQ(q.CmdLen, 0u);

    // This length turns negative when taken as a signed 32-bit number, so a check done in int
    // could let it pass.
    EXPECT_EQ(Read(Bytes().u8(1).u8(22).u32(0x80000000u).raw("abcd")), 0);
    EXPECT_EQ(Got<tagMGeneralPack>().DataLen, 0x80000000u);
    EXPECT_TRUE(Got<tagMGeneralPack>().Data.empty());

    LogCapture log;
    // The count says 3, but after two entries of 5 bytes only the 4 bytes of a TechID are left.
    // The broken third entry is not added.
    EXPECT_EQ(Read(Bytes().u8(5).u8(2).u16(3).i32(1).u8(1).i32(2).u8(2).i32(3)), 0);
    const tagGMFamilyTechInfo& t = Got<tagGMFamilyTechInfo>();
    EXPECT_EQ(t.TechCount, 3) << "the count as it came";
    ASSERT_EQ(t.TechInfoList.size(), 2u) << "the whole entries before the end";
    EXPECT_EQ(t.TechInfoList[1].TechID, 2);

    // Two whole maps and 2 bytes of a third stand behind a count of 255; the list keeps 10 and 20.
    EXPECT_EQ(Read(Bytes().u8(1).u8(8).i32(4).u8(1).u8(0).u8(255).i32(10).i32(20).u16(0)), 0);
    EXPECT_EQ(Got<tagMActiveEvent>().EventID, 4);
    EXPECT_EQ(Got<tagMActiveEvent>().MapListCount, 255);
    EXPECT_EQ(Got<tagMActiveEvent>().MapList, (std::vector<int32_t>{10, 20}));

    EXPECT_EQ(Read(Bytes().u8(6).u8(1).i32(5).u16(0xFFFF)), 0) << "a count of 65535 sizes nothing";
    EXPECT_EQ(Got<tagMFriendInfo>().FriendCnt, 0xFFFF);
    EXPECT_TRUE(Got<tagMFriendInfo>().FriendList.empty());
}

TEST_F(ServerPackReadRules, ALengthOfZeroOrBelowIsNoPacket)
{
    // Every read is bounded by the packet's own length: no length, no packet,
    // and nothing of the bytes behind the pointer is read.
    const std::string event = Bytes().u8(1).u8(8).i32(1).u8(1).u8(1).u8(2).i32(7).i32(8);
    const std::string day = Bytes().u8(1).u8(1).text("now", 30);
    const std::string wars = Bytes().u8(8).u8(2).u8(0);
    // The bytes behind the pointers form whole packets, so the length alone is what gets them
    // refused.
    for (int length : {0, -1})
    {
        tagMActiveEvent e;
        EXPECT_EQ(e.ReadData(reinterpret_cast<const BYTE*>(event.data()), length), 0) << length;
        EXPECT_TRUE(e.MapList.empty());
        tagMOnDay d;
        EXPECT_EQ(d.ReadData(reinterpret_cast<const BYTE*>(day.data()), length), 0) << length;
        EXPECT_STREQ(d.Time, "");
        tagMInitFamilyWarFB w;
        EXPECT_EQ(w.ReadData(reinterpret_cast<const BYTE*>(wars.data()), length), 0) << length;
    }
    tagMInitFamilyWarFB w;
    // The same bytes with their true length are accepted. ReadData answers with the 3 bytes it
    // used, unlike Read, whose answer for an accepted packet is 1.
    EXPECT_EQ(w.ReadData(reinterpret_cast<const BYTE*>(wars.data()), int(wars.size())), 3);
    EXPECT_EQ(w.ReadData(nullptr, 3), 0);
}

TEST_F(ServerPackReadRules, TheLineOfARefusedMergeAnswerHidesThePassword)
{
    LogCapture log;
    // The byte 0xEE after the password makes the packet one too long, which is what brings it into
    // the log.
    const Bytes answer = Bytes().u8(9).u8(2).u8(1).u8(2).raw("me").u8(3).raw("pwd").u8(0xEE);
    EXPECT_EQ(Read(answer), 0);
    // The lengths do not lead to the end, so the password's place is not
    // trusted: everything from the first counted text on is hidden.
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Error in tagGMMergeQueryNewAccountResult : 09 02 01 02 "
                                                           "** ** ** ** ** ** **  "});
    // With lengths that add up to the 10 bytes, the account stays readable as 6D 65 and only the
    // three bytes of the password are starred.
    const Bytes whole = Bytes().u8(9).u8(2).u8(1).u8(2).raw("me").u8(3).raw("pwd");
    EXPECT_EQ(ServerPythonPacketParse::PacketHexStr(whole.data(), whole.size()), "09 02 01 02 6D 65 03 ** ** ** ");
}
