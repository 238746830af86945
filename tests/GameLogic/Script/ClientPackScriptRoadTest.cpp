// The script road of a client packet: the dispatch queues a packet of a pair
// that "Script.ini" registers, the frame's script work decodes it into its
// static record (the reader the catalogue registered for the pair) and calls
// the registered function, which reads the packet through its view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/ClientPack/ServerPacketParse.h"
#include "PackScriptRoad.h"

namespace
{
const char* kRegistry = "[ClientPackets]\n"
                        "ScriptName=client_packets.py\n"
                        "RegisterPackCount=3\n"
                        "PacketCMD_1=1\n"
                        "PacketSubCMD_1=2\n"
                        "PacketCallFunc_1=OnChooseRole\n"
                        "PacketCMD_2=2\n"
                        "PacketSubCMD_2=6\n"
                        "PacketCallFunc_2=OnTalkMi\n"
                        "PacketCMD_3=24\n"
                        "PacketSubCMD_3=1\n"
                        "PacketCallFunc_3=OnGeneralPack\n";

class ClientPackScriptRoad : public PackScriptRoad<ServerPacketParse, &GetClientScriptLoader>
{
protected:
    ClientPackScriptRoad() : PackScriptRoad("Script.ini", kRegistry, "client_packets") {}
};
} // namespace

TEST_F(ClientPackScriptRoad, AQueuedPacketReachesItsScriptDecoded)
{
    ASSERT_EQ(Dispatch(7, 1234, Bytes().u8(1).u8(2).i32(-5)), 1);
    ASSERT_EQ(Dispatch(8, 1235, Bytes().u8(2).u8(6).u8(1).u8(3).raw("bob").u16(2).raw("hi")), 1);
    ASSERT_EQ(Dispatch(9, 1236, Bytes().u8(24).u8(1).u16(3).raw(std::string("\0x\0", 3))), 1);
    // Queued, not yet run: the scripts run with the frame's script work.
    EXPECT_EQ(m_Loader->m_PlayerInputQueue.Count(), 3);
    ASSERT_EQ(RunPython("import client_packets\nassert client_packets.received == []\n"), "");

    m_Loader->Process(0, 0, 0);
    EXPECT_EQ(m_Loader->m_PythonPacketParse.PlayerKey, 9);
    EXPECT_EQ(RunPython("import client_packets\n"
                        "got = client_packets.received\n"
                        "assert got == [('ChooseRole', 7, 1234, -5), ('TalkMi', 8, 1235, 1, b'bob', b'hi'),\n"
                        "               ('GeneralPack', 9, 1236, b'\\x00x\\x00')], got\n"),
              "");
}

TEST_F(ClientPackScriptRoad, APacketItsRecordRefusesNeverReachesItsScript)
{
    std::vector<std::pair<int32_t, std::string>> errors;
    m_Loader->SetPackErrorHook([&](int32_t index, const BYTE* data, int32_t length) {
        errors.emplace_back(index, std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
    });
    // On the script road the dispatch reads no record: its read-error slot
    // stays out of it, and the registry's pack-error hook reports the packet.
    int dispatchErrors = 0;
    m_Parse.OnPackError = [&](int32_t, const BYTE*, int32_t) { ++dispatchErrors; };
    // Known pairs, so the dispatch takes them (1); the decoder refuses them
    // when their script would run: a byte over, a text that runs past.
    const Bytes over = Bytes().u8(1).u8(2).i32(-5).u8(0);
    const Bytes cut = Bytes().u8(2).u8(6).u8(1).u8(9).raw("bob");
    ASSERT_EQ(Dispatch(4, 10, over), 1);
    ASSERT_EQ(Dispatch(5, 11, cut), 1);
    ASSERT_EQ(Dispatch(6, 12, Bytes().u8(1).u8(2).i32(3)), 1);
    m_Loader->Process(0, 0, 0);

    EXPECT_EQ(dispatchErrors, 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::make_pair(4, over.b));
    EXPECT_EQ(errors[1], std::make_pair(5, cut.b));
    // Only the good packet ran its script; the queue goes on after a bad one.
    EXPECT_EQ(RunPython("import client_packets\n"
                        "assert client_packets.received == [('ChooseRole', 6, 12, 3)], client_packets.received\n"),
              "");
}

TEST_F(ClientPackScriptRoad, APairWithoutAScriptIsDroppedAndNothingQueued)
{
    // (1, 3) is a known pair that the registry does not hold.
    ASSERT_EQ(Dispatch(7, 1, Bytes().u8(1).u8(3).u8(0)), 1);
    EXPECT_EQ(m_Loader->m_PlayerInputQueue.Count(), 0);
    // A pair outside the table is refused before the registry is asked.
    EXPECT_EQ(Dispatch(7, 1, Bytes().u8(1).u8(6).u8(0)), 0);
    EXPECT_EQ(m_Loader->m_PlayerInputQueue.Count(), 0);
}
