/*
 * Loads the sample maps and tables from the build's output directory and checks that references
 * between them resolve. The first test goes from a map's list record to its cell file and tables,
 * then follows refresh points to cells, NPCs and skills. The second reads the server settings and
 * compares each listed key, for both sample maps, with its expected text. Captured log messages
 * count as failures too, so a load that succeeds with complaints does not pass.
 */
#include <gtest/gtest.h>

#include "platform/brindlemoor/core/GameData.h"
#include "platform/brindlemoor/core/MapFileLoader.h"
#include "foundation/CConfigEx.h"
#include "tests/common/LogCapture.h"

// The sample map that the build lays beside the executable must load whole, and
// its tables must agree with each other and with the cells.
namespace
{
// Ends in a slash because the relative paths are appended to it directly.
const std::string kBin = std::string(MS_BIN_DIR) + "/";

TEST(SampleData, MapListCellsAndTablesLoadAndAgree)
{
    LogCapture log;
    MapFileLoader maps;
    ASSERT_TRUE(maps.LoadMapList(kBin + "Map/MapID.txt", 0));
    for (const char* name : {"SampleMap", "SampleFB"})
    {
        SCOPED_TRACE(name);
        const tagMapListRecord* map = maps.FindByName(name);
        ASSERT_NE(map, nullptr);

        // Built anew for each map, so that tables or cells of the first cannot answer for the
        // second.
        GameData data(kBin + "GameData/");
        // The list record ties the data together: its name gives the cell file, its data map ID
        // becomes the current map, and its map ID must exist in the map table.
        ASSERT_TRUE(data.GetMapCellData()->LoadCells(kBin + "Map/" + map->GetMapName() + ".col", 0));
        data.SetCurMap(map->GetDataMapID());
        data.PrepareData();
        ASSERT_TRUE(data.IsSysDataLoaded());
        ASSERT_TRUE(data.GetMapTable()->Exists(map->GetMapID()));

        IMapCellData* cells = data.GetMapCellData();
        IRefreshPointTable* points = data.GetRefreshPointTable();
        // Without this an empty table would pass, since the loop below would check nothing.
        ASSERT_GT(points->Count(), 0);
        for (int i = 0; i < points->Count(); ++i)
        {
            const tagZorvRefreshPoint* p = points->At(i);
            ASSERT_GT(p->GetRefreshPosCount(), 0);
            for (int j = 0; j < p->GetRefreshPosCount(); ++j)
                EXPECT_TRUE(cells->CanMove(p->GetRefreshPos(j)->GetPosX(), p->GetRefreshPos(j)->GetPosY()))
                    << "refresh point " << p->GetRefreshID();
            for (int j = 0; j < p->GetPatrolPosCount(); ++j)
                EXPECT_TRUE(cells->CanMove(p->GetPatrolPos(j)->GetPosX(), p->GetPatrolPos(j)->GetPosY()));
            // NPC ID 0 names no NPC, so there is nothing to look up for such a point.
            if (p->GetNPCID() == 0)
                continue;
            const tagZorvNPC* npc = data.GetNPCTable()->Find(p->GetNPCID());
            ASSERT_NE(npc, nullptr) << "refresh point " << p->GetRefreshID();
            for (int k = 0; k < 8; ++k)
            {
                // A skill ID of 0 is an empty slot; any other must be found in the skill table.
                if (npc->GetSkillID(k))
                {
                    EXPECT_NE(data.GetSkillTable()->Find(npc->GetSkillID(k)), nullptr) << npc->GetName();
                }
            }
        }
        for (int i = 0; i < data.GetEffectAreaTable()->Count(); ++i)
        {
            const IPY_ZorvEffectRefreshData* area = data.GetEffectAreaTable()->At(i);
            EXPECT_TRUE(cells->CanMove(area->GetPosX(), area->GetPosY()));
        }
    }
    EXPECT_EQ(log.Texts(lsConfigError).size(), 0u);
    EXPECT_EQ(log.Texts(lsInfo).size(), 0u); // every table file is there
}

TEST(SampleData, SettingsTableHoldsEveryAppliedKeyAtItsDefault)
{
    // Values are compared as text, so "1:00:00" must stand in the file in just that form.
    const std::pair<const char*, const char*> keys[] = {
        {"edtKeepPlayerCount", "5"},         {"edtGameWorldProcessTick", "1000"}, {"edtDataStreamSaveInterval", "60"},
        {"chkEnableSaveToDB", "0"},          {"SaveToDBTime", "1:00:00"},         {"edtPlayerTick", "250"},
        {"labPlayerWalkInterval", "200"},    {"labPlayerNPCSyn", "3000"},         {"labPlayerSyn", "500"},
        {"edtNPCBackgroundInterval", "500"}, {"labNPCBossProcess", "1000"},       {"labNormalNPCSyn", "1000"},
        {"labNPCBossSyn", "500"},            {"labNormalNPCWalkInterval", "300"}, {"labBossWalkInterval", "100"},
        {"edtRefreshTick", "3000"},          {"labMapItemProcessCount", "60000"}, {"edtKeepMapCopyCount", "1"},
        {"edtNoNPCPackCount", "500000"},     {"edtNoPlayerStatePackCount", "1000000"},
        {"cbScriptContinueRunOnError", "0"}, {"labNPCIdleProcessTick", "3000"},   {"labProcessFPS", "30"},
        {"labIdleDefaultProcessInterval", "1000"}, {"edtIdlePlayerTick", "5000"},
        {"edtGameServerSendBudget", "67108864"}, {"edtGameServerRecvBudget", "67108864"},
    };
    LogCapture log;
    CConfigEx config;
    ASSERT_TRUE(config.LoadFromFile(kBin + "MapServerSetting.txt"));
    MapFileLoader maps;
    ASSERT_TRUE(maps.LoadMapList(kBin + "Map/MapID.txt", 0));
    for (const char* row : {"SampleMap", "SampleFB"})
    {
        ASSERT_NE(maps.FindByName(row), nullptr); // one row per map of the list
        // Selects the row that the GetString calls below read from.
        ASSERT_TRUE(config.SelectConfig(row));
        for (auto& [key, value] : keys)
            EXPECT_EQ(config.GetString(key, "<missing>"), value) << row << " " << key;
    }
    EXPECT_TRUE(log.Texts(lsConfigError).empty());
}
} // namespace
