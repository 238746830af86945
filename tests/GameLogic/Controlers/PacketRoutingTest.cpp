// The routing of a copy's queued packets: each packet of the player's current
// session goes by its kind to the client dispatcher, the GameServer
// dispatcher or the special packets; a packet of another session is dropped
// with its line; a packet that a dispatcher refuses kicks its player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoutingWorld.h"
#include "foundation/ILogger.h"

namespace
{
using PacketRoutingTest = RoutingWorld;

// What reached the two dispatchers' unhandled-packet slots, as (index, bytes).
struct Reached
{
    std::vector<std::pair<int, std::string>> Client;
    std::vector<std::pair<int, std::string>> Server;
};

void Watch(GameControlerManager& controls, Reached& reached)
{
    controls.GetServerPacketParse().OnUnhandledPack = [&reached](int32_t index, const BYTE* data, int32_t length) {
        reached.Client.emplace_back(index, std::string(reinterpret_cast<const char*>(data), size_t(length)));
    };
    controls.GetServerToServerPacketParse().OnUnhandledPack = [&reached](int32_t index, const BYTE* data,
                                                                         int32_t length) {
        reached.Server.emplace_back(index, std::string(reinterpret_cast<const char*>(data), size_t(length)));
    };
}

// (26, 3) is a client pair and (2, 1) a GameServer pair that no slot and no
// script take: they reach the unhandled-packet slots as they came.
const std::string kClientPack = Bytes().u8(26).u8(3).u8(1);
const std::string kServerPack = Bytes().u8(2).u8(1).u32(7);
} // namespace

TEST_F(PacketRoutingTest, EachKindTakesItsRoad)
{
    Reached reached;
    Watch(m_Controls, reached);
    Player* p = CopyPlayer(42);
    const int index = p->GetIndex();
    Queue(p, 1, kClientPack);
    Queue(p, 6, kServerPack);
    // A special packet: the battle query, answered on the other-server road.
    Queue(p, 2, Bytes().u8(4));
    m_Controls.ProcessPlayerPackets(100);

    EXPECT_EQ(reached.Client, (std::vector<std::pair<int, std::string>>{{index, kClientPack}}));
    EXPECT_EQ(reached.Server, (std::vector<std::pair<int, std::string>>{{index, kServerPack}}));
    EXPECT_EQ(SentOn(2), (std::vector<std::pair<int, std::string>>{{42, Bytes().u8(3).u8(0)}}));
    EXPECT_EQ(p->GetConnection().GetRecvPacketCount(), 0);
    EXPECT_TRUE(Kicks().empty());
}

TEST_F(PacketRoutingTest, APacketOfAnotherSessionIsDroppedWithItsLine)
{
    Reached reached;
    Watch(m_Controls, reached);
    Player* p = CopyPlayer(42);
    const int index = p->GetIndex();
    const std::string first = Bytes().u8(26).u8(3).u8(1);
    const std::string third = Bytes().u8(26).u8(3).u8(3);
    Queue(p, 1, first);
    p->GetConnection().PushRecvPacket(Packet(p, 0x0102ABCD, 1, Bytes().u8(26).u8(3).u8(2)));
    Queue(p, 1, third);
    m_Controls.ProcessPlayerPackets(100);

    EXPECT_EQ(reached.Client, (std::vector<std::pair<int, std::string>>{{index, first}, {index, third}}));
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"curPack.SessionID() != curPlayer->GetSessionID() curPack.SessionID() = "
                                       "0x0102abcd curPlayer->GetSessionID() = 0x0000002a"});
    EXPECT_TRUE(Kicks().empty()) << "a stale packet costs the player nothing";
}

TEST_F(PacketRoutingTest, ALoggedOffPlayersQueueIsLeftAsItIs)
{
    Reached reached;
    Watch(m_Controls, reached);
    Player* off = CopyPlayer(42);
    Player* on = CopyPlayer(43);
    off->GetConnection().SetIsLoginOff(1);
    Queue(off, 1, kClientPack);
    Queue(off, 6, kServerPack);
    Queue(on, 1, kClientPack);
    m_Controls.ProcessPlayerPackets(100);

    EXPECT_EQ(off->GetConnection().GetRecvPacketCount(), 2);
    EXPECT_EQ(reached.Client, (std::vector<std::pair<int, std::string>>{{on->GetIndex(), kClientPack}}));
    EXPECT_TRUE(reached.Server.empty());
}

TEST_F(PacketRoutingTest, WithoutACurrentCopyNothingHappens)
{
    Player* p = CopyPlayer(42);
    Queue(p, 1, Bytes().u8(0xFE).u8(0xFE));
    m_Manager->SetCurGameWorldIndex(-1);
    m_Log.Clear();
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(p->GetConnection().GetRecvPacketCount(), 1);
    EXPECT_EQ(m_Log.Count(), 0u);
}

// A packet the dispatcher refuses (shorter than its head, or a pair outside
// its table) ends the session: the two error lines, then the kick.
TEST_F(PacketRoutingTest, ARefusedPacketKicksItsPlayer)
{
    struct Case
    {
        BYTE Kind;
        std::string Data;
        std::string Hex;
    };
    const std::vector<Case> cases = {
        {6, Bytes().u8(8), "08 "},
        {1, Bytes().u8(0xFE).u8(0x01).u8(0x33), "FE 01 33 "},
        {6, Bytes().u8(8).u8(0xEE), "08 EE "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Hex);
        Player* p = CopyPlayer(42);
        p->GetScriptAccess().SetIP("10.0.0.7");
        m_Recorder.Packets.clear();
        m_Log.Clear();
        Queue(p, c.Kind, c.Data);
        m_Controls.ProcessPlayerPackets(100);
        EXPECT_EQ(m_Log.Texts(lsError),
                  (std::vector<std::string>{"GameControlerManager::OnError, PlayerIndex = " +
                                                std::to_string(p->GetIndex()) + ", data = " + c.Hex,
                                            "acc42|Pack Error Kick ip = 10.0.0.7",
                                            "0x2a\t42\tMapServer  Player::Kick  ID = 42, name = P42,  reason = 12"}));
        EXPECT_EQ(Kicks(), (std::vector<std::pair<int, int>>{{42, 12}}));
        m_Manager->GetPlayerManager()->DeletePlayerByIndex(p->GetIndex());
    }
}

// A known pair whose record does not read reaches OnError through the
// dispatcher's read-error slot; the dispatcher reports it handled, so the
// routing does not report it a second time.
TEST_F(PacketRoutingTest, ARecordThatDoesNotReadIsReportedOnce)
{
    Player* p = CopyPlayer(42);
    // The family-war start: a count of one and no entry after it.
    Queue(p, 6, Bytes().u8(8).u8(2).u8(1));
    m_Controls.ProcessPlayerPackets(100);
    EXPECT_EQ(m_Log.Count("GameControlerManager::OnError, PlayerIndex = " + std::to_string(p->GetIndex())), 1);
    EXPECT_EQ(Kicks(), (std::vector<std::pair<int, int>>{{42, 12}}));
}

TEST_F(PacketRoutingTest, AnErrorForAnIndexWithoutAPlayerOnlyLogs)
{
    const BYTE data[] = {0x30, 0x31};
    m_Controls.OnError(77, data, 2);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"GameControlerManager::OnError, PlayerIndex = 77, data = 30 31 "});
    EXPECT_TRUE(m_Recorder.Packets.empty());
}
