#include <gtest/gtest.h>

#include <cstring>

#include "TableTexts.h"
#include "TempDir.h"
#include "platform/brindlemoor/core/GameData.h"
#include "tests/common/LogCapture.h"

using namespace TableTexts;

namespace
{
const BYTE* Data(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

class GameDataTest : public ::testing::Test
{
protected:
    GameDataTest() : m_Data(m_Dir.Path() + "/") {}

    bool Add(const std::string& bundle) { return m_Data.AddSysData(Data(bundle), static_cast<DWORD>(bundle.size())); }

    TempDir m_Dir;
    GameData m_Data;
    LogCapture m_Log;
};

TEST_F(GameDataTest, NPCRecordHasItsBytesWhereTheSummonCopiesThem)
{
    std::string npc = NPCTable({{{"NPCID", "1002"},        {"Type", "5"},           {"FunctionType", "-2"},
                                 {"Name", "Wolf"},         {"LV", "513"},           {"Country", "3"},
                                 {"BaseMinAtk", "12"},     {"BaseWindDef", "-7"},   {"BaseAtkInterval", "1200"},
                                 {"BaseHit", "90"},        {"BaseMissRate", "5"},   {"BaseSuperHiteRate", "2"},
                                 {"BaseOrgSpeed", "300"},  {"MoveType", "1"},       {"AtkDist", "4"},
                                 {"Skills", "5001;258"},   {"AtkType", "6"},        {"Sight", "7"},
                                 {"MoveArea", "8"},        {"BaseMaxHP", "300"},    {"BaseMaxHPEx", "1"},
                                 {"BaseHPRestore", "3"},   {"AttentionRefreshID", "9"}, {"EventArea", "10"},
                                 {"IsBoss", "2"},          {"Exp", "40"},           {"SP", "11"},
                                 {"AIType", "12"},         {"HurtType", "13"},      {"CanAttack", "1"}}});
    ASSERT_TRUE(Add(Entry("NPC.txt", npc)));
    const tagZorvNPC* wolf = m_Data.GetNPCTable()->Find(1002);
    ASSERT_NE(wolf, nullptr);

    // The record as bytes, laid out by hand.
    unsigned char expected[166] = {};
    auto put = [&](size_t at, int64_t value, int width) {
        for (int i = 0; i < width; ++i)
            expected[at + static_cast<size_t>(i)] = static_cast<unsigned char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    };
    put(0, 1002, 4);
    put(4, 5, 1);
    put(5, -2, 4);
    std::memcpy(expected + 9, "Wolf", 4);
    put(33, 513, 2);
    put(35, 3, 1);
    put(36, 12, 4);
    put(96, -7, 4);
    put(100, 1200, 2);
    put(102, 90, 4);
    put(106, 5, 4);
    put(110, 2, 2);
    put(112, 300, 2);
    put(114, 1, 1);
    put(115, 4, 1);
    put(116, 5001, 2);
    put(118, 258, 2);
    put(132, 6, 1);
    put(133, 7, 1);
    put(134, 8, 2);
    put(136, 300, 4);
    put(140, 1, 4);
    put(144, 3, 2);
    put(146, 9, 2);
    put(148, 10, 2);
    put(150, 2, 1);
    put(151, 40, 4);
    put(155, 11, 4);
    put(159, 12, 1);
    put(160, 13, 1);
    put(161, 1, 1);
    EXPECT_EQ(0, std::memcmp(wolf, expected, sizeof expected));

    EXPECT_EQ(wolf->GetName(), "Wolf");
    EXPECT_EQ(wolf->GetSkillID(1), 258);
    EXPECT_EQ(wolf->GetSkillID(2), 0);
    EXPECT_EQ(wolf->GetBaseWindDef(), -7);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1003), nullptr);
}

