#pragma once
// The map between its registration and its players, for the saving: the
// sample map with its shared block, a peer that plays the GameServer, the
// map's controllers as the logic object makes them, a folder for the backup,
// the class scripts that the saving queues, and every packet a player sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackupFiles.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/Controlers/GameControlerManager.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/CConfigEx.h"
#include "tests/GameLogic/MapStart/MapStartWorld.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SharedBlock.h"

class DataSaveWorld : public MapStartWorld, public IPlayerPacketSink
{
protected:
    static constexpr int kRealMapID = 101;

    void SetUp() override
    {
        MapStartWorld::SetUp();
        m_MapName = UniqueBlockName("SaveMap");
        Manager()->SetMapName(m_MapName);
        ASSERT_TRUE(GetClientScriptLoader()->Load(m_Scripts.Path(), m_Scripts.Write("Script.ini", Registry()),
                                                  m_Scripts.Path()));
        GetClientScriptLoader()->GameSysQueue.Clear();
        m_OldSink = Player::GetPacketSink();
        Player::SetPacketSink(this);
        m_Controls.Init();
        m_Save = m_Controls.GetDataSaveControler();
        ASSERT_TRUE(m_Save->SetBackupFile(m_Dir.Path(), "Map_1"));
        m_Log.Clear();
    }
    void TearDown() override
    {
        Player::SetPacketSink(m_OldSink);
        GetClientScriptLoader()->GameSysQueue.Clear();
        MapStartWorld::TearDown();
        m_Block.reset();
    }

    static std::string Registry()
    {
        std::string text;
        for (const char* name : {"ScheduledDBSaveProcess", "RealTimeBackup"})
            text += std::string("[") + name + "]\nScriptName=Save.py\nRegType=1\nClassName=" + name + "\nFuncName=On" +
                    name + "\n";
        return text;
    }

    // The block that the map manager made before the server started.
    void MakeView()
    {
        m_Block = std::make_unique<ForeignBlock>(MapServerData::BlockName(m_MapName, kRealMapID), 2196);
        Manager()->CreateMapServerData();
        ASSERT_NE(Manager()->GetMapServerData()->GetData(), nullptr);
    }

    // The settings table with one row of those keys and values.
    void UseSettings(const std::string& keys, const std::string& values)
    {
        const std::string path = m_Scripts.Write("MapServerSetting.txt", "MapName\t" + keys + "\nRow\t" + values + "\n");
        ASSERT_TRUE(Manager()->GetConfigEx()->LoadFromFile(path));
        ASSERT_TRUE(Manager()->GetConfigEx()->SelectConfig("Row"));
    }

    // A player as its login leaves it: its record read, loaded, registered.
    Player* Join(int id, bool loaded = true)
    {
        PlayerManager* players = Manager()->GetPlayerManager();
        Player* p = players->AddPlayer(DWORD(id));
        p->SetID(id);
        SetFixedText(p->GetPlayerData().PlayerName, 33, "P" + std::to_string(id));
        SetFixedText(p->GetPlayerData().AccID, 65, "acc" + std::to_string(id));
        p->SetIndexInGameServer(id);
        p->SetBackupSkip(loaded ? 0 : 1);
        players->RegistPlayer(p);
        return p;
    }

    // The save packet of a player, written out: type, version 2, reason 0,
    // the CRC-32 of the body, 0, then the body.
    static std::string SavePacket(Player* p, BYTE type)
    {
        const std::string body = p->GetPackData();
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
        return Bytes().u8(type).u8(2).u8(0).u32(static_cast<uint32_t>(crc)).u8(0).raw(body);
    }

    // The asks on the game-system queue as (function, value), taken off it.
    static std::vector<std::pair<std::string, int>> GameSysAsks()
    {
        std::vector<std::pair<std::string, int>> out;
        tagScriptAsk ask;
        while (GetClientScriptLoader()->GameSysQueue.PacketPop(&ask))
            out.emplace_back(ask.Function, ask.Value);
        return out;
    }

    // A frame of a request that the GameServer relays (session 0, index
    // 0xFFFF, destination 2).
    static std::string CrashFrame(const std::string& data)
    {
        return Bytes().u32(static_cast<uint32_t>(10 + data.size())).u8(0).u32(0).u16(0xFFFF).u8(2).u8(0).u8(0).raw(data);
    }
    // The crash data: 81, 81, flag 1, data version 60, 4 bytes 0, the backup.
    static std::string CrashData(const std::string& stream)
    {
        return Bytes().u8(81).u8(81).u8(1).u16(60).u32(0).raw(stream);
    }

    void OnPlayerSend(Player& player, const char* data, int length, int option, int destination) override
    {
        Sent.push_back({player.GetID(), std::string(data, size_t(length)), option, destination});
    }
    struct Packet
    {
        int PlayerID;
        std::string Bytes;
        int Option;
        int Destination;
    };
    std::vector<Packet> Sent;
    // What went to a session that no player holds (a refused login).
    void OnSessionSend(DWORD sessionID, int32_t index, const char* data, int length, int destination) override
    {
        SessionSent.push_back({sessionID, index, std::string(data, size_t(length)), destination});
    }
    struct SessionPacket
    {
        DWORD SessionID;
        int32_t Index;
        std::string Bytes;
        int Destination;
        bool operator==(const SessionPacket&) const = default;
    };
    std::vector<SessionPacket> SessionSent;

    std::string BackupPath() const { return m_Dir.Path() + "Map_1"; }

    std::string m_MapName;
    std::unique_ptr<ForeignBlock> m_Block;
    TempDir m_Dir;
    TempDir m_Scripts;
    GameControlerManager m_Controls;
    DataSaveControler* m_Save = nullptr;
    LogCapture m_Log;
    IPlayerPacketSink* m_OldSink = nullptr;
};
