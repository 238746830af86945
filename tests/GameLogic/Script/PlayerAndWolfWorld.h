#pragma once
// The world the fighting views' tests run their scripts on: a copy with
// player 7 at (10, 10), registered and listed by the copy, and the wolf (NPC
// 1, type 1002) born beside it; what player 7 is sent and the fatal log lines
// the scripts leave are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/LogCapture.h"

class PlayerAndWolfWorld : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(7, 10, 10);
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_World->GetMapCopyPlayerManager()->AddPlayer(m_Player);
        m_Wolf = new GameNPC(m_World);
        EXPECT_TRUE(m_Wolf->Init(1002, nullptr));
        m_World->GetNPCManager()->AddNPC(m_Wolf);
        m_Wolf->Reborn(11, 10, false);
        m_Recorder.Reset();
        m_Log.Clear();
    }

    // What player 7's client (destination 1), or another of its
    // destinations, was sent, in order.
    std::vector<std::string> Sent(int destination = 1)
    {
        std::vector<std::string> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Player == 7 && p.Destination == destination)
                out.push_back(p.Bytes);
        return out;
    }

    std::vector<std::string> Fatal() { return m_Log.Texts(lsFatal); }

    Player* m_Player = nullptr;
    GameNPC* m_Wolf = nullptr;
    LogCapture m_Log;
};