TEST_F(GameDataTest, TablesTheBundleLacksComeFromTheirFiles)
{
    m_Dir.Write("Item.txt", "ItemTypeID\tName\n2001\tPotion\n");
    m_Dir.Write("NPC.txt", NPCTable({{{"NPCID", "7"}}}));
    std::string npc = NPCTable({{{"NPCID", "1001"}, {"Name", "Guard"}}});
    ASSERT_TRUE(Add(Entry("NPC.txt", npc)));

    EXPECT_NE(m_Data.GetNPCTable()->Find(1001), nullptr); // the bundle wins over the file
    EXPECT_EQ(m_Data.GetNPCTable()->Find(7), nullptr);
    ASSERT_NE(m_Data.GetItemTable()->Find(2001), nullptr);
    EXPECT_EQ(m_Data.GetItemTable()->Find(2001)->GetName(), "Potion");
    EXPECT_EQ(m_Data.GetSkillTable()->Find(1), nullptr); // no file: an empty table
    EXPECT_TRUE(m_Data.IsSysDataLoaded());

    // An empty bundle takes every table from the files.
    ASSERT_TRUE(Add(""));
    EXPECT_NE(m_Data.GetNPCTable()->Find(7), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1001), nullptr);
}

TEST_F(GameDataTest, AFailedLoadKeepsEveryTableAsItWas)
{
    const std::string skills = "SkillID\tSkillTypeID\tSkillLV\tLastTime\tClientEffectType\tEffectIDs\n"
                               "5001\t50\t1\t0\t0\t1\n";
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {"LV", "10"}}})) + Entry("Skill.txt", skills)));

    // A new NPC table that reads well, with a skill table that does not.
    const std::string badSkills = skills + "5002\t50\t1\t0\t0\t\n";
    m_Log.Clear();
    EXPECT_FALSE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {"LV", "99"}}})) + Entry("Skill.txt", badSkills)));
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"system data Skill.txt line 3: SkillTypeID 50 level 1 appears twice"});
    ASSERT_NE(m_Data.GetNPCTable()->Find(1), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1)->GetLV(), 10);
    ASSERT_NE(m_Data.GetSkillTable()->FindByType(50, 1), nullptr);
    EXPECT_EQ(m_Data.GetSkillTable()->FindByType(50, 1)->GetSkillID(), 5001);
    EXPECT_EQ(m_Data.GetSkillTable()->Find(5002), nullptr);
}

TEST_F(GameDataTest, MalformedBundlesAndTablesAreRefusedByName)
{
    const std::string npc = NPCTable({{{"NPCID", "1"}}});
    auto npcWith = [](const std::string& column, const std::string& value) {
        return Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {column, value}}}));
    };
    struct Case
    {
        const char* name;
        std::string bundle;
        std::string message;
    };
    const Case cases[] = {
        {"cut text", Entry("NPC.txt", npc).substr(0, 20), "system data: the entry at byte 0 is cut short"},
        {"cut length", Entry("NPC.txt", npc) + std::string("\x07Item.tx", 8),
         "system data: the entry at byte " + std::to_string(Entry("NPC.txt", npc).size()) + " is cut short"},
        {"no name", std::string(1, '\0') + LE32(0), "system data: the entry at byte 0 has no name"},
        {"twice", Entry("NPC.txt", npc) + Entry("NPC.txt", npc),
         "system data: NPC.txt appears twice (entry at byte " + std::to_string(Entry("NPC.txt", npc).size()) + ")"},
        {"unknown table", Entry("Horse.txt", "ID\n1\n"), "system data: Horse.txt is no table of the game data"},
        {"long name", npcWith("Name", std::string(24, 'N')), "system data NPC.txt line 2: Name is longer than 23 bytes"},
        {"nine skills", npcWith("Skills", "1;2;3;4;5;6;7;8;9"),
         "system data NPC.txt line 2: Skills lists 9 skills, at most 8 fit"},
        {"skill zero", npcWith("Skills", "5;0"), "system data NPC.txt line 2: Skills 0 is outside 1 .. 65535"},
        {"level", npcWith("LV", "65536"), "system data NPC.txt line 2: LV 65536 is outside 0 .. 65535"},
        {"blank", npcWith("Exp", " 4"), "system data NPC.txt line 2: Exp ' 4' is not a number"},
        {"huge", npcWith("Exp", "99999999999999999999"),
         "system data NPC.txt line 2: Exp 99999999999999999999 is outside -2147483648 .. 2147483647"},
        {"same ID", Entry("NPC.txt", NPCTable({{{"NPCID", "1"}}, {{"NPCID", "1"}}})),
         "system data NPC.txt line 3: NPCID 1 appears twice"},
        {"fields", Entry("Item.txt", "ItemTypeID\tName\n1\n"),
         "system data Item.txt line 2: 1 fields where the header has 2"},
        {"points", Entry("RefreshPoint.txt",
                         "RefreshID\tMapID\tNPCID\tRefreshType\tRefreshTotal\tRefreshCount\tRefreshTime\tStartTime\t"
                         "EndTime\tMinStopTime\tMaxStopTime\tRefreshMark\tRefreshTimeType\tAppear\tRefreshPos\t"
                         "PatrolPos\n1\t1\t1\t0\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t5;6\t\n"),
         "system data RefreshPoint.txt line 2: RefreshPos '5' is not a cell x,y"},
        {"zero byte", Entry("Item.txt", std::string("ItemTypeID\tName\n1\tA\0B\n", 22)),
         "system data Item.txt line 2: a zero byte in the text"},
    };
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "42"}}}))));
    for (const Case& c : cases)
    {
        m_Log.Clear();
        EXPECT_FALSE(Add(c.bundle)) << c.name;
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{c.message}) << c.name;
        EXPECT_NE(m_Data.GetNPCTable()->Find(42), nullptr) << c.name;
    }
}

