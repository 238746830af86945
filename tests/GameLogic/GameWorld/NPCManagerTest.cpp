// The NPC manager of a copy: the NPCs it builds from the refresh points of the
// map's game data, their object IDs, its lists and its lookups. Each test puts
// refresh points and NPC types of its own in force for data map 101; the
// sample tables are put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/CustomNPCRefresh.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/PlayerDefine.h"
#include "foundation/SysClock.h"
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
    // How many NPCs Init makes at the point. With 0 here Init takes RefreshCount instead and
    // writes it back into the point's record.
    int RefreshTotal;
    int RefreshCount;
    // Any value but 0, a negative one included, leaves the point to the scripts: Init makes a
    // refresh group for it and no NPC.
    int RefreshMark;
    // One position as "x,y". If it is empty, the NPCs of the point have nowhere to be born and
    // Init destroys them.
    std::string RefreshPos;
};

// Turns the points into the text of a refresh point table. The cells of a row are matched to the
// 16 column names by their order alone, so a column added to one list needs its cell at the same
// place in the other. Columns that Point lacks get 0, and PatrolPos stays empty.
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
    // Gives the types 1001 to 1006 with the boss values 0 to 5. Type 1002, for example, has level
    // 12, 200 hit points and speed 302.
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
    // Works the expected values out of the type number just as NPCTypes() does, so the two have to
    // change together. For type 1002 n is 2, which gives 200 hit points, level 12 and speed 302.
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
        // Comes after the load, since the map has to be picked from the tables now in force. Only
        // points of that data map are then listed: in the first test the row of map 201 is left
        // out, so PointAt(2) is the row with RefreshID 4.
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
        // Puts the player into the copy's player manager as well, where the copy looks for those
        // who are to be sent something.
        m_World->GetMapCopyPlayerManager()->AddPlayer(player);
        return player;
    }

    // Keeps the packets of one player in the order they were recorded, so a comparison checks the
    // order of sending too.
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
    // The number counts the points of the current data map, three of the four rows, and not the
    // NPCs made from them.
    EXPECT_EQ(m_Log.Texts(lsInfo), std::vector<std::string>{"NPC Init, RefreshPointCount = 3"});
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
    EXPECT_TRUE(m_Log.Texts(lsConfigError).empty());

    ASSERT_EQ(m_Npcs->GetNPCCount(), 6);
    // The totals 2, 3 and 1 make six NPCs, point after point. IDs start at 1 and follow the
    // positions, so the NPC at index i has the ID i + 1.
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

