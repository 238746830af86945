// The map and dungeon views (_IPY_GameMap, _IPY_GameFB) and the world
// facade's methods that hand them out. The script side is in
// py/map_views.py; here the copy is built and the log lines, trace points and
// client records each function leaves are checked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataRecords.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/GameLogic/GameWorld/WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class MapViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // The sample map 101 is hosted, on a grid of the test's own.
        m_Manager->LoadMapList(WorldFixture::MapFolder() + "MapID.txt", 0);
        m_Manager->SetMapID(101);
        m_Cells.SetBlocked(5, 5);
        m_Cells.SetInvalid(7, 7);
        m_World->GetMap()->InitGrid(&m_Cells);
        m_Effect.ID = 9;
        m_Effect.PosX = 3;
        m_Effect.PosY = 3;
        m_World->GetMap()->AddEffectArea(&m_Effect);
        m_Manager->SetCurGameWorldIndex(0);
        for (int id : {1, 2})
        {
            Player* p = AddPlayer(id, 8 + 2 * id, 10);
            std::strcpy(p->GetPlayerData().PlayerName, ("P" + std::to_string(id)).c_str());
            std::strcpy(p->GetPlayerData().AccID, ("acc" + std::to_string(id)).c_str());
            m_Manager->GetPlayerManager()->RegistPlayer(p);
            m_World->GetMapCopyPlayerManager()->AddPlayer(p);
        }
        m_Recorder.Reset();
    }
    void TearDown() override
    {
        RunPython("import map_views\nmap_views.kept = None\n");
        SightWorld::TearDown();
    }

    std::string Run(const char* func) { return RunScriptTest("map_views", func); }

    // The records player `id` was sent, in order.
    std::vector<std::string> Sent(int id)
    {
        std::vector<std::string> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            if (p.Player == id)
                out.push_back(p.Bytes);
        return out;
    }

    IPY_ZorvEffectRefreshData m_Effect;
    LogCapture m_Log;
};

// One billboard as a player's client reads it (3, 33): its own place and
// points, then the entries shown.
Bytes Billboard(int place, int point, int count)
{
    return Bytes().u8(3).u8(33).u16(WORD(place)).u16(WORD(point)).u8(BYTE(count));
}
} // namespace

TEST_F(MapViews, TheModulesTakeTheirPlacesInTheRegistration)
{
    EXPECT_EQ(RunPython("names = ['_IPY_GameDefine', '_IPY_GameFB', '_IPY_GameObj', '_IPY_XMLLoader', '_IPY_GameMap']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"),
              "");
}

TEST_F(MapViews, TheGridViewAndItsTests)
{
    EXPECT_EQ(Run("test_the_grid_view_and_its_tests"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    EXPECT_EQ(GetTracePoint(), "IPY_GameMap::LineNearToPos");
}

TEST_F(MapViews, TheMapRecord)
{
    EXPECT_EQ(Run("test_the_map_record"), "");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    // GetMapID names nothing: the last call that did was the one before it.
    EXPECT_EQ(GetTracePoint(), "IPY_GameMap::GetMaxFbCount");
}

TEST_F(MapViews, CellsListTheirObjectsAndEffects)
{
    EXPECT_EQ(Run("test_cells"), "");
    EXPECT_EQ(m_Log.Lines("CGameMapObj::GetEffectID"),
              (std::vector<std::string>{"CGameMapObj::GetEffectID index = 0 out of bound!"}));
    EXPECT_EQ(GetTracePoint(), "IPY_GameMapObj::GetEffectID");
}

TEST_F(MapViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_map_views"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(5, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_GameFBBillBoard::GetPoint");
}

TEST_F(MapViews, ACellKeptPastItsGridIsRefused)
{
    EXPECT_EQ(Run("keep_a_cell"), "");
    // The grid is laid out anew: its former cells go, with their views.
    m_World->GetMap()->InitGrid(&m_Cells);
    EXPECT_EQ(Run("use_the_kept_cell"), "");
}

TEST_F(MapViews, TheFacadeNeedsACopyForTheViewsOfItsParts)
{
    m_Manager->SetCurGameWorldIndex(-1);
    for (const char* method : {"GetMap", "GetGameFB", "GetMapItemManager", "GetGameFlyObjManager"})
    {
        SetTracePoint("");
        EXPECT_EQ(RunPython(std::string("import IPY_GameWorld1 as W\n"
                                        "try:\n"
                                        "    W.IPY_GameWorld().") + method + "()\n"
                                        "except RuntimeError as e:\n"
                                        "    assert e.args == (0,)\n"
                                        "else:\n"
                                        "    raise AssertionError('no failure')\n"),
                  "")
            << method;
        EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::GetCurrentGameWorld") << method;
    }
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(4, "assert fail: (curGameWorld)"));
    // By index they need none, and a missing copy is None without a line.
    EXPECT_EQ(RunPython("import IPY_GameWorld1 as W\n"
                        "gw = W.IPY_GameWorld()\n"
                        "assert gw.GetGameFBByFbIndex(0) is not None and gw.GetGameFBByFbIndex(1) is None\n"
                        "assert gw.GetGameFlyObjManagerByFbIndex(0) is not None\n"
                        "assert gw.GetGameFlyObjManagerByFbIndex(3) is None\n"
                        "gw = None\n"),
              "");
    EXPECT_EQ(GetTracePoint(), "IPY_GameWorld::GetGameFlyObjManagerByFbIndex");
    EXPECT_EQ(m_Log.Texts(lsFatal).size(), 4u);
}

TEST_F(MapViews, TheDungeonState)
{
    EXPECT_EQ(Run("test_the_dungeon_state"), "");
    EXPECT_EQ(m_Log.Lines("GameFB::AddFBPlayer"),
              (std::vector<std::string>{"GameFB::AddFBPlayer(): have a player id = 4"}));
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
    EXPECT_EQ(GetTracePoint(), "IPY_GameFB::GetGameFBDictByKey");
}

TEST_F(MapViews, TheBillboard)
{
    EXPECT_EQ(Run("test_the_billboard"), "");
    // The kept view of the deleted entry is refused by the boundary before
    // any frame: no assertion line.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>{});
    EXPECT_EQ(GetTracePoint(), "IPY_GameFB::GetFbSortBillBoardByIndex");
}

TEST_F(MapViews, TheBillboardGoesToThePlayersOnIt)
{
    EXPECT_EQ(Run("broadcast_the_billboard"), "");
    // Player 2 leads with 30 points; the first broadcast shows only it.
    const std::string top = Bytes().u32(2).u8(2).raw("Bo").u8(2).i32(30).b;
    EXPECT_EQ(Sent(1), (std::vector<std::string>{Billboard(2, 10, 1).raw(top).b, Billboard(2, 10, 0).b}));
    EXPECT_EQ(Sent(2), (std::vector<std::string>{Billboard(1, 30, 1).raw(top).b, Billboard(1, 30, 0).b}));
}