TEST_F(GameDataTest, RefreshPointsAndEffectAreasOfTheCurrentDataMap)
{
    const std::string points =
        "RefreshID\tMapID\tNPCID\tRefreshType\tRefreshTotal\tRefreshCount\tRefreshTime\tStartTime\tEndTime\t"
        "MinStopTime\tMaxStopTime\tRefreshMark\tRefreshTimeType\tAppear\tRefreshPos\tPatrolPos\n"
        "1\t101\t1001\t0\t1\t1\t0\t0\t0\t0\t0\t0\t3\t4\t10,10\t\n"
        "2\t201\t0\t0\t2\t2\t0\t0\t0\t0\t0\t1\t0\t0\t5,5;6,7\t\n"
        "3\t101\t1002\t1\t0\t3\t30000\t0\t0\t2000\t5000\t0\t1\t0\t25,8;26,9\t24,8;28,12\n";
    const std::string areas = "ID\tMapID\tPosX\tPosY\tRadius\n9\t101\t5\t25\t2\n4\t201\t8\t6\t1\n";
    m_Data.SetCurMap(101); // before the data arrive, as at map load
    ASSERT_TRUE(Add(Entry("RefreshPoint.txt", points) + Entry("EffectArea.txt", areas)));

    IRefreshPointTable* table = m_Data.GetRefreshPointTable();
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->At(0)->GetRefreshID(), 1);
    EXPECT_EQ(table->At(0)->GetRefreshTimeType(), 3);
    EXPECT_EQ(table->At(0)->GetAppear(), 4);
    tagZorvRefreshPoint* third = table->At(1);
    EXPECT_EQ(third->GetRefreshID(), 3);
    ASSERT_EQ(third->GetRefreshPosCount(), 2);
    EXPECT_EQ(third->GetRefreshPos(1)->GetPosX(), 26);
    EXPECT_EQ(third->GetRefreshPos(1)->GetPosY(), 9);
    EXPECT_EQ(third->GetRefreshPos(2), nullptr);
    EXPECT_EQ(third->GetPatrolPosCount(), 2);
    EXPECT_EQ(table->At(2), nullptr);
    EXPECT_EQ(table->At(-1), nullptr);

    // The NPC manager writes the total into the shared record.
    third->SetRefreshTotal(static_cast<WORD>(third->GetRefreshCount()));
    EXPECT_EQ(m_Data.GetRefreshPointTable()->At(1)->GetRefreshTotal(), 3);

    ASSERT_EQ(m_Data.GetEffectAreaTable()->Count(), 1);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetID(), 9);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetRadius(), 2);

    m_Data.SetCurMap(201);
    ASSERT_EQ(table->Count(), 1);
    EXPECT_EQ(table->At(0)->GetRefreshMark(), 1);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetID(), 4);
    m_Data.SetCurMap(7);
    EXPECT_EQ(table->Count(), 0);
}