TEST_F(NPCManagerTest, APointTheScriptsRefreshGetsARefreshGroupAndNoNPC)
{
    struct Case
    {
        int NPCID;
        int RefreshMark;
    };
    // Either sign is enough to make a point the scripts': no NPC type, or a refresh mark other
    // than 0. The case of 1002 with mark -1 shows that the mark is not tested for being above 0.
    for (const Case c : {Case{0, 0}, Case{1002, 1}, Case{0, 1}, Case{1002, -1}})
    {
        SCOPED_TRACE(std::to_string(c.NPCID) + " mark " + std::to_string(c.RefreshMark));
        // Each case gets new game worlds, so that IDs start at 1 again. The world, its grid and
        // the NPC manager have to be fetched and set up anew, because the pointers from the round
        // before belong to copies that were replaced.
        m_ManagerOwner->CreateGameWorlds(1);
        m_World = m_Manager->GetGameWorldByIndex(0);
        m_World->GetMap()->InitGrid(&m_Cells);
        m_Npcs = m_World->GetNPCManager();
        Points({{1, 101, c.NPCID, 0, 3, c.RefreshMark, "5,5"}, {2, 101, 1001, 1, 0, 0, "6,6"}});
        m_Log.Clear();

        m_Npcs->Init();
        EXPECT_EQ(Types(), std::vector<int>{1001});
        EXPECT_EQ(m_Npcs->FindNPCByID(1), m_Npcs->GetNPCByIndex(0));
        // RefreshCount is 3 here, yet the total stays 0: a point left to the scripts does not have
        // its count copied into the total.
        EXPECT_EQ(PointAt(0)->GetRefreshTotal(), 0);
        ASSERT_EQ(m_Npcs->GetCustomNPCRefreshCount(), 1);
        CustomNPCRefresh* group = m_Npcs->GetCustomNPCRefreshAt(0);
        EXPECT_EQ(group->GetRefreshPoint(), PointAt(0));
        EXPECT_EQ(group->GetRefreshMark(), c.RefreshMark);
        EXPECT_EQ(group->GetCount(), 0);
        EXPECT_EQ(m_Npcs->GetCustomNPCRefreshAt(1), nullptr);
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
    // Counted before Init, so the difference afterwards shows how many objects really stayed
    // alive.
    const int32_t live = m_Manager->LiveGameObjCount;
    m_Log.Clear();

    m_Npcs->Init();
    // Each NPC is tried on its own, so the total of 2 for type 9999 gives two lines. The third
    // line is the point without a position. The point whose total and count are both 0 makes no
    // attempt and writes nothing.
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              (std::vector<std::string>{"GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999",
                                        "GameNPC::SetNPCTypeID, 找不到NPCTypeID : 9999",
                                        "GameNPC::Init, 错误, NPCRefreshCount = 0"}));
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
    EXPECT_EQ(Types(), (std::vector<int>{1001, 1003}));
    // The three refusals use up no ID: 1001 has ID 1, and 1003 takes ID 2 although it was the
    // fifth attempt.
    EXPECT_EQ(m_Npcs->GetNPCByIndex(1)->GetID(), 2);
    EXPECT_EQ(m_Npcs->FindNPCByID(2), m_Npcs->GetNPCByIndex(1));
    EXPECT_EQ(m_Npcs->FindNPCByID(3), nullptr);
    // The refused NPCs are in neither list: 1001 is the one normal NPC and 1003, with boss value
    // 2, the one boss.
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
    // The split is by single values and not by a limit: 4 is normal although 2 and 3, below it,
    // are bosses. Each NPC lands in exactly one of the two lists.
    EXPECT_EQ(normal, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(bosses, (std::vector<int>{2, 3, 5}));
    // Both lists hold three NPCs, so 3 is the first index past the end of either.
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
    // Type 1002 stands at IDs 1 and 4, and the lookup gives the earlier one. It answers from what
    // Init recorded, which is why it gives null before Init and for an NPC added afterwards.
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
    // The two NPCs have the positions 0 and 1 and the IDs 1 and 2, so position 2 and ID 3 are the
    // first values outside.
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
    // The list does not look for duplicates: the second NPC is in it twice, in the order given. A
    // caller that wants each NPC once has to see to it before adding.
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
// ---------------------------------------------------------------------------
// Summons, trucks and pets

TEST_F(NPCManagerTest, ASummonTakesThePlaceAfterTheNPCsAndIsTakenAgainOnceGivenUp)
{
    Points({{1, 101, 1001, 6, 0, 0, "5,5"}});
    m_Npcs->Init();
    const int32_t live = m_Manager->LiveGameObjCount;

    SummonNPC* summon = m_Npcs->AddPlayerSummonNPC();
    ASSERT_NE(summon, nullptr);
    // Six ordinary NPCs fill the positions 0 to 5, so the summon stands at index 6 with the ID 6 +
    // 1 = 7.
    EXPECT_EQ(summon->GetID(), 7);
    EXPECT_EQ(summon->GetIndex(), 6);
    EXPECT_EQ(m_Npcs->GetNPCByIndex(6), summon);
    EXPECT_EQ(m_Npcs->FindNPCByID(7), summon);
    EXPECT_EQ(m_Npcs->FindSummonNPCByID(7), summon);
    EXPECT_EQ(m_Npcs->GetSummonNPCCount(), 1);
    EXPECT_EQ(m_Npcs->GetSummonNPCAt(0), summon);
    EXPECT_EQ(summon->GetGameWorld(), m_World);
    EXPECT_EQ(summon->GetGameNPCObjType(), gnotSummon);
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 1);

    // Giving a summon up clears its ID and takes it out of the lookups, but the object is not
    // freed. It keeps its position, so the next request gets the same pointer and the same ID 7,
    // and the NPC count stays 7. A pointer kept past this call may therefore soon stand for
    // another summon.
    m_Npcs->DeleteSummon(summon);
    EXPECT_EQ(summon->GetID(), 0);
    EXPECT_TRUE(summon->IsEmpty());
    EXPECT_EQ(m_Npcs->FindNPCByID(7), nullptr);
    EXPECT_EQ(m_Npcs->GetSummonNPCCount(), 0) << "only summons in use count";

    EXPECT_EQ(m_Npcs->AddPlayerSummonNPC(), summon) << "the same object, again";
    EXPECT_EQ(summon->GetID(), 7);
    EXPECT_EQ(m_Npcs->GetNPCCount(), 7);
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 1) << "nothing allocated in the steady state";
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
    EXPECT_TRUE(m_Log.Texts(lsSystemError).empty());
}

