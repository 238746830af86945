// The packets of the server queue: every kind and first byte to its branch,
// the registration's answer with the line number, the checks of a GameServer
// packet for a player, and the packets handed on to their player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogicWorld.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/ServerQueueDispatch.h"

namespace
{
const auto* const g_OwnDataRoot = ::testing::AddGlobalTestEnvironment(new OwnDataRoot);

using Branch = ServerQueueDispatch::Branch;

// A server-queue packet as the pass pops it.
struct QueuedPacket
{
    QueuedPacket(DWORD session, WORD index, BYTE kind, const std::string& data)
    {
        Packet.SetSessionID(session);
        Packet.SetIndexInGameServer(index);
        Packet.SetPackType(kind);
        Packet.ReadData(data.data(), static_cast<int>(data.size()));
    }
    MMORPG::MMORPGPacket Packet;
};

TEST(SpecialPacketBranch, TheKindDecidesFirstThenTheFirstByte)
{
    struct Case
    {
        BYTE Kind;
        std::string Data;
        Branch Expected;
    };
    const Case cases[] = {
        {4, Bytes().u8(7).b, Branch::Login},
        {6, Bytes().u8(1).b, Branch::GameServerPack},
        {7, Bytes().u8(96).b, Branch::Ignored},
        {0, Bytes().u8(7).b, Branch::ChangeMapAsk},
        {0, Bytes().u8(15).b, Branch::ServerVersion},
        {0, Bytes().u8(1).b, Branch::Registered},
        {0, Bytes().u8(81).b, Branch::DBSaveResult},
        {0, Bytes().u8(96).b, Branch::SysGameData},
        {0, Bytes().u8(97).b, Branch::PySysGameData},
        {0, Bytes().u8(19).b, Branch::ReloadGameData},
        {0, Bytes().u8(8).b, Branch::PlayerRemap},
        {3, Bytes().u8(1).b, Branch::Registered},
        {1, Bytes().u8(8).b, Branch::PlayerRemap},
        {0, Bytes().u8(2).b, Branch::PassToPlayer},
        {3, Bytes().u8(0).b, Branch::PassToPlayer},
        {0, std::string(), Branch::PassToPlayer},
        {4, std::string(), Branch::Login},
    };
    for (const Case& c : cases)
    {
        QueuedPacket p(1, 2, c.Kind, c.Data);
        EXPECT_EQ(ServerQueueDispatch::Classify(p.Packet), c.Expected)
            << "kind " << int(c.Kind) << ", first byte " << (c.Data.empty() ? -1 : int(uint8_t(c.Data[0])));
    }
}

class SpecialPacket : public LogicWorld
{
protected:
    void Dispatch(DWORD session, WORD index, BYTE kind, const std::string& data)
    {
        QueuedPacket p(session, index, kind, data);
        Logic()->ProcessSpecialPacket(p.Packet);
    }
    // Whether nothing went to the GameServer: a heartbeat is sent and must be
    // the next frame.
    void ExpectNothingSent(const char* what)
    {
        Manager()->SendHeartBeat();
        EXPECT_EQ(m_Peer.ReadFrame(), Bytes().u32(10).u8(0).u32(0).u16(0xFFFF).u8(7).u8(0).u8(0).b) << what;
    }
};

TEST_F(SpecialPacket, AnIgnoredKindLeavesNoTrace)
{
    Dispatch(5, 0, 7, Bytes().u8(1).u32(9).b);
    EXPECT_EQ(m_Log.Count(), 0u);
    EXPECT_EQ(Logic()->GetLineID(), -1);
    EXPECT_EQ(Proxy()->GetRecvPacketCount(), 0);
    ExpectNothingSent("kind 7");
}

// The registration's answer: acknowledged, then the line number, read from a
// record of exactly 5 bytes; a longer one is logged and read all the same, a
// shorter one is logged and cannot give a line number.
TEST_F(SpecialPacket, TheRegistrationAnswerGivesTheLineNumber)
{
    struct Case
    {
        const char* What;
        std::string Data;
        int32_t LineID;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"5 bytes", Bytes().u8(1).u32(9).b, 9,
         {"Map Register OK!", "地图注册成功", "Set LineID = 9", "Map Register LineNO:9"}},
        {"6 bytes", Bytes().u8(1).u32(12).u8(0xFF).b, 12,
         {"Map Register OK!", "地图注册成功", "Error in tagBMSendLineNo : 01 0C 00 00 00 FF  ", "Set LineID = 12",
          "Map Register LineNO:12"}},
        {"4 bytes", Bytes().u8(1).u8(7).u8(0).u8(0).b, 12,
         {"Map Register OK!", "地图注册成功", "Error in tagBMSendLineNo : 01 07 00 00  "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        m_Log.Clear();
        Dispatch(0, 0xFFFF, 0, c.Data);
        EXPECT_TRUE(Logic()->GetGameControlerManager()->GetMapServerLoginControler()->IsRegistered());
        EXPECT_EQ(Logic()->GetLineID(), c.LineID);
        std::vector<std::string> texts;
        for (const auto& line : m_Log.Lines())
            texts.push_back(line.second);
        EXPECT_EQ(texts, c.Lines);
    }
}

// The maps of a process started with "ALL" read one server queue, and the
// GameServer's acknowledgement names no map: each acknowledgement registers
// the map whose registration it answers, in the order the registrations went
// out, whichever map's pass reads it.
TEST_F(SpecialPacket, EachAcknowledgementRegistersTheMapItAnswers)
{
    // A map of the process with a logic object and controllers of its own.
    struct HostedMap
    {
        explicit HostedMap(DWORD realMapID) : RealMapID(realMapID)
        {
            CGameLogic::InstallFactory();
            Manager = std::make_unique<GameWorldManager>();
            GameWorldManager::SetGameLogicFactory(nullptr);
            Logic = dynamic_cast<CGameLogic*>(Manager->GetGameLogic());
            GetGameWorldUniverse()->SetCurGameWorldManager(Manager.get());
            Manager->SetMapID(static_cast<int32_t>(realMapID));
            Logic->Init("", "");
            Manager->CreateGameWorlds(1);
            Manager->SetServerState(mssConnecting);
        }
        ~HostedMap()
        {
            GetGameWorldUniverse()->SetCurGameWorldManager(Manager.get());
            Manager.reset();
        }
        MapServerLoginControler* Login() { return Logic->GetGameControlerManager()->GetMapServerLoginControler(); }

        DWORD RealMapID;
        std::unique_ptr<GameWorldManager> Manager;
        CGameLogic* Logic = nullptr;
    };
    // The state packet "registered" of a map: kind 6 to the GameServer.
    auto registeredState = [](DWORD realMapID) {
        return PacketFrame(0, 0xFFFF, 6, Bytes().u8(8).u8(7).u8(0).u32(realMapID).u8(mssIniting).b);
    };
    struct Case
    {
        const char* What;
        int Reader; // the map whose pass reads both acknowledgements
    };
    const Case cases[] = {{"the first map reads both", 0}, {"the second map reads both", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        HostedMap maps[] = {HostedMap(101), HostedMap(201)};
        for (HostedMap& map : maps)
        {
            GetGameWorldUniverse()->SetCurGameWorldManager(map.Manager.get());
            map.Login()->RegisterMapServer();
            const std::string frame = m_Peer.ReadFrame();
            ASSERT_GE(frame.size(), 10u);
            EXPECT_EQ(frame.substr(6, 4), Bytes().u32(map.RealMapID).b) << "the registration of " << map.RealMapID;
        }
        HostedMap& reader = maps[c.Reader];
        GetGameWorldUniverse()->SetCurGameWorldManager(reader.Manager.get());
        m_Log.Clear();
        for (DWORD line : {7u, 8u})
        {
            QueuedPacket p(0, 0xFFFF, 0, Bytes().u8(1).u32(line).b);
            reader.Logic->ProcessSpecialPacket(p.Packet);
        }
        EXPECT_EQ(GetGameWorldUniverse()->GetCurGameWorldManager(), reader.Manager.get()) << "the reader stays current";
        EXPECT_EQ(maps[0].Logic->GetLineID(), 7);
        EXPECT_EQ(maps[1].Logic->GetLineID(), 8);
        for (HostedMap& map : maps)
        {
            EXPECT_TRUE(map.Login()->IsRegistered()) << map.RealMapID;
            EXPECT_TRUE(map.Manager->GetRegisteredAtGameServer()) << map.RealMapID;
            EXPECT_EQ(map.Manager->GetServerState(), mssIniting) << map.RealMapID;
            EXPECT_EQ(m_Peer.ReadFrame(), registeredState(map.RealMapID));
        }
        EXPECT_EQ(m_Log.Count("Map Register LineNO:7", lsInfo), 1);
        EXPECT_EQ(m_Log.Count("Map Register LineNO:8", lsInfo), 1);
        GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
        ExpectNothingSent("one state packet a map");
    }
    GetGameWorldUniverse()->SetCurGameWorldManager(Manager());
}

TEST_F(SpecialPacket, ASaveResultIsOnlyLogged)
{
    Dispatch(0, 0xFFFF, 0, Bytes().u8(81).u32(1).b);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"DbSaveServer is not oepn, dgUpdateMapServerCrashData should to send to RouterServer！"});
    ExpectNothingSent("type 81");
}

TEST_F(SpecialPacket, TheServerVersionIsTakenOver)
{
    Dispatch(0, 0xFFFF, 0, Bytes().u8(15).u32(321).b);
    EXPECT_EQ(Manager()->GetServerVersion(), 321);
}

// The system-data types reach their loader, which refuses a packet too short
// for its head with a line naming the type.
TEST_F(SpecialPacket, TheSystemDataTypesReachTheirLoader)
{
    // The registration asked for both data.
    GetSysTableShareData()->SetGameDataInitState(sdlLoading);
    GetSysTableShareData()->SetPyShareDataInitState(sdlLoading);
    for (BYTE type : {96, 97, 19})
    {
        m_Log.Clear();
        Dispatch(0, 0xFFFF, 0, Bytes().u8(type).u8(0).b);
        EXPECT_EQ(m_Log.Count("Type = " + std::to_string(type) + " refused"), 1) << int(type);
    }
}

// A GameServer packet for a player: checked against the slot its index names
// before the GameServer dispatch takes it.
TEST_F(SpecialPacket, AGameServerPacketForAPlayerIsCheckedFirst)
{
    std::vector<int32_t> dispatched;
    Logic()->GetGameControlerManager()->GetServerToServerPacketParse().Bind<tagLMUpdataLastOrderId>(
        4, 6, [&dispatched](int32_t index, const tagLMUpdataLastOrderId&) { dispatched.push_back(index); });
    const std::string order = Bytes().u8(4).u8(6).u32(1001).raw(std::string(40, 'A')).b;

    Player* live = LivePlayer(5, 1001);
    Player* gone = LivePlayer(6, 1002);
    gone->GetConnection().SetIsLoginOff(1);
    const WORD liveIndex = static_cast<WORD>(live->GetIndex());
    const WORD goneIndex = static_cast<WORD>(gone->GetIndex());
    const WORD emptyIndex = static_cast<WORD>(goneIndex + 1);
    Player* empty = Players()->GetPlayerByIndex(emptyIndex);
    ASSERT_TRUE(empty->IsEmpty());
    // The session check comes first: an empty slot is reported only for a
    // packet of the session that the slot still holds.
    empty->SetSessionID(8);

    struct Case
    {
        const char* What;
        DWORD Session;
        WORD Index;
        bool Dispatched;
        std::vector<std::string> Warnings;
    };
    const Case cases[] = {
        {"a live player of the session", 5, liveIndex, true, {}},
        {"session 0: no lookup", 0, goneIndex, true, {}},
        {"session 0 and no player", 0, 500, true, {}},
        {"a player of another session", 9, liveIndex, false, {"GameServer封包验证错误, 吃包5(CurPlayerID) != 9(SessionID)"}},
        {"an empty slot", 8, emptyIndex, false,
         {"GameLogic\\GameLogic : 896, 玩家为空index = " + std::to_string(emptyIndex)}},
        {"a player that logged off", 6, goneIndex, false, {}},
        {"no player at an index other than 0", 5, 500, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        m_Log.Clear();
        dispatched.clear();
        Dispatch(c.Session, c.Index, 6, order);
        EXPECT_EQ(dispatched, c.Dispatched ? std::vector<int32_t>{c.Index} : std::vector<int32_t>{});
        EXPECT_EQ(m_Log.Texts(lsWarning), c.Warnings);
        EXPECT_EQ(m_Log.Count(), c.Warnings.size());
    }
}

// With no player in the pool at all, index 0 passes as the GameServer's own.
TEST_F(SpecialPacket, AGameServerPacketAtIndexZeroWithNoPlayerIsDispatched)
{
    int dispatched = 0;
    Logic()->GetGameControlerManager()->GetServerToServerPacketParse().Bind<tagLMUpdataLastOrderId>(
        4, 6, [&dispatched](int32_t, const tagLMUpdataLastOrderId&) { ++dispatched; });
    ASSERT_EQ(Players()->GetPlayerByIndex(0), nullptr);
    Dispatch(5, 0, 6, Bytes().u8(4).u8(6).u32(1).raw(std::string(40, 'A')).b);
    EXPECT_EQ(dispatched, 1);
}

// A GameServer packet that the dispatch cannot place is reported, not lost
// without a trace.
TEST_F(SpecialPacket, AGameServerPacketTheDispatchRefusesIsLogged)
{
    Dispatch(0, 500, 6, Bytes().u8(0xEE).u8(0xEE).u8(1).b);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{
                  "CGameLogic::ProcessSpecialPacket GameServer packet refused, index = 500, data = EE EE 01 "});
}

// Any other type is a packet for one player: handed back to the library for
// the player of its index and session, dropped silently otherwise.
TEST_F(SpecialPacket, AnOtherTypeGoesToItsPlayerOrNowhere)
{
    Player* live = LivePlayer(5, 1001);
    const WORD liveIndex = static_cast<WORD>(live->GetIndex());
    const WORD emptyIndex = static_cast<WORD>(liveIndex + 1);
    struct Case
    {
        const char* What;
        DWORD Session;
        WORD Index;
        bool Passed;
    };
    const Case cases[] = {
        {"the player of its session", 5, liveIndex, true},
        {"a player of another session", 6, liveIndex, false},
        {"no player", 5, 500, false},
        {"an empty slot of the same session", 0, emptyIndex, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        m_Log.Clear();
        Dispatch(c.Session, c.Index, 3, Bytes().u8(0x30).u8(0x02).b);
        EXPECT_EQ(Proxy()->GetRecvPacketCount(), c.Passed ? 1 : 0);
        EXPECT_EQ(m_Log.Count(), 0u);
        // The pass takes it from there onto the player's own queue.
        Logic()->DrainClientPackets();
        EXPECT_EQ(live->GetConnection().GetRecvPacketCount(), c.Passed ? 1 : 0);
        MMORPG::MMORPGPacket taken;
        while (live->GetConnection().PopRecvPacket(taken))
        {
        }
    }
}
} // namespace