TEST_F(GameDataTest, SkillsMapsFlyingObjectsShopsAndEvents)
{
    std::string bundle =
        Entry("Skill.txt", "SkillID\tSkillTypeID\tSkillLV\tLastTime\tClientEffectType\tEffectIDs\n"
                           "5002\t51\t1\t10000\t1\t2;3\n5003\t51\t2\t15000\t0\t\n") +
        Entry("MapInfo.txt",
              "MapID\tCountry\tExistTime\tMapFBType\tAutoSize\tPeriod\tPeriodValue1\tPeriodHour1\tPeriodMinute1\t"
              "PeriodValue2\tPeriodHour2\tPeriodMinute2\tLocalReborn\tSkillReborn\tRebornMapID\tRebornMapX\t"
              "RebornMapY\tMapLV\tMapCanRide\tMapCanOutPet\tMapTreasureID\tInitAttackModel\tAttackModels\n"
              "201\t2\t1800000\t1\t0\t0\t0\t23\t59\t0\t0\t0\t1\t0\t101\t5\t6\t10\t0\t1\t0\t3\t7\n") +
        Entry("FlyObjType.txt", "TypeID\tSize\tSpeed\tBombOnArrive\tDisappearOnHit\n2\t65535\t100\t1\t0\n") +
        Entry("ShopItem.txt", "NPCID\tItemID\n1001\t2002\n1002\t2001\n1001\t2001\n") +
        Entry("RepeatEvent.txt", "EventID\tName\tClearType\tRepeatTime\n3\tTrial\t-2\t7 0:00\n") + Entry("DBStoreItem.txt", "ItemID\n2001\n");
    ASSERT_TRUE(Add(bundle));

    const IPY_ZorvSkill* skill = m_Data.GetSkillTable()->FindByType(51, 1);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill, m_Data.GetSkillTable()->Find(5002));
    EXPECT_EQ(skill->GetLastTime(), 10000);
    ASSERT_EQ(skill->GetEffectCount(), 2);
    EXPECT_EQ(skill->GetEffect(1)->GetEffectID(), 3);
    EXPECT_EQ(skill->GetEffect(2), nullptr);
    EXPECT_EQ(m_Data.GetSkillTable()->FindByType(51, 3), nullptr);
    EXPECT_EQ(m_Data.GetSkillTable()->Find(5003)->GetEffectCount(), 0);

    EXPECT_TRUE(m_Data.GetMapTable()->Exists(201));
    EXPECT_FALSE(m_Data.GetMapTable()->Exists(101));
    const IMapInfo* map = m_Data.GetMapTable()->Find(201);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMapFBType(), 1);
    EXPECT_EQ(map->GetPeriodHour1(), 23);
    EXPECT_EQ(map->GetRebornMapY(), 6);
    EXPECT_EQ(map->GetAttackModels(), 7);

    const tagZorvFlyObjType* fly = m_Data.GetFlyObjTypeTable()->Find(2);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->GetSize(), 65535);
    EXPECT_EQ(fly->GetSpeed(), 100);
    EXPECT_TRUE(fly->GetBombOnArrive());
    EXPECT_FALSE(fly->GetDisappearOnHit());

    IShopItemTable* shop = m_Data.GetShopItemTable();
    ASSERT_EQ(shop->GetShopItemCount(1001), 2);
    EXPECT_EQ(shop->GetShopItemAt(1001, 0)->GetItemID(), 2002);
    EXPECT_EQ(shop->GetShopItemAt(1001, 1)->GetItemID(), 2001);
    EXPECT_EQ(shop->GetShopItemAt(1001, 2), nullptr);
    EXPECT_EQ(shop->GetShopItemCount(5), 0);

    const tagZorvRepeatEvent* repeat = m_Data.GetRepeatEventTable()->Find(3);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->GetEventName(), "Trial");
    EXPECT_EQ(repeat->GetClearType(), -2);
    EXPECT_EQ(repeat->GetRepeatTime(), "7 0:00");
    EXPECT_NE(m_Data.GetDBStoreItemTable()->Find(2001), nullptr);
}