TEST_F(NPCManagerTest, AnOwnersTruckIsTheSameWhileItIsListedAndIsListedMapWide)
{
    Truck* truck = m_Npcs->AddPlayerTruck(35);
    ASSERT_NE(truck, nullptr);
    // A truck's ID is its owner's ID times 10, so 35 gives 350. The second request finds that
    // truck still listed and hands it back instead of making another.
    EXPECT_EQ(truck->GetID(), 350);
    EXPECT_TRUE(truck->GetVisible());
    EXPECT_EQ(truck->GetGameNPCObjType(), gnotTruck);
    EXPECT_EQ(m_Npcs->AddPlayerTruck(35), truck);
    EXPECT_EQ(m_Npcs->GetTruckCount(), 1);
    EXPECT_EQ(m_Npcs->GetTruckAt(0), truck);
    EXPECT_EQ(m_Npcs->FindTruckByID(350), truck);
    EXPECT_EQ(m_Npcs->FindNPCByID(350), truck);
    AllFbNPCManager* all = m_Manager->GetAllFbNPCManager();
    EXPECT_EQ(all->GetTruckCount(), 1);
    EXPECT_EQ(all->FindTruckByID(350), truck);

    // A truck whose ID an ordinary NPC has is refused.
    Points({{1, 101, 1001, 10, 0, 0, "5,5"}});
    m_Npcs->Init();
    m_Log.Clear();
    // Owner 1 would need the ID 10, which one of the ten ordinary NPCs already has. The refusal
    // has to leave both truck lists as they were, the copy's and the map-wide one.
    EXPECT_EQ(m_Npcs->AddPlayerTruck(1), nullptr);
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"NPCManager::AddPlayerTruck duplicate truck id = 10 in m_GameNPCIndex"});
    EXPECT_EQ(m_Npcs->GetTruckCount(), 1);
    EXPECT_EQ(all->GetTruckCount(), 1);

    // Takes the truck out of the copy's list, the map-wide list and the lookup by ID. Unlike
    // DeleteSummon it leaves the ID on the object.
    m_Npcs->DeleteTruck(truck);
    EXPECT_EQ(m_Npcs->GetTruckCount(), 0);
    EXPECT_EQ(all->GetTruckCount(), 0);
    EXPECT_EQ(m_Npcs->FindNPCByID(350), nullptr);
    EXPECT_EQ(truck->GetID(), 350) << "DeleteTruck alone leaves the ID";
}

