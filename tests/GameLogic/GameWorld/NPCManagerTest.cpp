// The NPC manager of a copy: the NPCs it builds from the refresh points of the
// map's game data, their object IDs, its lists and its lookups. Each test puts
// refresh points and NPC types of its own in force for data map 101; the
// sample tables are put back afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/ILogger.h"
#include "tests/common/ByteBuilder.h"
#include "tests/platform/brindlemoor/TableTexts.h"

namespace
{
// A refresh point of the test's table; one refresh position, so the NPCs of a
// point are born where the test expects them whatever the random numbers.
struct Point
{
    int RefreshID;
    int MapID;
    int NPCID;
    int RefreshTotal;
    int RefreshCount;
    int RefreshMark;
    std::string RefreshPos;
};

std::string PointTable(const std::vector<Point>& points)
{
    std::vector<std::vector<std::string>> rows;
    for (const Point& p : points)
        rows.push_back({std::to_string(p.RefreshID), std::to_string(p.MapID), std::to_string(p.NPCID), "0",
                        std::to_string(p.RefreshTotal), std::to_string(p.RefreshCount), "0", "0", "0", "0", "0",
                        std::to_string(p.RefreshMark), "0", "0", p.RefreshPos, ""});
    return TableTexts::Table({"RefreshID", "MapID", "NPCID", "RefreshType", "RefreshTotal", "RefreshCount",
                              "RefreshTime", "StartTime", "EndTime", "MinStopTime", "MaxStopTime", "RefreshMark",
                              "RefreshTimeType", "Appear", "RefreshPos", "PatrolPos"},
                             rows);
}

// The NPC types of these tests: type 1000 + n has the boss value n - 1, level
// 10 + n, maximum HP 100 × n and speed 300 + n; they see 6 cells.
int BossValue(int npcTypeID)
{
    return npcTypeID - 1001;
}

std::string NPCTypes()
{
    std::vector<std::map<std::string, std::string>> types;
    for (int n = 1; n <= 6; ++n)
        types.push_back({{"NPCID", std::to_string(1000 + n)},
                         {"Type", "2"},
                         {"Name", "Npc" + std::to_string(n)},
                         {"LV", std::to_string(10 + n)},
                         {"Sight", "6"},
                         {"BaseMaxHP", std::to_string(100 * n)},
                         {"BaseOrgSpeed", std::to_string(300 + n)},
                         {"IsBoss", std::to_string(n - 1)}});
    return TableTexts::NPCTable(types);
}

// The appear record of an NPC of the test's types, born at (x, y).
std::string Appear(int objectID, int npcTypeID, int x, int y)
{
    const int n = npcTypeID - 1000;
    return Bytes()
        .u8(0x04)
        .u8(0x06)
        .u32(objectID)
        .u32(npcTypeID)
        .u32(100 * n)
        .u32(0)
        .u32(100 * n)
        .u32(0)
        .u16(10 + n)
        .u16(x)
        .u16(y)
        .u16(300 + n);
}

class NPCManagerTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        Procedure(false, false);
        m_Npcs = m_World->GetNPCManager();
    }
    void TearDown() override
    {
        SightWorld::TearDown();
        // The NPCs that pointed into the test's tables are gone: the next test
        // finds the sample tables, their refresh points as the files hold them.
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(nullptr, 0));
    }

    // Puts the points and the test's NPC types in force for data map 101.
    void Points(const std::vector<Point>& points)
    {
        IGameData* data = GameData_GetGameDataPtr();
        const std::string bundle =
            TableTexts::Entry("RefreshPoint.txt", PointTable(points)) + TableTexts::Entry("NPC.txt", NPCTypes());
        ASSERT_TRUE(data->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()), DWORD(bundle.size())));
        data->SetCurMap(101);
    }

    // The refresh point of data map 101 at that position of the table.
    static tagZorvRefreshPoint* PointAt(int index)
    {
        return GameData_GetGameDataPtr()->GetRefreshPointTable()->At(index);
    }

    // A player of the copy at (x, y), its client ready.
    Player* Viewer(int id, int x, int y)
    {
        Player* player = AddPlayer(id, x, y);
        m_World->GetMapCopyPlayerManager()->AddPlayer(player);
        return player;
    }

    std::vector<std::string> SentTo(int playerID) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == playerID)
                out.push_back(p.Bytes);
        return out;
    }

    // The NPC type of every NPC object, by position.
    std::vector<int> Types() const
    {
        std::vector<int> out;
        for (int i = 0; i < m_Npcs->GetNPCCount(); ++i)
            out.push_back(m_Npcs->GetNPCByIndex(i)->GetNPCID());
        return out;
    }

    NPCManager* m_Npcs = nullptr;
    LogCapture m_Log;
};

