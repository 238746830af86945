// The script road of a GameServer packet: the dispatch queues a packet of a
// pair that "ServerScript.ini" registers, unread; the frame's script work
// reads it into its static record (the reader the catalogue registered for
// the pair) and calls the registered server script, which reads the packet
// through its view.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
const char* kRegistry = "[ServerPackets]\n"
                        "ScriptName=server_packets.py\n"
                        "RegisterPackCount=3\n"
                        "PacketCMD_1=2\nPacketSubCMD_1=1\nPacketCallFunc_1=OnTeam\n"
                        "PacketCMD_2=6\nPacketSubCMD_2=1\nPacketCallFunc_2=OnFriends\n"
                        "PacketCMD_3=9\nPacketSubCMD_3=1\nPacketCallFunc_3=OnMergeRegister\n";

class ServerPackScriptRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Loader = GetServerScriptLoader();
        ASSERT_TRUE(m_Loader->Load(m_ProgramDir.Path(), m_Dir.Write("ServerScript.ini", kRegistry),
                                   std::string(MS_SCRIPT_TEST_DIR) + "/py/"));
        ASSERT_EQ(PutTestPathsFirst(), "");
        ASSERT_EQ(RunPython("import server_packets\nserver_packets.Reset()\n"), "");
    }
    void TearDown() override
    {
        m_Loader->SetPackErrorHook(nullptr);
        // Nothing of this test stays queued for another.
        m_Loader->Process(0, 0, 0);
    }

    BYTE Dispatch(int32_t index, DWORD tick, const Bytes& packet)
    {
        // A buffer of exactly the packet's size: nothing past it is read.
        std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
        return m_Parse.OnRecvPacket(index, tick, exact.data(), static_cast<int32_t>(exact.size()));
    }

    TempDir m_Dir;
    TempDir m_ProgramDir;
    ScriptLoader* m_Loader = nullptr;
    ServerToServerPacketParse m_Parse;
};

Bytes MergeRegister(const std::string& password)
{
    return Bytes().u8(9).u8(1).u8(0).u32(0).u8(5).raw("alice").u8(static_cast<BYTE>(password.size())).raw(password);
}
} // namespace

TEST_F(ServerPackScriptRoad, AQueuedPacketReachesItsServerScriptRead)
{
    ASSERT_EQ(Dispatch(7, 1234, Bytes().u8(2).u8(1).i32(501).i32(-502).u8(3).u8(4)), 1);
    ASSERT_EQ(Dispatch(8, 1235, Bytes().u8(6).u8(1).i32(40).u16(2).i32(41).i32(100).i32(3).i32(42).i32(-200).i32(4)), 1);
    ASSERT_EQ(Dispatch(9, 1236, MergeRegister(std::string("se\0same", 7))), 1);
    // Queued unread; the scripts run with the frame's script work.
    EXPECT_EQ(m_Loader->m_PlayerInputQueue.Count(), 3);
    ASSERT_EQ(RunPython("import server_packets\nassert server_packets.received == []\n"), "");

    m_Loader->Process(0, 0, 0);
    EXPECT_EQ(m_Loader->m_ServerPythonPacketParse.m_PlayerIndex, 9);
    EXPECT_EQ(RunPython("import server_packets\n"
                        "got = server_packets.received\n"
                        "assert got == [('Team', 7, 1234, 501, -502, 3, 4),\n"
                        "               ('Friends', 8, 1235, 40, [(41, 100, 3), (42, -200, 4)], 1),\n"
                        "               ('MergeRegister', 9, 1236, 0, b'', b'alice', b'se\\x00same')], got\n"),
              "");
}

TEST_F(ServerPackScriptRoad, APacketItsRecordRefusesNeverReachesItsScriptAndItsSecretStaysHidden)
{
    std::vector<std::pair<int32_t, std::string>> errors;
    m_Loader->SetPackErrorHook([&](int32_t index, const BYTE* data, int32_t length) {
        errors.emplace_back(index, std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
    });
    LogCapture log;
    // A byte over after the password; a friend list cut inside its second entry.
    const Bytes over = MergeRegister("sesame").u8(0x7E);
    const Bytes cut = Bytes().u8(6).u8(1).i32(40).u16(2).i32(41).i32(100).i32(3).i32(42);
    ASSERT_EQ(Dispatch(4, 10, over), 1);
    ASSERT_EQ(Dispatch(5, 11, cut), 1);
    ASSERT_EQ(Dispatch(6, 12, Bytes().u8(2).u8(1).i32(1).i32(2).u8(3).u8(4)), 1);
    m_Loader->Process(0, 0, 0);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::make_pair(4, over.b));
    EXPECT_EQ(errors[1], std::make_pair(5, cut.b));
    // Only the good packet ran its script; the queue goes on after a bad one.
    EXPECT_EQ(RunPython("import server_packets\n"
                        "assert server_packets.received == [('Team', 6, 12, 1, 2, 3, 4)], server_packets.received\n"),
              "");
    // The refusal is logged with the packet, its password masked.
    const std::vector<std::string> refused = log.Lines("m_ServerPythonPacketParse.OnRecvPacket, ");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].rfind("m_ServerPythonPacketParse.OnRecvPacket, 09 01 00 ", 0), 0u) << refused[0];
    EXPECT_NE(refused[0].find("** "), std::string::npos) << refused[0];
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.second.find("73 65 73 61 6D 65"), std::string::npos) << line.second;
}
