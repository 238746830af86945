#pragma once
// The world of the object-view tests: a copy with players 1 ("First") and 2
// ("Second") standing near each other and player 3 ("Third") farther off, all
// registered in the map's pool and the copy's list (player 3 also due for
// processing), the pass's tick 700, and a record of every packet sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

class GameObjViewWorld : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Manager->SetCurGameWorldIndex(0);
        m_Manager->SetTick(700);
        const char* names[] = {"First", "Second", "Third"};
        const int places[][2] = {{10, 10}, {12, 10}, {30, 30}};
        for (int i = 0; i < 3; ++i)
        {
            Player* p = AddPlayer(i + 1, places[i][0], places[i][1]);
            tagDBPlayer& data = p->GetPlayerData();
            std::strcpy(data.PlayerName, names[i]);
            std::strcpy(data.AccID, ("acc" + std::to_string(i + 1)).c_str());
            m_Manager->GetPlayerManager()->RegistPlayer(p);
            m_World->GetMapCopyPlayerManager()->AddPlayer(p);
            m_Players.push_back(p);
        }
        m_World->GetMapCopyPlayerManager()->AddActivePlayer(m_Players[2]);
        m_Recorder.Reset();
    }

    // The packets player `id` sent on a destination.
    std::vector<std::string> Sent(int id, int destination)
    {
        std::vector<std::string> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Player == id && p.Destination == destination)
                out.push_back(p.Bytes);
        return out;
    }
    // The IDs of the players that got a packet, in order.
    std::vector<int> Receivers()
    {
        std::vector<int> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            out.push_back(p.Player);
        return out;
    }

    // A refresh of a player property as the client reads it (17 bytes).
    static std::string Refresh(int id, int code, int value, int value2 = 0)
    {
        return Bytes().u8(0x04).u8(0x18).u32(DWORD(id)).u8(1).u16(WORD(code)).u32(DWORD(value)).u32(DWORD(value2)).b;
    }

    std::vector<Player*> m_Players;
    LogCapture m_Log;
};
