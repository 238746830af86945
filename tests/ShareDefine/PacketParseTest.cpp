/*
 * Checks the two packet decoders, one for client packets and one for GameServer packets, with
 * small readers bound to a pair of head bytes. The fixture binds the readers once, in tables that
 * all parser objects share, so a test only builds raw bytes and hands them to OnRecvPacket. It
 * then looks at the result, at the key the parser kept, at the failure event and at the log.
 * Bindings outlive the parser objects, so a test that adds its own has to take it away again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "ShareDefine/PythonPacketParse.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// A fixed 6-byte record as a catalogue keeps it: head, then a signed player ID.
struct TestChooseRole
{
    BYTE Cmd = 0;
    BYTE SubCmd = 0;
    int32_t PlayerID = 0;
};
TestChooseRole g_ChooseRole;

// The record is reset before the length is checked, so a refused packet leaves PlayerID at 0 and
// not at the value of the packet before. A length of 0 passes the check too, and data must then
// still hold 6 bytes.
int ReadChooseRole(const BYTE* data, int32_t length)
{
    g_ChooseRole = TestChooseRole();
    if (length != 0 && length != 6)
        return 0;
    g_ChooseRole.Cmd = data[0];
    g_ChooseRole.SubCmd = data[1];
    // The ID starts at offset 2 of the packet, while alignment normally puts the field at offset 4
    // of the struct, so the fields are filled one by one. On a little-endian machine the bytes 78
    // 56 34 12 become 0x12345678.
    std::memcpy(&g_ChooseRole.PlayerID, data + 2, 4);
    return 6;
}

int ReadThrowing(const BYTE*, int32_t)
{
    throw std::runtime_error("cannot allocate the text");
}

int ReadThrowingOther(const BYTE*, int32_t)
{
    // An int is not derived from std::exception, so a handler for that class does not catch it.
    throw 42;
}

// A 12-byte GameServer record.
int g_TeamReads = 0;
int ReadTeamRefresh(const BYTE*, int32_t length)
{
    ++g_TeamReads;
    return length == 12 ? 12 : 0;
}

class PacketDecoders : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The name given with each reader is the one the
    // fatal log line prints when that reader throws.
    static void SetUpTestSuite()
    {
        PythonPacketParse::RegisterReader(201, 2, "OnCTestChooseRole", &ReadChooseRole);
        PythonPacketParse::RegisterReader(201, 3, "OnCTestThrow", &ReadThrowing);
        PythonPacketParse::RegisterReader(201, 4, "OnCTestOther", &ReadThrowingOther);
        ServerPythonPacketParse::RegisterReader(202, 1, "OnMTestTeamRefresh", &ReadTeamRefresh);
        ServerPythonPacketParse::RegisterReader(202, 2, "OnMTestThrow", &ReadThrowing);
    }

    // Takes int values so that bytes above 127, such as 201, can be written without a cast; each
    // is cut to one char.
    static std::string Bytes(std::initializer_list<int> values)
    {
        std::string out;
        for (int v : values)
            out += static_cast<char>(v);
        return out;
    }
    static const BYTE* Data(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }
    static int32_t Len(const std::string& s) { return static_cast<int32_t>(s.size()); }
};
} // namespace

TEST_F(PacketDecoders, AClientPacketIsReadIntoTheRecordOfItsType)
{
    PythonPacketParse parse;
    EXPECT_EQ(parse.PlayerKey, -1);
    EXPECT_EQ(parse.Decoded, 0);
    std::string role = Bytes({201, 2, 0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(parse.OnRecvPacket(9, Data(role), Len(role)), 1);
    EXPECT_EQ(parse.PlayerKey, 9);
    EXPECT_EQ(g_ChooseRole.PlayerID, 0x12345678);

    // One byte too many: refused, the record cleared, the failure event called.
    std::vector<int32_t> failures;
    // Key and length are packed into one number: key 8 with 7 bytes gives 8 * 100 + 7 = 807.
    parse.OnParseFailed = [&](int32_t key, const BYTE*, int32_t length) { failures.push_back(key * 100 + length); };
    std::string longer = role + Bytes({0});
    EXPECT_EQ(parse.OnRecvPacket(8, Data(longer), Len(longer)), 0);
    EXPECT_EQ(parse.Decoded, 0);
    EXPECT_EQ(g_ChooseRole.PlayerID, 0);
    EXPECT_EQ(failures, std::vector<int32_t>{807});
}

TEST_F(PacketDecoders, AClientPacketOfNoKnownTypeDecodesNothing)
{
    PythonPacketParse parse;
    std::vector<int32_t> failures;
    parse.OnParseFailed = [&](int32_t key, const BYTE*, int32_t) { failures.push_back(key); };
    std::string one = Bytes({201});
    // One byte holds no full pair, so nothing is decoded, yet the key of the call is kept.
    EXPECT_EQ(parse.OnRecvPacket(4, Data(one), 1), 0);
    EXPECT_EQ(parse.PlayerKey, 4);
    EXPECT_EQ(parse.OnRecvPacket(5, nullptr, 0), 0);
    // None of these pairs has a reader. That is not a failed read, so the event must stay silent.
    for (int group : {0, 28, 49, 201})
    {
        std::string packet = Bytes({group, group == 201 ? 99 : 1, 0, 0, 0, 0});
        EXPECT_EQ(parse.OnRecvPacket(6, Data(packet), Len(packet)), 0) << group;
    }
    EXPECT_TRUE(failures.empty());
    // A refused read with nothing bound to the event is only a result.
    PythonPacketParse unbound;
    std::string shortRole = Bytes({201, 2, 1});
    EXPECT_EQ(unbound.OnRecvPacket(1, Data(shortRole), Len(shortRole)), 0);
}

TEST_F(PacketDecoders, AnExceptionWhileReadingIsLoggedAndTheResultKept)
{
    LogCapture log;
    PythonPacketParse parse;
    // The log prints each byte as two hex digits and a space, so 201 shows as C9 and the expected
    // text ends in a space.
    std::string packet = Bytes({201, 3, 0xAB});
    EXPECT_EQ(parse.OnRecvPacket(1, Data(packet), Len(packet)), 1);
    EXPECT_TRUE(HasLine(log, lsFatal, "Fatal Error In OnCTestThrow, Message : cannot allocate the text, data : C9 03 AB "));
    // Anything that is not a program exception passes to the caller.
    std::string other = Bytes({201, 4});
    EXPECT_THROW(parse.OnRecvPacket(1, Data(other), Len(other)), int);
}

TEST_F(PacketDecoders, AGameServerPacketIsReadAndARefusalReported)
{
    ServerPythonPacketParse parse;
    EXPECT_EQ(parse.m_PlayerIndex, -1);
    std::vector<int32_t> errors;
    parse.OnPackError = [&](int32_t player, const BYTE*, int32_t length) { errors.push_back(player * 100 + length); };
    std::string tiny = Bytes({202});
    // Lengths 0 and 1 are too short for a pair and are not reported either: the error list checked
    // further down holds a single entry.
    EXPECT_EQ(parse.OnRecvPacket(1, Data(tiny), 0), 0);
    EXPECT_EQ(parse.OnRecvPacket(1, Data(tiny), 1), 0);
    // A pair without a reader, as the first call: what construction left.
    std::string unknown = Bytes({10, 1});
    EXPECT_EQ(parse.OnRecvPacket(2, Data(unknown), 2), 0);

    std::string team(12, '\0');
    team[0] = static_cast<char>(202);
    team[1] = 1;
    EXPECT_EQ(parse.OnRecvPacket(3, Data(team), 12), 1);
    EXPECT_EQ(parse.m_PlayerIndex, 3);
    // Right after a well-formed packet an unknown pair answers what it left.
    EXPECT_EQ(parse.OnRecvPacket(4, Data(unknown), 2), 1);
    // One byte short of 12, so the reader answers 0 and the event notes 5 * 100 + 11 = 511. That 0
    // is also what the unknown pair after it answers.
    EXPECT_EQ(parse.OnRecvPacket(5, Data(team), 11), 0);
    EXPECT_EQ(errors, std::vector<int32_t>{511});
    EXPECT_EQ(parse.OnRecvPacket(6, Data(unknown), 2), 0);
}

TEST_F(PacketDecoders, AnExceptionInAGameServerReaderLeavesThePacketHandled)
{
    LogCapture log;
    ServerPythonPacketParse parse;
    std::string packet = Bytes({202, 2, 1, 2});
    EXPECT_EQ(parse.OnRecvPacket(1, Data(packet), Len(packet)), 1);
    EXPECT_TRUE(HasLine(log, lsFatal, "Fatal Error In OnMTestThrow, Message : cannot allocate the text, data : CA 02 01 02 "));
}

TEST_F(PacketDecoders, ALaterBindingReplacesAndANullOneRemoves)
{
    PythonPacketParse parse;
    std::string packet = Bytes({201, 9, 1, 2, 3, 4});
    // The pair (201, 9) is not among those of the suite set-up, so removing it below leaves the
    // other tests their readers.
    PythonPacketParse::RegisterReader(201, 9, "OnCTestChooseRole", &ReadChooseRole);
    EXPECT_EQ(parse.OnRecvPacket(1, Data(packet), Len(packet)), 1);
    PythonPacketParse::RegisterReader(201, 9, nullptr, nullptr);
    EXPECT_EQ(parse.OnRecvPacket(1, Data(packet), Len(packet)), 0);
}