// A truck's ID is its owner's ID x 10 while that fits a 32-bit int; an owner
// beyond gets no truck rather than a wrapped ID that another object may have.
TEST_F(NPCManagerTest, AnOwnerWhoseTruckIDCannotBeFormedGetsNoTruck)
{
    struct Case
    {
        int32_t Owner;
        std::optional<int32_t> ID;
    };
    // The edge lies where the product leaves 32 bits: 214748364 x 10 = 2147483640 still fits below
    // 2147483647, while 214748365 x 10 = 2147483650 does not. The negative side has the same edge,
    // since -2147483650 is below -2147483648.
    const Case cases[] = {
        {35, 350},
        {0, 0},
        {-7, -70},
        {214748364, 2147483640},
        {-214748364, -2147483640},
        {214748365, std::nullopt},
        {-214748365, std::nullopt},
        {300000000, std::nullopt},
        {INT32_MAX, std::nullopt},
        {INT32_MIN, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeTruckID(c.Owner), c.ID) << c.Owner;

    const int32_t live = m_Manager->LiveGameObjCount;
    for (int32_t owner : {300000000, INT32_MAX, INT32_MIN})
    {
        m_Log.Clear();
        // The ID is checked before a truck object is taken, so the count of live objects stays the
        // same. Owner 300000000 would need 3000000000, which does not fit.
        EXPECT_EQ(m_Npcs->AddPlayerTruck(owner), nullptr) << owner;
        EXPECT_EQ(m_Log.Texts(lsSystemError),
                  std::vector<std::string>{"NPCManager::AddPlayerTruck owner id = " + std::to_string(owner) +
                                           " gives no truck id"});
    }
    EXPECT_EQ(m_Manager->LiveGameObjCount, live) << "no object taken";
    EXPECT_EQ(m_Npcs->GetTruckCount(), 0);
    Truck* highest = m_Npcs->AddPlayerTruck(214748364);
    ASSERT_NE(highest, nullptr);
    EXPECT_EQ(highest->GetID(), 2147483640);
    EXPECT_EQ(m_Npcs->FindTruckByID(2147483640), highest);
}

// A refused truck goes back to the free objects: retries take the same one,
// and the next owner's truck is that object too.
TEST_F(NPCManagerTest, ATruckRefusedForAClashingIDIsTakenAgain)
{
    Points({{1, 101, 1001, 10, 0, 0, "5,5"}});
    m_Npcs->Init();
    const int32_t live = m_Manager->LiveGameObjCount;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        EXPECT_EQ(m_Npcs->AddPlayerTruck(1), nullptr) << attempt;
        // The first refusal leaves one truck object behind and the later ones use it again, so the
        // count rises by one and not by three.
        EXPECT_EQ(m_Manager->LiveGameObjCount, live + 1) << "one truck object, however many refusals";
    }
    EXPECT_EQ(m_Npcs->FindNPCByID(10)->GetGameNPCObjType(), gnotNormal) << "the NPC keeps its ID";
    Truck* truck = m_Npcs->AddPlayerTruck(5);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetID(), 50);
    EXPECT_TRUE(truck->GetVisible());
    EXPECT_EQ(m_Manager->LiveGameObjCount, live + 1) << "the refused object serves the next owner";
    EXPECT_EQ(m_Npcs->GetTruckCount(), 1);
}

