#pragma once
// The controller world with the map's copy 0 current, players listed in it,
// packets put on a player's own queue as the logic pass puts them there, the
// class scripts of the other servers' answers registered, and what the
// players sent (kicks among them) at hand.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ControlerWorld.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/MMORPGPacket.h"
#include "tests/common/ByteBuilder.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"

class RoutingWorld : public ControlerWorld
{
protected:
    void SetUp() override
    {
        ControlerWorld::SetUp();
        std::string registry = Registry();
        for (const char* name : {"PlayerDisconnect", "PlayerLogin", "PlayerCanResetWorldPos",
                                 "PlayerChangeMapFailCallback", "DataServer_QueryNewGuyCardState", "DB_PushRecharge",
                                 "DM_MergePlayerData"})
            registry += std::string("[") + name + "]\nScriptName=Answers.py\nRegType=1\nClassName=" + name +
                        "\nFuncName=On" + name + "\n";
        ASSERT_TRUE(Loader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", registry), m_Dir.Path()));
        Loader()->m_PlayerMessageQueue.Clear();
        m_Manager->SetCurGameWorldIndex(0);
        m_Manager->SetTick(5000);
    }
    void TearDown() override
    {
        Loader()->m_PlayerMessageQueue.Clear();
        ControlerWorld::TearDown();
    }

    // A player registered in the map and in copy 0, as a login leaves it:
    // its session is its ID, its name "P<id>" and its account "acc<id>". The
    // lines of its registration are not kept.
    Player* CopyPlayer(int id)
    {
        Player* player = AddPlayer(id, 5, 5);
        SetFixedText(player->GetPlayerData().PlayerName, 33, "P" + std::to_string(id));
        SetFixedText(player->GetPlayerData().AccID, 65, "acc" + std::to_string(id));
        m_Manager->GetPlayerManager()->RegistPlayer(player);
        player->SetFBRegistered(true);
        m_World->GetMapCopyPlayerManager()->AddPlayer(player);
        m_Log.Clear();
        return player;
    }

    // A packet as the game-process library hands it out, addressed to the
    // player's pool slot.
    static MMORPG::MMORPGPacket* Packet(Player* player, DWORD session, BYTE kind, const std::string& data)
    {
        MMORPG::MMORPGPacket* made = GetGameServerProcess()->GetNetProxy()->NewPacket();
        made->SetSessionID(session);
        made->SetIndexInGameServer(static_cast<WORD>(player->GetIndex()));
        made->SetPackType(kind);
        made->ReadData(data.data(), static_cast<int>(data.size()));
        return made;
    }
    // Queues a packet of the player's own session.
    static void Queue(Player* player, BYTE kind, const std::string& data)
    {
        player->GetConnection().PushRecvPacket(Packet(player, player->GetSessionID(), kind, data));
    }

    // What the players sent on a destination, as (player ID, bytes).
    std::vector<std::pair<int, std::string>> SentOn(int destination) const
    {
        std::vector<std::pair<int, std::string>> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Destination == destination)
                out.emplace_back(p.Player, p.Bytes);
        return out;
    }
    // The kick requests sent, as (player ID, reason).
    std::vector<std::pair<int, int>> Kicks() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& [id, bytes] : SentOn(3))
            if (bytes.size() == 2 && bytes[0] == 1)
                out.emplace_back(id, static_cast<BYTE>(bytes[1]));
        return out;
    }
    // The player-message asks queued, as (function, player index, value).
    static std::vector<std::tuple<std::string, int, int>> Messages()
    {
        std::vector<std::tuple<std::string, int, int>> out;
        tagScriptAsk ask;
        while (Loader()->m_PlayerMessageQueue.PacketPop(&ask))
            out.emplace_back(ask.Function, ask.Object, ask.Value);
        return out;
    }
};
