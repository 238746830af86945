// The server scripts' reader of the GameServer's packets: a queued packet is
// read into the one static record of its kind just before its script runs; a
// refused packet keeps its script from running; a pair the reader does not
// know answers what the previous call left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class ServerScriptReader : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ServerPackCatalogue::RegisterReaders(); }

    BYTE Read(const std::string& packet)
    {
        std::vector<BYTE> exact(packet.begin(), packet.end());
        return m_Parse.OnRecvPacket(6, exact.data(), static_cast<int32_t>(exact.size()));
    }

    ServerPythonPacketParse m_Parse;
};

const std::string kTeam = Bytes().u8(2).u8(1).i32(501).i32(-502).u8(3).u8(4);
const std::string kUnknown = Bytes().u8(10).u8(1).u32(0);
} // namespace

TEST_F(ServerScriptReader, AWellFormedPacketFillsTheStaticRecordOfItsKind)
{
    EXPECT_EQ(m_Parse.m_PlayerIndex, -1);
    EXPECT_EQ(m_Parse.m_IsHandled, 0);
    ASSERT_EQ(Read(kTeam), 1);
    EXPECT_EQ(m_Parse.m_PlayerIndex, 6);
    const tagMTeamRefresh& team = ServerPackCatalogue::Static<tagMTeamRefresh>();
    EXPECT_EQ(team.PlayerID, 501);
    EXPECT_EQ(team.TeamID, -502);
    EXPECT_EQ(team.TeamType, 3);
    EXPECT_EQ(team.TeamLV, 4);
    // Another kind leaves it as it is.
    ASSERT_EQ(Read(Bytes().u8(8).u8(5).u8(1)), 1);
    EXPECT_EQ(team.PlayerID, 501);
}

TEST_F(ServerScriptReader, ARefusedPacketReturnsZeroAndClearsTheRecord)
{
    ASSERT_EQ(Read(kTeam), 1);
    std::vector<std::string> errors;
    m_Parse.OnPackError = [&](int32_t index, const BYTE* data, int32_t length) {
        EXPECT_EQ(index, 6);
        errors.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    };
    EXPECT_EQ(Read(kTeam.substr(0, 11)), 0);
    EXPECT_EQ(ServerPackCatalogue::Static<tagMTeamRefresh>().PlayerID, 0);
    EXPECT_EQ(ServerPackCatalogue::Static<tagMTeamRefresh>().TeamLV, 0);
    EXPECT_EQ(errors, std::vector<std::string>{kTeam.substr(0, 11)});
}

TEST_F(ServerScriptReader, AnUnknownPairAnswersWhatThePreviousCallLeft)
{
    EXPECT_EQ(Read(kUnknown), 0) << "the first call after construction";
    ASSERT_EQ(Read(kTeam), 1);
    EXPECT_EQ(Read(kUnknown), 1) << "after a read packet";
    EXPECT_EQ(Read(kTeam.substr(0, 11)), 0);
    EXPECT_EQ(Read(kUnknown), 0) << "after a refused packet";
    EXPECT_EQ(Read(kTeam.substr(0, 1)), 0) << "one byte";
    EXPECT_EQ(m_Parse.OnRecvPacket(7, nullptr, 0), 0);
    EXPECT_EQ(m_Parse.m_PlayerIndex, 7);
}

TEST_F(ServerScriptReader, EveryKindOfTheTableHasItsReader)
{
    // The smallest packet of every kind, head and zero bytes: each one is read
    // (a fixed record) or refused by its own rule, never left to the previous
    // call's answer.
    struct Case
    {
        BYTE Group;
        BYTE Type;
        int Length;
    };
    const Case smallest[] = {
        {1, 8, 9},  {1, 19, 4}, {1, 22, 6}, {1, 23, 3}, {4, 5, 15}, {5, 2, 4},
        {6, 1, 8},  {6, 2, 16}, {6, 3, 12}, {8, 2, 3},  {9, 1, 9},  {9, 2, 5},
    };
    for (const Case& c : smallest)
    {
        SCOPED_TRACE(std::to_string(c.Group) + "/" + std::to_string(c.Type));
        std::string packet(static_cast<size_t>(c.Length), '\0');
        packet[0] = static_cast<char>(c.Group);
        packet[1] = static_cast<char>(c.Type);
        // Each answer below differs from what the call before it left.
        ASSERT_EQ(Read(kTeam.substr(0, 11)), 0);
        EXPECT_EQ(Read(packet), 1) << "empty texts and lists";
        ASSERT_EQ(Read(kTeam), 1);
        LogCapture log;
        EXPECT_EQ(Read(packet + '\0'), 0) << "a byte over";
        EXPECT_EQ(log.Texts(lsError).size(), 1u);
    }
}
