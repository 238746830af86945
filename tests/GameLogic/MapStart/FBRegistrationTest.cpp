// A dungeon copy's registration at the GameServer and the scripts' report
// that the map is ready, beside the map server's own registration.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"
#include "tests/GameLogic/GameWorld/PeerSocket.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The logic object: line 7, and a count of the ready reports it got.
struct LineLogic : IGameLogic
{
    int32_t RunLogicPass(int32_t) override { return 0; }
    void CreateGameWorldControlers(int32_t) override {}
    void ApplySetting(const MapServerSetting&) override {}
    int32_t GetLineID() const override { return 7; }
    void SetMapServerPrepared() override { ++Prepared; }
    int Prepared = 0;
};
LineLogic* g_Logic = nullptr;

// A packet that the GameServer relays for no player: u32 length of what
// follows, frame type 0, session 0, index 0xFFFF, kind 6, header bytes 0, data.
std::string RelayFrame(const std::string& data)
{
    return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(6).u8(0).u8(0).raw(data);
}

class FBRegistration : public testing::Test
{
protected:
    FBRegistration()
    {
        GameWorldManager::SetGameLogicFactory([](GameWorldManager*) -> IGameLogic* {
            g_Logic = new LineLogic();
            return g_Logic;
        });
        m_World = std::make_unique<WorldFixture>();
        GameWorldManager::SetGameLogicFactory(nullptr);
    }
    void SetUp() override
    {
        m_World->LoadSampleMap(); // map 101 on data map 101, copy n on line 1 + n
        m_World->Manager()->CreateGameWorlds(2);
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
    }
    void TearDown() override { m_Process->Stop(); }

    GameFB* FB() { return m_World->Manager()->GetGameWorldByIndex(0)->GetGameFB(); }

    std::unique_ptr<WorldFixture> m_World;
    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
    LogCapture m_Log;
};
} // namespace

TEST_F(FBRegistration, TheCurrentCopyRegistersWithItsLinesTheValueAndTheText)
{
    m_World->Manager()->SetCurGameWorldIndex(1);
    FB()->GameServer_RegisterFBInfo(0x71234, "boss:3");
    FB()->GameServer_RegisterFBInfo(-1, "");
    FB()->GameServer_FbInfoRefresh(0x10005);
    // Head 1/5, data map 101, line 7, the copy's line 2, the value cut to 16
    // bits, the text's length and the text.
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(Bytes().u8(1).u8(5).u32(101).u16(7).u32(2).u16(0x1234).u16(6).raw("boss:3")));
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(Bytes().u8(1).u8(5).u32(101).u16(7).u32(2).u16(0xFFFF).u16(0)));
    // Head 1/6 and the same without length and text: 14 bytes.
    EXPECT_EQ(m_Peer.ReadFrame(), RelayFrame(Bytes().u8(1).u8(6).u32(101).u16(7).u32(2).u16(5)));
    EXPECT_EQ(m_Log.Count("Line ID = 7, When Register FB!", lsInfo), 2) << "the refresh says nothing";
}

TEST_F(FBRegistration, WithoutACurrentCopyNothingIsSent)
{
    m_World->Manager()->SetCurGameWorldIndex(-1);
    FB()->GameServer_RegisterFBInfo(1, "x");
    FB()->GameServer_FbInfoRefresh(1);
    EXPECT_EQ(m_Log.Count("GameFB::GameServer_RegisterFBInfo, No GameWorld", lsFatal), 2);
    m_World->Manager()->SendHeartBeat();
    EXPECT_EQ(m_Peer.ReadFrame(), Bytes().u32(10).u8(0).u32(0).u16(0xFFFF).u8(7).u8(0).u8(0).b)
        << "the heartbeat is the first frame";
}

TEST_F(FBRegistration, TheScriptsReportOfAReadyMapReachesTheLogicObject)
{
    m_World->Manager()->BalanceServer_MapServerInitOK();
    m_World->Manager()->BalanceServer_MapServerInitOK();
    EXPECT_EQ(g_Logic->Prepared, 2) << "the registration controller decides what a second report does";
}