TEST_F(NPCManagerTest, InitBuildsEveryPointsNPCsInTableOrderAndShowsThemBorn)
{
    Points({{1, 101, 1001, 2, 0, 0, "5,5"},
            {2, 101, 1002, 0, 3, 0, "10,10"},
            {3, 201, 1002, 4, 4, 0, "20,20"}, // another data map's point
            {4, 101, 1003, 1, 0, 0, "15,15"}});
    Viewer(7, 5, 6);
    m_Log.Clear();

    m_Npcs->Init();
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"NPC Init, RefreshPointCount = 3"});
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
    EXPECT_TRUE(m_Log.Texts(lsConfigError).empty());

    ASSERT_EQ(m_Npcs->GetNPCCount(), 6);
    EXPECT_EQ(Types(), (std::vector<int>{1001, 1001, 1002, 1002, 1002, 1003}));
    const int pos[6] = {5, 5, 10, 10, 10, 15};
    for (int i = 0; i < 6; ++i)
    {
        GameNPC* npc = m_Npcs->GetNPCByIndex(i);
        EXPECT_EQ(npc->GetID(), i + 1) << i;
        EXPECT_EQ(npc->GetIndex(), i) << i;
        EXPECT_EQ(m_Npcs->FindNPCByID(i + 1), npc) << i;
        EXPECT_EQ(npc->GetGameWorld(), m_World) << i;
        EXPECT_TRUE(npc->IsAlive()) << i;
        EXPECT_TRUE(npc->GetVisible()) << i;
        EXPECT_EQ(npc->GetPosX(), pos[i]) << i;
        EXPECT_EQ(npc->GetPosY(), pos[i]) << i;
        EXPECT_EQ(npc->GetRefreshPoint(), PointAt(i < 2 ? 0 : i < 5 ? 1 : 2)) << i;
    }
    // The point without a total took its count, in the shared record itself.
    EXPECT_EQ(PointAt(1)->GetRefreshTotal(), 3);
    EXPECT_EQ(PointAt(1)->GetRefreshCount(), 3);
    EXPECT_EQ(PointAt(0)->GetRefreshTotal(), 2);
    // The player around them was shown every NPC that is not a boss as it was
    // born, in the order of the IDs; the boss refreshed its own sight only.
    EXPECT_EQ(SentTo(7), (std::vector<std::string>{Appear(1, 1001, 5, 5), Appear(2, 1001, 5, 5),
                                                   Appear(3, 1002, 10, 10), Appear(4, 1002, 10, 10),
                                                   Appear(5, 1002, 10, 10)}));
}

TEST_F(NPCManagerTest, APointTheScriptsRefreshGetsNoNPCAndKeepsItsTotal)
{
    struct Case
    {
        int NPCID;
        int RefreshMark;
    };
    for (const Case c : {Case{0, 0}, Case{1002, 1}, Case{0, 1}, Case{1002, -1}})
    {
        SCOPED_TRACE(std::to_string(c.NPCID) + " mark " + std::to_string(c.RefreshMark));
        m_ManagerOwner->CreateGameWorlds(1);
        m_World = m_Manager->GetGameWorldByIndex(0);
        m_World->GetMap()->InitGrid(&m_Cells);
        m_Npcs = m_World->GetNPCManager();
        Points({{1, 101, c.NPCID, 0, 3, c.RefreshMark, "5,5"}, {2, 101, 1001, 1, 0, 0, "6,6"}});
        m_Log.Clear();

        m_Npcs->Init();
        EXPECT_EQ(Types(), std::vector<int>{1001});
        EXPECT_EQ(m_Npcs->FindNPCByID(1), m_Npcs->GetNPCByIndex(0));
        EXPECT_EQ(PointAt(0)->GetRefreshTotal(), 0);
        EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"NPC Init, RefreshPointCount = 2"});
        EXPECT_TRUE(m_Log.Texts(lsConfigError).empty());
    }
}