TEST_F(NPCManagerTest, PetIDsComeFromTheOwnerAndThePetIndex)
{
    for (int index = 0; index < 5; ++index)
    {
        RolePet* pet = m_Npcs->AddPlayerPet(123, index, 1002);
        ASSERT_NE(pet, nullptr) << index;
        // The ID is the owner's ID times 10, plus the pet index, plus 1: owner 123 with index 0
        // gives 1231 and with index 4 gives 1235.
        EXPECT_EQ(pet->GetID(), 1231 + index);
        EXPECT_EQ(pet->GetRolePet().PetID, DWORD(1231 + index));
        EXPECT_EQ(pet->GetRolePet().PetIndex, index);
        EXPECT_EQ(pet->GetRolePet().PlayerID, 123u);
        EXPECT_EQ(pet->GetRolePet().NPCID, 1002u);
        EXPECT_FALSE(pet->GetVisible());
        EXPECT_EQ(m_Npcs->FindPetByID(1231 + index), pet);
        EXPECT_EQ(pet->GetGameNPCObjType(), gnotPet);
    }
    EXPECT_EQ(m_Npcs->GetPetCount(), 5);

    // Index 5 takes an object and refuses it; -1 takes nothing.
    EXPECT_EQ(m_Npcs->AddPlayerPet(123, 5, 1002), nullptr);
    EXPECT_EQ(m_Log.Texts(lsLogicError), std::vector<std::string>{"宠物ID爆掉了,啊啊啊!"});
    // The refused sixth pet stays in the list as an empty object, so this count is not the number
    // of pets in use. Index -1 is turned away earlier, without an object or a log line.
    EXPECT_EQ(m_Npcs->GetPetCount(), 6) << "empty pet objects count too";
    m_Log.Clear();
    EXPECT_EQ(m_Npcs->AddPlayerPet(123, -1, 1002), nullptr);
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(m_Npcs->GetPetCount(), 6);

    // A pet ID in use is refused in the index it collides with.
    EXPECT_EQ(m_Npcs->AddPlayerPet(1233), nullptr);
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"NPCManager::AddPlayerPet duplicate PetID = 1233 in m_GameNPCIndex"});
    RolePet* carried = m_Npcs->AddPlayerPet(4561);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetRolePet().PetID, 4561u);
    EXPECT_FALSE(carried->GetVisible());
}

TEST_F(NPCManagerTest, GivingUpWhatIsNotListedIsLoggedStepByStep)
{
    m_Npcs->DeleteSummon(nullptr);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"NPCManager::DeleteSummon npc == NULL"});

    RolePet* pet = m_Npcs->AddPlayerPet(7, 0, 1002);
    m_Npcs->DeletePet(pet);
    m_Log.Clear();
    // The pet still carries its ID 71 after the first call, so the second looks for it and misses
    // in both lists. Each miss has a line of its own, and the first does not stop the second step.
    m_Npcs->DeletePet(pet);
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                        "NPCManager::DeletePet m_RolePetIndexList delete pet id = 71 failed!",
                                        "NPCManager::DeletePet m_GameNPCIndex delete pet id = 71 failed!"}));

    SummonNPC* summon = m_Npcs->AddPlayerSummonNPC();
    const int id = summon->GetID();
    m_Npcs->DeleteSummon(summon);
    // DeleteSummon has set the ID to 0, so it is put back by hand to make the second call search
    // for an ID that the lists no longer hold.
    summon->SetID(id);
    m_Log.Clear();
    m_Npcs->DeleteSummon(summon);
    EXPECT_EQ(m_Log.Texts(lsError),
              (std::vector<std::string>{
                  "NPCManager::DeleteSummon m_SummonNPC delete npc id = " + std::to_string(id) + " failed!",
                  "NPCManager::DeleteSummon m_GameNPCIndex delete npc id = " + std::to_string(id) + " failed!"}));
    EXPECT_EQ(summon->GetID(), 0) << "the ID goes all the same";

    Truck* truck = m_Npcs->AddPlayerTruck(9);
    m_Npcs->DeleteTruck(truck);
    m_Log.Clear();
    // A truck keeps its ID when deleted, here 9 x 10 = 90, so nothing has to be put back. The
    // lines show the order of the steps: the map-wide list, the copy's trucks, then the lookup by
    // ID.
    m_Npcs->DeleteTruck(truck);
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                        "AllFbNPCManager::DeleteTruck delete truck id = 90 failed!",
                                        "NPCManager::DeleteTruck duplicate truck id = 90 in m_Trucks",
                                        "NPCManager::DeleteTruck duplicate truck id = 90 in m_GameNPCIndex"}));
}

