#pragma once
// A map manager made current, with one copy whose zone grid stands on a small
// map of our own, the NPC types of the sample data, and helpers that put
// players and NPCs into the copy. The sight settings are written into the
// manager's settings table, as the map's settings file would hold them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FakeMapCells.h"
#include "SightRecorder.h"
#include "tests/common/TempDir.h"
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/PlayerDefine.h"
#include "tests/common/LogCapture.h"

// An NPC object of another kind than the ordinary one.
class KindNPC : public GameNPC
{
public:
    KindNPC(GameWorld* world, int kind) : GameNPC(world), m_Kind(kind) {}
    int GetGameNPCObjType() override { return m_Kind; }

private:
    int m_Kind;
};

class SightWorld : public ::testing::Test
{
protected:
    explicit SightWorld(int width = 40, int height = 40) : m_Cells(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(LoadGameDataLib("Brindlemoor.so"));
        m_ManagerOwner = std::make_unique<GameWorldManager>();
        m_Manager = m_ManagerOwner.get();
        GetGameWorldUniverse()->SetCurGameWorldManager(m_Manager);
        m_Manager->GetGameDataPtr()->PrepareData();
        m_Manager->CreateGameWorlds(1);
        m_World = m_Manager->GetGameWorldByIndex(0);
        m_World->GetMap()->InitGrid(&m_Cells);
        Settings({});
        // Every player made gets its packs: ten slots of deleted items and
        // twenty places of equipment.
        ASSERT_TRUE(m_Manager->InitPackConfig(
            m_Dir.Write("MapServerConfig.ini", "[RolePackConfig]\nPackTypeCnt=2\nPackCnt00=10\nPackCnt01=20\n")));
    }

    // The manager goes while it is current: its objects count themselves out.
    void TearDown() override
    {
        m_ManagerOwner.reset();
        GetGameWorldUniverse()->SetCurGameWorldManager(nullptr);
    }

    // Writes the sight settings (key -> value) into the manager's table; keys
    // not given are left out of the table, as a table that lacks them.
    void Settings(const std::map<std::string, std::string>& values)
    {
        std::string header = "MapName";
        std::string row = "Test";
        for (const auto& [key, value] : values)
        {
            header += "\t" + key;
            row += "\t" + value;
        }
        // A table needs one key at least.
        header += "\tedtUnused";
        row += "\t0";
        const std::string path = m_Dir.Write("MapServerSetting.txt", header + "\n" + row + "\n");
        ASSERT_TRUE(m_Manager->GetConfigEx()->LoadFromFile(path));
        ASSERT_TRUE(m_Manager->GetConfigEx()->SelectConfig("Test"));
    }

    // Every sight key present, with the chosen procedure and collector.
    void Procedure(bool setProcedure, bool spiral, int viewListMax = 0, bool visionFix = false)
    {
        Settings({{"cbNewViewRefresh", setProcedure ? "1" : "0"},
                  {"chkSpreadView", spiral ? "1" : "0"},
                  {"chkVisionFix", visionFix ? "1" : "0"},
                  {"edtViewListMax", std::to_string(viewListMax)}});
    }

    // A visible player of that ID standing at (x, y), its client ready.
    Player* AddPlayer(int id, int x, int y)
    {
        Player* player = m_Manager->GetPlayerManager()->AddPlayer(DWORD(id));
        EXPECT_NE(player, nullptr);
        player->SetID(id);
        // The GameServer's index of the player: without one nothing is sent.
        player->SetIndexInGameServer(id);
        // A pooled player keeps its sight settings across reuse.
        player->SetSight(16);
        player->SetGameWorld(m_World);
        player->SetVisible(true);
        player->SetMapLoadOK(true);
        player->ChangePos(x, y);
        return player;
    }

    // The player leaves the map: its object is cleared for the next login.
    void Leave(Player* player) { player->Clear(); }

    // A live, visible ordinary NPC of an NPC type of the sample data; its
    // sight is the type's (the sample's wolf sees 6 cells).
    GameNPC* AddNPC(int x, int y, int npcTypeID = 1002)
    {
        auto* npc = new GameNPC(m_World);
        m_World->GetNPCManager()->AddNPC(npc);
        npc->SetNPCTypeID(npcTypeID);
        npc->SetHP(100, 0, false);
        npc->SetVisible(true);
        npc->ChangePos(x, y);
        return npc;
    }

    FakeMapCells m_Cells;
    TempDir m_Dir;
    std::unique_ptr<GameWorldManager> m_ManagerOwner;
    GameWorldManager* m_Manager = nullptr;
    GameWorld* m_World = nullptr;
    SightRecorder m_Recorder;
};