TEST_F(NPCManagerTest, AnNPCThatCannotBeMadeIsDestroyedAndTheNextTakesItsID)
{
    Points({{1, 101, 1001, 1, 0, 0, "5,5"},
            {2, 101, 9999, 2, 0, 0, "6,6"}, // no such NPC type
            {3, 101, 1002, 1, 0, 0, ""},    // nowhere to be born
            {4, 101, 1002, 0, 0, 0, "7,7"}, // no NPC at all
            {5, 101, 1003, 1, 0, 0, "8,8"}});
    const int32_t live = m_Manager->LiveGameObjCount;
    m_Log.Clear();

    m_Npcs->Init();
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              (std::vector<std::string>{"GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999",
                                        "GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999",
                                        "GameNPC::Init, 错误, NPCRefreshCount = 0"}));
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
    EXPECT_EQ(Types(), (std::vector<int>{1001, 1003}));
    EXPECT_EQ(m_Npcs->GetNPCByIndex(1)->GetID(), 2);
    EXPECT_EQ(m_Npcs->FindNPCByID(2), m_Npcs->GetNPCByIndex(1));
    EXPECT_EQ(m_Npcs->FindNPCByID(3), nullptr);
    EXPECT_EQ(m_Npcs->GetNormalNPCCount() + m_Npcs->GetBossCount(), 2);
    // The three refused objects are freed, not kept somewhere.
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 2);
    EXPECT_EQ(PointAt(3)->GetRefreshTotal(), 0);
}

TEST_F(NPCManagerTest, BossValuesZeroOneAndFourAreNormalNPCs)
{
    Points({{1, 101, 1001, 1, 0, 0, "5,5"},
            {2, 101, 1002, 1, 0, 0, "5,6"},
            {3, 101, 1003, 1, 0, 0, "5,7"},
            {4, 101, 1004, 1, 0, 0, "5,8"},
            {5, 101, 1005, 1, 0, 0, "5,9"},
            {6, 101, 1006, 1, 0, 0, "5,10"}});
    m_Npcs->Init();
    std::vector<int> normal, bosses;
    for (int i = 0; i < m_Npcs->GetNormalNPCCount(); ++i)
        normal.push_back(BossValue(m_Npcs->GetNormalNPCAt(i)->GetNPCID()));
    for (int i = 0; i < m_Npcs->GetBossCount(); ++i)
        bosses.push_back(BossValue(m_Npcs->GetBossAt(i)->GetNPCID()));
    EXPECT_EQ(normal, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(bosses, (std::vector<int>{2, 3, 5}));
    for (int outside : {-1, 3})
    {
        EXPECT_EQ(m_Npcs->GetNormalNPCAt(outside), nullptr) << outside;
        EXPECT_EQ(m_Npcs->GetBossAt(outside), nullptr) << outside;
    }
}

TEST_F(NPCManagerTest, FindGameNPCByNPCIDGivesTheFirstNPCOfItsTypeAsInitLeftThem)
{
    Points({{1, 101, 1002, 1, 0, 0, "5,5"}, {2, 101, 1001, 2, 0, 0, "6,6"}, {3, 101, 1002, 1, 0, 0, "7,7"}});
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(1002), nullptr) << "before Init";
    m_Npcs->Init();
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(1002), m_Npcs->FindNPCByID(1));
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(1001), m_Npcs->FindNPCByID(2));
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(1003), nullptr);
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(0), nullptr);

    // An NPC added later is found by its ID, not by its type.
    auto* late = new GameNPC(m_World);
    ASSERT_TRUE(late->SetNPCTypeID(1003));
    m_Npcs->AddNPC(late);
    EXPECT_EQ(m_Npcs->FindNPCByID(5), late);
    EXPECT_EQ(m_Npcs->FindGameNPCByNPCID(1003), nullptr);
}

TEST_F(NPCManagerTest, LookupsOutsideTheListsGiveNull)
{
    Points({{1, 101, 1001, 2, 0, 0, "5,5"}});
    m_Npcs->Init();
    for (int index : {-1, 2})
        EXPECT_EQ(m_Npcs->GetNPCByIndex(index), nullptr) << index;
    for (int id : {0, -1, 3})
        EXPECT_EQ(m_Npcs->FindNPCByID(id), nullptr) << id;
}

TEST_F(NPCManagerTest, TheActiveListTakesWhatItIsGivenUntilCleared)
{
    Points({{1, 101, 1001, 2, 0, 0, "5,5"}});
    m_Npcs->Init();
    GameNPC* first = m_Npcs->GetNPCByIndex(0);
    GameNPC* second = m_Npcs->GetNPCByIndex(1);
    EXPECT_EQ(m_Npcs->GetActiveNPCCount(), 0);
    m_Npcs->AddActiveNPC(second);
    m_Npcs->AddActiveNPC(first);
    m_Npcs->AddActiveNPC(second);
    ASSERT_EQ(m_Npcs->GetActiveNPCCount(), 3);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(0), second);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(1), first);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(2), second);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(3), nullptr);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(-1), nullptr);
    m_Npcs->ClearActiveNPC();
    EXPECT_EQ(m_Npcs->GetActiveNPCCount(), 0);
    EXPECT_EQ(m_Npcs->GetActiveNPCByIndex(0), nullptr);
    EXPECT_EQ(m_Npcs->GetNPCCount(), 2) << "the NPCs stay in the copy";
}
} // namespace