TEST_F(NPCManagerTest, TheMapWideTruckListKeepsTheFirstTruckOfAnIDUntilTheManagerResets)
{
    Truck* first = m_Npcs->AddPlayerTruck(4);
    AllFbNPCManager* all = m_Manager->GetAllFbNPCManager();
    // AddPlayerTruck has already put the truck on the map-wide list, so adding it by hand is a
    // duplicate: it is logged and the list stays at one.
    all->AddTruck(first);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"AllFbNPCManager::AddTruck duplicate truck id = 40 in m_Trucks"});
    EXPECT_EQ(all->GetTruckCount(), 1);
    EXPECT_EQ(all->GetTruckAt(0), first);
    EXPECT_EQ(all->GetTruckAt(1), nullptr);
    EXPECT_EQ(all->FindTruckByID(41), nullptr);
    m_Manager->Reset();
    EXPECT_EQ(all->GetTruckCount(), 0);
}

TEST_F(NPCManagerTest, TheDropTablesAreTheMapsAndNoneIsMadeByTheServer)
{
    Points({{1, 101, 1001, 2, 0, 0, "5,5"}});
    m_Npcs->Init();
    EXPECT_EQ(m_Npcs->GetNPCDropCount(), 0);
    EXPECT_EQ(m_Npcs->GetNPCDrop(0), nullptr);
    EXPECT_EQ(m_Npcs->FindDropByNPCTypeID(1001), nullptr);
    for (int i = 0; i < m_Npcs->GetNPCCount(); ++i)
    {
        EXPECT_EQ(m_Npcs->GetNPCByIndex(i)->GetNPCDrop(), nullptr);
        EXPECT_FALSE(m_Npcs->GetNPCByIndex(i)->GetCanDrop());
    }
    // With no drop table there is nothing to look up again, so the call must pass without a
    // configuration error.
    m_Manager->ReRefreshNPCDropItemData();
    EXPECT_TRUE(m_Log.Texts(lsConfigError).empty());
}

// ---------------------------------------------------------------------------
// Refresh groups

class RefreshGroupTest : public NPCManagerTest
{
protected:
    void SetUp() override
    {
        NPCManagerTest::SetUp();
        // The first point is the scripts' (total 4), the second an NPC's.
        Points({{1, 101, 0, 4, 0, 1, "5,5"}, {2, 101, 1001, 1, 0, 0, "8,8"}});
        m_Npcs->Init();
        ASSERT_EQ(m_Npcs->GetCustomNPCRefreshCount(), 1);
        m_Group = m_Npcs->GetCustomNPCRefreshAt(0);
        // A known time, so that the ticks the group stores on a refresh or a death can be compared
        // exactly.
        m_Manager->SetTick(70000);
        m_Log.Clear();
    }

    CustomNPCRefresh* m_Group = nullptr;
};