TEST_F(GameDataTest, ReloadedTablesReadTheirTransferForm)
{
    ASSERT_TRUE(Add(Entry("Item.txt", "ItemTypeID\tName\n2001\tPotion\n")));
    const std::string items = Transfer("ItemTypeID\tName\n2001\tElixir\n2002\tSword\n");
    const std::string shop = Transfer("NPCID\tItemID\n1001\t2002\n");
    const std::string buffer = items + shop;

    IItemTable* table = m_Data.GetItemTable();
    DWORD used = table->Load(Data(buffer), static_cast<DWORD>(buffer.size()));
    EXPECT_EQ(used, items.size());
    EXPECT_EQ(table->Find(2001)->GetName(), "Elixir");
    EXPECT_NE(table->Find(2002), nullptr);
    EXPECT_EQ(m_Data.GetShopItemTable()->Load(Data(buffer) + used, static_cast<DWORD>(buffer.size() - used)),
              shop.size());
    EXPECT_EQ(m_Data.GetShopItemTable()->GetShopItemCount(1001), 1);

    // Cut short, or a table that does not read: 0 bytes, the items stay.
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {items.substr(0, 3), "transfer of Item.txt: 3 bytes, its length needs 4"},
        {items.substr(0, items.size() - 1),
         "transfer of Item.txt: length " + std::to_string(items.size() - 4) + " but only " +
             std::to_string(items.size() - 5) + " bytes follow"},
        {Transfer("ItemTypeID\tName\n0\tNothing\n"), "reloaded Item.txt line 2: ItemTypeID 0 is outside 1 .. 2147483647"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        EXPECT_EQ(table->Load(Data(c.bytes), static_cast<DWORD>(c.bytes.size())), 0u) << c.message;
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{c.message});
        EXPECT_EQ(table->Find(2001)->GetName(), "Elixir");
    }
    EXPECT_EQ(table->Load(nullptr, 100), 0u);

    m_Data.OnReload(0xABCD);
    EXPECT_EQ(m_Data.GetCheckSum(), 0xABCDu);
}

TEST_F(GameDataTest, TheTablesAreNotReplacedOnceTheMapHasStarted)
{
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}}}))));
    EXPECT_TRUE(m_Data.PrepareData()); // loaded already: nothing changes
    m_Data.OnMapStart();
    m_Log.Clear();
    EXPECT_FALSE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "2"}}}))));
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{
                  "GameData::AddSysData refused: the map has started and its world uses the tables"});
    EXPECT_NE(m_Data.GetNPCTable()->Find(1), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(2), nullptr);

    m_Data.Clear();
    EXPECT_FALSE(m_Data.IsSysDataLoaded());
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1), nullptr);
}

TEST_F(GameDataTest, WithoutSharedDataPrepareReadsTheFiles)
{
    m_Dir.Write("FlyObjType.txt", "TypeID\tSize\tSpeed\tBombOnArrive\tDisappearOnHit\n1\t0\t50\t0\t1\n");
    EXPECT_TRUE(m_Data.PrepareData());
    EXPECT_TRUE(m_Data.IsSysDataLoaded());
    EXPECT_NE(m_Data.GetFlyObjTypeTable()->Find(1), nullptr);
}

TEST_F(GameDataTest, PrepareAnswersFalseWhenTheTablesDoNotRead)
{
    m_Dir.Write("FlyObjType.txt", "TypeID\tSize\n1\t0\n");
    EXPECT_FALSE(m_Data.PrepareData());
    EXPECT_FALSE(m_Data.IsSysDataLoaded());
    EXPECT_EQ(m_Log.Texts(lsConfigError).size(), 1u);
}
} // namespace
