#pragma once
// The map server between its connection and its start, for one test: a data
// root of its own (so that the block shared by the machine's map servers is
// this process's alone), the sample map loaded with two copies, and a peer
// that plays the GameServer's end of the link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "platform/brindlemoor/core/SysTableShareData.h"
#include "tests/GameLogic/GameWorld/PeerSocket.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/OwnDataRoot.h"

// The shared block and the library's game data as a fresh process finds
// them, so that the tests of one process do not see each other's loads.
inline void ForgetSharedLoads()
{
    ISysTableShareData* share = GetSysTableShareData();
    ASSERT_NE(share, nullptr);
    share->SetGameDataInitState(sdlNone);
    share->SetPyShareDataInitState(sdlNone);
    share->GetShareHeader()->DataCheckSum = 0;
    share->GetShareHeader()->ReInitFlag = 0;
}

class MapStartWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World = std::make_unique<WorldFixture>();
        m_World->LoadSampleMap();
        m_World->Manager()->CreateGameWorlds(2);
        ForgetSharedLoads();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
    }
    void TearDown() override
    {
        m_Process->Stop();
        m_World.reset();
        // The shared block outlives the test: a bundle a test left marked
        // loaded would be what the next test's tables are read from.
        ForgetSharedLoads();
        // A started map keeps its tables: the next test gets new ones.
        GameData_ReleaseGameDataPtr();
    }

    GameWorldManager* Manager() { return m_World->Manager(); }
    static ISysTableShareData* Share() { return GetSysTableShareData(); }

    // A frame of a finished record: u32 length of what follows, frame type 1,
    // the record.
    static std::string RawFrame(const std::string& record)
    {
        return Bytes().u32(static_cast<uint32_t>(1 + record.size())).u8(1).raw(record);
    }
    // A frame of a server packet for the GameServer itself (session 0, index
    // 0xFFFF, kind 6, header bytes 0): u32 length, frame type 0, the 9-byte
    // head, the data.
    static std::string RelayFrame(const std::string& data)
    {
        return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(6).u8(0).u8(0).raw(data);
    }
    // Whether nothing more came: a heartbeat is sent and must be the next frame.
    void ExpectNothingMore(const char* what)
    {
        Manager()->SendHeartBeat();
        EXPECT_EQ(m_Peer.ReadFrame(), Bytes().u32(10).u8(0).u32(0).u16(0xFFFF).u8(7).u8(0).u8(0).b) << what;
    }

    std::unique_ptr<WorldFixture> m_World;
    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
};