TEST_F(RefreshGroupTest, ARefreshMakesSummonsOfTheGroupAtItsPoint)
{
    Viewer(7, 5, 6);
    m_Recorder.Reset();
    // The arguments are the NPC type, the size of each NPC's hate list, the number to make and
    // whether players around are told. A number of 0 means the point's total, so four summons
    // appear, with the IDs 2 to 5 after the ordinary NPC.
    m_Group->Refresh(1002, 10, 0, false);
    EXPECT_EQ(m_Group->GetRefreshTick(), 70000u);
    ASSERT_EQ(m_Group->GetCount(), 4);
    ASSERT_EQ(m_Group->GetNewBornNPCCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SummonNPC* npc = m_Group->GetAt(i);
        EXPECT_EQ(m_Group->GetNewBornNPCAt(i), npc) << i;
        EXPECT_EQ(npc->GetID(), 2 + i) << "after the ordinary NPC";
        EXPECT_EQ(npc->GetRefreshGroup(), m_Group);
        EXPECT_EQ(npc->GetRefreshPoint(), PointAt(0));
        EXPECT_EQ(npc->GetNPCAngry()->GetAngryCount(), 10);
        EXPECT_EQ(npc->GetNPCID(), 1002);
        EXPECT_TRUE(npc->IsAlive());
        EXPECT_EQ(npc->GetPosX(), 5);
        EXPECT_EQ(npc->GetOwner(), nullptr);
    }
    // Without notifyAppear, the player around them is told nothing.
    EXPECT_TRUE(SentTo(7).empty());

    // A second refresh adds; the newborn are those of the last one.
    m_Manager->SetTick(80000);
    // Two more join the four, so the group holds 6, while the newborn list is started afresh and
    // holds just these 2.
    m_Group->Refresh(1002, 3, 2, true);
    EXPECT_EQ(m_Group->GetNewBornNPCCount(), 2);
    EXPECT_EQ(m_Group->GetCount(), 6);
    EXPECT_EQ(m_Group->GetRefreshTick(), 80000u);
    EXPECT_EQ(SentTo(7).size(), 2u) << "each shown as it was born";

    // A death leaves the group; the newborn list stays as it was.
    SummonNPC* dead = m_Group->GetNewBornNPCAt(0);
    m_Manager->SetTick(90000);
    // The death itself takes the NPC out of its group: the count goes from 6 to 5 and the delete
    // tick is set. The newborn list is not touched, so it can still hold an NPC that has left the
    // group.
    dead->SetDead(0, 0, 0);
    EXPECT_EQ(m_Group->GetCount(), 5);
    EXPECT_EQ(m_Group->GetDeleteTick(), 90000u);
    EXPECT_EQ(m_Group->GetNewBornNPCCount(), 2);
    EXPECT_EQ(dead->GetRefreshGroup(), nullptr);

    // A stranger is logged.
    m_Log.Clear();
    m_Group->DeleteNPC(dead);
    // The line names ID 0 because the dead summon no longer has an ID by then.
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"CustomNPCRefresh::DeleteNPC delete npc id = 0 failed!"});
    m_Log.Clear();
    SummonNPC* member = m_Group->GetAt(0);
    // Adding a member a second time is refused and logged, and the count in the line is the
    // unchanged 5.
    m_Group->AddNPC(member);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"CustomNPCRefresh::AddNPC, id = " +
                                                             std::to_string(member->GetID()) + ", cnt = 5"});
    EXPECT_EQ(m_Group->GetCount(), 5);
}

TEST_F(RefreshGroupTest, AnUnknownTypeMakesNoNPCOfTheGroupButTheSummonsStayTaken)
{
    m_Group->Refresh(9999, 5, 3, true);
    EXPECT_EQ(m_Group->GetCount(), 0);
    EXPECT_EQ(m_Group->GetNewBornNPCCount(), 0);
    // The summon is taken from the manager before its type is set, so three failed types still
    // leave three summons in use. They point to the group although the group does not list them,
    // so its count does not tell how many summons it has taken.
    EXPECT_EQ(m_Npcs->GetSummonNPCCount(), 3);
    EXPECT_EQ(m_Log.Texts(lsConfigError).size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Npcs->GetSummonNPCAt(i)->GetRefreshGroup(), m_Group);
}

TEST_F(RefreshGroupTest, ASummonTheManagerRefusesIsSkipped)
{
    // A pet carried in under ID 3 stands at position 1: the summon made next,
    // at position 2, would have its ID.
    ASSERT_NE(m_Npcs->AddPlayerPet(3), nullptr);
    m_Group->Refresh(1002, 1, 2, false);
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{"NPCManager::AddPlayerSummonNPC duplicate summonNPCID = 3 in m_GameNPCIndex"});
    // One refusal does not end the refresh: the first of the two summons clashes with the pet's ID
    // 3, and the second, one position further on, gets ID 4. A group can thus hold fewer NPCs than
    // were asked for.
    ASSERT_EQ(m_Group->GetCount(), 1);
    EXPECT_EQ(m_Group->GetAt(0)->GetID(), 4);
    EXPECT_EQ(m_Group->GetNewBornNPCCount(), 1);
    EXPECT_EQ(m_Npcs->FindNPCByID(3), m_Npcs->FindPetByID(3)) << "the pet keeps its ID";
}
} // namespace
