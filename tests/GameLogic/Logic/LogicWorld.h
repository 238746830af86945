#pragma once
// The sample map with two copies and its logic object as the start-up makes
// it, linked to a peer that plays the GameServer, on a held clock. Packets
// come from the peer as frames and wait in the library's receive queue until
// the pass takes them; the profiler counts the steps of each pass.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "GameLogic/CGameLogic.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CProfile.h"
#include "foundation/CProfileListView.h"
#include "foundation/IMapServerNetProxy.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "foundation/TextHelpers.h"
#include "tests/GameLogic/MapStart/MapStartWorld.h"
#include "tests/common/LogCapture.h"
#include "tests/foundation/FakeClock.h"

class LogicWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGameLogic::InstallFactory();
        m_World = std::make_unique<WorldFixture>();
        GameWorldManager::SetGameLogicFactory(nullptr);
        m_World->LoadSampleMap();
        ASSERT_NE(Logic(), nullptr);
        Logic()->Init("", "");
        Manager()->CreateGameWorlds(2);
        ForgetSharedLoads();
        m_Process = GetGameServerProcess();
        ASSERT_TRUE(m_Process->Start());
        ASSERT_TRUE(m_Process->Connect("127.0.0.1", m_Peer.Port()));
        ASSERT_TRUE(m_Peer.Accept());
        // Nothing of an earlier test of this process waits in the queues.
        while (MMORPG::MMORPGPacket* left = Proxy()->PopRecvPacket())
            Proxy()->FreePacket(left);
        MMORPG::MMORPGPacket left;
        while (Proxy()->PopServerPacket(left))
        {
        }
        m_Log.Clear();
    }
    void TearDown() override
    {
        SetProfileEnabled(false);
        m_Process->Stop();
        m_World.reset();
        GameData_ReleaseGameDataPtr();
    }

    GameWorldManager* Manager() { return m_World->Manager(); }
    CGameLogic* Logic() { return dynamic_cast<CGameLogic*>(Manager()->GetGameLogic()); }
    IMapServerNetProxy* Proxy() { return m_Process->GetNetProxy(); }
    PlayerManager* Players() { return Manager()->GetPlayerManager(); }

    // A packet frame: u32 length of what follows, frame type 0, the 9-byte
    // head (session u32, index u16, kind u8, header bytes 7 and 8), the data.
    static std::string PacketFrame(DWORD session, WORD index, BYTE kind, const std::string& data)
    {
        return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(session).u16(index).u8(kind).u8(0).u8(0).raw(
            data);
    }
    // A raw record of the GameServer: u32 length, frame type 1, the record.
    static std::string RawFrame(const std::string& record)
    {
        return Bytes().u32(static_cast<uint32_t>(1 + record.size())).u8(1).raw(record);
    }

    // Sends the frames and waits until the receive queue holds `expected`.
    void Arrive(const std::string& frames, int expected)
    {
        ASSERT_TRUE(m_Peer.Send(frames));
        for (int i = 0; i < 1000 && Proxy()->GetRecvPacketCount() < expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(Proxy()->GetRecvPacketCount(), expected);
    }

    // A live player of the session in copy `copy`, at a pool index of its own.
    Player* LivePlayer(DWORD session, int id, int copy = 0)
    {
        Player* player = Players()->AddPlayer(session);
        EXPECT_NE(player, nullptr);
        player->SetID(id);
        // A copy keeps its players by name as well: each needs its own.
        SetFixedText(player->GetPlayerData().PlayerName, sizeof player->GetPlayerData().PlayerName,
                     FormatStr("P%d", id));
        player->SetIndexInGameServer(player->GetIndex());
        GameWorld* world = Manager()->GetGameWorldByIndex(copy);
        player->SetGameWorld(world);
        world->GetMapCopyPlayerManager()->AddPlayer(player);
        return player;
    }

    // A full pass at `now`, after any player has logged in.
    int32_t PassAt(DWORD now)
    {
        m_Clock.SetTick(now);
        return Logic()->RunLogicPass(1);
    }

    // How often a profiler step of this thread has run so far.
    static int StepCount(const std::string& name)
    {
        CProfileListView view;
        view.Refresh();
        const DWORD thread = CProfile::CurrentThreadID();
        int count = 0;
        for (int i = 0; i < view.GetCount(CProfileListView::kByCount); ++i)
        {
            const tagNodeValue* row = view.GetNode(CProfileListView::kByCount, i);
            if (row->ThreadID == thread && row->Name == name)
                count += static_cast<int>(row->Count);
        }
        return count;
    }

    FakeClock m_Clock;
    std::unique_ptr<WorldFixture> m_World;
    PeerSocket m_Peer;
    IGameServerProcess* m_Process = nullptr;
    LogCapture m_Log;
};
