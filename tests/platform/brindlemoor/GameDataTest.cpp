/*
 * Checks how GameData takes in its tables and answers from them. Most tests build a bundle of
 * named text tables, hand it over through Add, and read records back through the table getters; a
 * table the bundle lacks is read from the fixture's temporary directory, or stays empty if there
 * is no file. Other tests replace a single table with Load, or with Stage followed by Commit or
 * Discard. A refused load has to log its exact message and leave the earlier tables in place, so
 * many tests first load something good and then look for it again. State matters too: SetCurMap
 * picks the rows seen in the per-map tables, and after OnMapStart a new bundle is refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TableTexts.h"
#include "TempDir.h"
#include "platform/brindlemoor/core/GameData.h"
#include "tests/common/LogCapture.h"

using namespace TableTexts;

namespace
{
// Points into the string's own buffer without copying, so the string must stay alive and unchanged
// for as long as the bytes are read. A temporary passed to Add lives until that full expression
// ends, which covers the call.
const BYTE* Data(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

// Gives each test a fresh directory, a fresh GameData and its own log capture, so no table, map
// number or started state carries over from one test to the next.
class GameDataTest : public ::testing::Test
{
protected:
    // The path gets a trailing slash because GameData is given a prefix for its table files: the
    // tests write "Item.txt" into the directory and expect it to be found from here.
    GameDataTest() : m_Data(m_Dir.Path() + "/") {}

    // Passes the whole bundle with its explicit size, so zero bytes inside it survive. The answer
    // is AddSysData's own: true when the tables were replaced, false when the bundle was refused
    // and the old ones stay.
    bool Add(const std::string& bundle) { return m_Data.AddSysData(Data(bundle), static_cast<DWORD>(bundle.size())); }

    // The directory must be declared before m_Data: members are built in this order, and the
    // constructor reads m_Dir.Path() while building m_Data. Destruction runs backwards, so the
    // GameData is gone before its directory.
    TempDir m_Dir;
    GameData m_Data;
    LogCapture m_Log;
};

// Compares the loaded record byte for byte with one built by hand, because the layout itself is
// relied on. A field that changes width or place shifts what follows it and fails here even if
// every getter still answers correctly.
TEST_F(GameDataTest, NPCRecordHasItsBytesWhereTheSummonCopiesThem)
{
    // Some values are chosen to expose width and byte order. LV 513 is 0x0201 and must be stored
    // as 01 02, skill 258 is 0x0102 and becomes 02 01, and the negative FunctionType and
    // BaseWindDef show that the sign fills their four bytes.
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
    // Writes the low bytes of a value, lowest first, whatever the byte order of the host. Widening
    // to 64 bits keeps the sign: -2 with width 4 becomes FE FF FF FF.
    auto put = [&](size_t at, int64_t value, int width) {
        for (int i = 0; i < width; ++i)
            expected[at + static_cast<size_t>(i)] = static_cast<unsigned char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    };
    put(0, 1002, 4);
    put(4, 5, 1);
    put(5, -2, 4);
    // The name has 24 bytes, 9 to 32, and LV follows at 33. Just the four letters are copied; the
    // zeros already in the array stand for the terminator and the unused rest, which must be zero
    // in the record as well.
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
    // Skills fill eight two-byte slots from 116 to 131. Two are given here, so the bytes from 120
    // up to AtkType at 132 have to stay zero.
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
    // Compares all 166 bytes, including those no put call touched, so a column left at zero must
    // really be stored as zero. FunctionType starts at the odd offset 5, so the record has to be
    // packed without alignment gaps.
    EXPECT_EQ(0, std::memcmp(wolf, expected, sizeof expected));

    EXPECT_EQ(wolf->GetName(), "Wolf");
    EXPECT_EQ(wolf->GetSkillID(1), 258);
    // A slot within the eight that the table did not fill reads as 0, which cannot be mistaken for
    // a skill because the loader refuses 0 in the Skills column.
    EXPECT_EQ(wolf->GetSkillID(2), 0);
    EXPECT_EQ(wolf->GetBaseWindDef(), -7);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1003), nullptr);
}

// Shows which source wins for each table: the bundle's entry first, then the file of the same
// name, then an empty table. A missing file is no error.
TEST_F(GameDataTest, TablesTheBundleLacksComeFromTheirFiles)
{
    m_Dir.Write("Item.txt", "ItemTypeID\tName\n2001\tPotion\n");
    // The file carries NPC 7 and the bundle NPC 1001. With different IDs, the lookups tell which
    // source was read and also that the two are not merged.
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
    // The second load starts over instead of adding to the first: 1001 came from the earlier
    // bundle and is gone, while 7 now comes from the file.
    EXPECT_NE(m_Data.GetNPCTable()->Find(7), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1001), nullptr);
}

// A load is all or nothing. The NPC table in the second bundle is fine on its own, yet it must not
// take effect when the skill table beside it fails.
TEST_F(GameDataTest, AFailedLoadKeepsEveryTableAsItWas)
{
    const std::string skills = "SkillID\tSkillTypeID\tSkillLV\tLastTime\tClientEffectType\tEffectIDs\n"
                               "5001\t50\t1\t0\t0\t1\n";
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {"LV", "10"}}})) + Entry("Skill.txt", skills)));

    // A new NPC table that reads well, with a skill table that does not.
    const std::string badSkills = skills + "5002\t50\t1\t0\t0\t\n";
    m_Log.Clear();
    // Both bundles use NPC ID 1 but give it level 10 and then 99, so the level read afterwards
    // tells the old table from the new one. The bad skill row has a new SkillID but repeats type
    // 50 at level 1, and that pair must be unique as well.
    EXPECT_FALSE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {"LV", "99"}}})) + Entry("Skill.txt", badSkills)));
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"system data Skill.txt line 3: SkillTypeID 50 level 1 appears twice"});
    ASSERT_NE(m_Data.GetNPCTable()->Find(1), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1)->GetLV(), 10);
    ASSERT_NE(m_Data.GetSkillTable()->FindByType(50, 1), nullptr);
    // The refused row claimed the same type and level, so getting 5001 back shows that the type
    // lookup was left alone along with the ID lookup.
    EXPECT_EQ(m_Data.GetSkillTable()->FindByType(50, 1)->GetSkillID(), 5001);
    EXPECT_EQ(m_Data.GetSkillTable()->Find(5002), nullptr);
}

// Runs one broken bundle after another against the same GameData. Each must be refused with
// exactly one message, which names the table, the line and the value, or the byte where the entry
// starts.
TEST_F(GameDataTest, MalformedBundlesAndTablesAreRefusedByName)
{
    const std::string npc = NPCTable({{{"NPCID", "1"}}});
    auto npcWith = [](const std::string& column, const std::string& value) {
        return Entry("NPC.txt", NPCTable({{{"NPCID", "1"}, {column, value}}}));
    };
    // The name is there to identify a failing case in the test output; the message is the complete
    // text expected in the log, not a part of it.
    struct Case
    {
        const char* name;
        std::string bundle;
        std::string message;
    };
    // The hand-made cases show the form of an entry: one byte of name length, the name, four bytes
    // of text length, then the text. "cut length" ends after 07 and the seven letters "Item.tx",
    // so no length follows; "no name" has a name length of 0. Byte positions count from the start
    // of the bundle, so the second entry starts at the size of the first. "zero byte" passes the
    // length 22 explicitly, because a string built from the literal alone would stop at the zero.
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
        {"pack count 0", Entry("Item.txt", "ItemTypeID\tName\tPackCount\n1\tA\t0\n"),
         "system data Item.txt line 2: PackCount 0 is outside 1 .. 65535"},
        {"pack count 65536", Entry("Item.txt", "ItemTypeID\tName\tPackCount\n1\tA\t65536\n"),
         "system data Item.txt line 2: PackCount 65536 is outside 1 .. 65535"},
        {"added skill", Entry("Item.txt", "ItemTypeID\tName\tAddSkills\n1\tA\t5001;70000\n"),
         "system data Item.txt line 2: AddSkills 70000 is outside 1 .. 65535"},
        {"unknown column", Entry("Item.txt", "ItemTypeID\tName\tPackCnt\n1\tA\t5\n"),
         "system data Item.txt line 1: unknown column 'PackCnt'"},
        {"optional twice", Entry("Item.txt", "ItemTypeID\tName\tLV\tLV\n1\tA\t1\t1\n"),
         "system data Item.txt line 1: column 'LV' appears twice"},
        {"item name missing", Entry("Item.txt", "ItemTypeID\tLV\n1\t1\n"),
         "system data Item.txt line 1: column 'Name' is missing"},
        {"skill integer", Entry("Skill.txt", "SkillID\tSkillTypeID\tSkillLV\tLastTime\tClientEffectType\tEffectIDs\t"
                                             "CoolDownTime\n5001\t50\t1\t0\t0\t\t1.5\n"),
         "system data Skill.txt line 2: CoolDownTime '1.5' is not a number"},
        {"shop value wider than its field", Entry("ShopItem.txt", "NPCID\tItemID\tShopValue4\n1001\t2001\t256\n"),
         "system data ShopItem.txt line 2: ShopValue4 256 is outside 0 .. 255"},
        {"shop text", Entry("ShopItem.txt", "NPCID\tItemID\tShopValue14\n1001\t2001\t" + std::string(256, 'T') + "\n"),
         "system data ShopItem.txt line 2: ShopValue14 is longer than 255 bytes"},
        {"store value", Entry("DBStoreItem.txt", "ItemID\tStoreKey1\tStoreValue\n2001\t5\t1\n2002\t5\t2\n"),
         "system data DBStoreItem.txt line 3: StoreValue 2 differs from the 1 its store's first item gives"},
        {"store item twice", Entry("DBStoreItem.txt", "ItemID\tStoreKey1\n2001\t5\n2001\t6\n"),
         "system data DBStoreItem.txt line 3: ItemID 2001 appears twice"},
        {"store item value", Entry("DBStoreItem.txt", "ItemID\tItemValue3\n2001\t65536\n"),
         "system data DBStoreItem.txt line 2: ItemValue3 65536 is outside 0 .. 65535"},
    };
    // NPC 42 appears in none of the cases. It is loaded first so that finding it after each
    // refusal shows that the tables in force were not touched.
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "42"}}}))));
    for (const Case& c : cases)
    {
        // Without clearing, messages of earlier cases would still be captured and the comparison
        // with a single expected text would fail.
        m_Log.Clear();
        EXPECT_FALSE(Add(c.bundle)) << c.name;
        // Comparing with a list of one also checks that a refusal is reported once, with no second
        // complaint following from the first.
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{c.message}) << c.name;
        EXPECT_NE(m_Data.GetNPCTable()->Find(42), nullptr) << c.name;
    }
}

// The refresh point and effect area tables show the rows of the current map. Rows of other maps
// must be loaded all the same, since a later SetCurMap brings them up without another load.
TEST_F(GameDataTest, RefreshPointsAndEffectAreasOfTheCurrentDataMap)
{
    // Rows 1 and 3 belong to map 101 and row 2 to map 201, so an index counts within the map:
    // At(1) on map 101 is the point with RefreshID 3. Positions are cells "x,y" separated by
    // semicolons, and an empty PatrolPos is accepted.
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
    // Both ends of the index are checked: 2 is one past the last of the two rows, and a negative
    // index answers null as well.
    EXPECT_EQ(table->At(2), nullptr);
    EXPECT_EQ(table->At(-1), nullptr);

    // The NPC manager writes the total into the shared record.
    third->SetRefreshTotal(static_cast<WORD>(third->GetRefreshCount()));
    // The row loads with a total of 0 and a count of 3. Reading 3 after a new lookup shows that At
    // hands out the stored record and not a copy, so the change is seen by later callers.
    EXPECT_EQ(m_Data.GetRefreshPointTable()->At(1)->GetRefreshTotal(), 3);

    ASSERT_EQ(m_Data.GetEffectAreaTable()->Count(), 1);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetID(), 9);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetRadius(), 2);

    m_Data.SetCurMap(201);
    // The table pointer was fetched while map 101 was current. It stays usable and now answers for
    // map 201, so callers need not fetch it again after a map change.
    ASSERT_EQ(table->Count(), 1);
    EXPECT_EQ(table->At(0)->GetRefreshMark(), 1);
    EXPECT_EQ(m_Data.GetEffectAreaTable()->At(0)->GetID(), 4);
    m_Data.SetCurMap(7);
    // A map without any rows gives an empty table, not an error.
    EXPECT_EQ(table->Count(), 0);
}

TEST_F(GameDataTest, SkillsMapsFlyingObjectsShopsAndEvents)
{
    // One bundle with six tables. The second skill has an empty EffectIDs, the rows of shop NPC
    // 1001 are split by one of 1002, and map 101 is named as a reborn map without having a row of
    // its own.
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
    // Equal addresses, not just equal contents: the lookup by type and level and the lookup by ID
    // lead to the same record.
    EXPECT_EQ(skill, m_Data.GetSkillTable()->Find(5002));
    EXPECT_EQ(skill->GetLastTime(), 10000);
    ASSERT_EQ(skill->GetEffectCount(), 2);
    EXPECT_EQ(skill->GetEffect(1)->GetEffectID(), 3);
    EXPECT_EQ(skill->GetEffect(2), nullptr);
    EXPECT_EQ(m_Data.GetSkillTable()->FindByType(51, 3), nullptr);
    EXPECT_EQ(m_Data.GetSkillTable()->Find(5003)->GetEffectCount(), 0);

    EXPECT_TRUE(m_Data.GetMapTable()->Exists(201));
    // 101 occurs in this table as a RebornMapID alone. Being referred to does not make a map
    // exist.
    EXPECT_FALSE(m_Data.GetMapTable()->Exists(101));
    const IMapInfo* map = m_Data.GetMapTable()->Find(201);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMapFBType(), 1);
    EXPECT_EQ(map->GetPeriodHour1(), 23);
    EXPECT_EQ(map->GetRebornMapY(), 6);
    EXPECT_EQ(map->GetAttackModels(), 7);

    const tagZorvFlyObjType* fly = m_Data.GetFlyObjTypeTable()->Find(2);
    ASSERT_NE(fly, nullptr);
    // 65535 is the largest unsigned 16-bit value; passing through a signed 16-bit type would turn
    // it into -1.
    EXPECT_EQ(fly->GetSize(), 65535);
    EXPECT_EQ(fly->GetSpeed(), 100);
    EXPECT_TRUE(fly->GetBombOnArrive());
    EXPECT_FALSE(fly->GetDisappearOnHit());

    IShopItemTable* shop = m_Data.GetShopItemTable();
    // The two items of NPC 1001 are gathered although another NPC's row lies between them, and
    // they keep the order of the table, 2002 before 2001, instead of being sorted by ID.
    ASSERT_EQ(shop->GetShopItemCount(1001), 2);
    EXPECT_EQ(shop->GetShopItemAt(1001, 0)->GetItemID(), 2002);
    EXPECT_EQ(shop->GetShopItemAt(1001, 1)->GetItemID(), 2001);
    EXPECT_EQ(shop->GetShopItemAt(1001, 2), nullptr);
    // An NPC without a shop has a count of 0, so callers can loop over the count without asking
    // first whether a shop exists.
    EXPECT_EQ(shop->GetShopItemCount(5), 0);

    const tagZorvRepeatEvent* repeat = m_Data.GetRepeatEventTable()->Find(3);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->GetEventName(), "Trial");
    EXPECT_EQ(repeat->GetClearType(), -2);
    EXPECT_EQ(repeat->GetRepeatTime(), "7 0:00");
    EXPECT_NE(m_Data.GetDBStoreItemTable()->Find(2001), nullptr);
}

// The columns and getters of an item type, each written out here.
using ItemGetter = int (IPY_Item::*)() const;
// Pairs each column name with its getter as a member pointer, so one loop can write and read them
// all. Order matters: LV must stay first, because the sparse-row check starts at index 1, and
// JobLimit must stay at index 21. A new item column needs an entry here to be covered.
const std::vector<std::pair<const char*, ItemGetter>>& ItemColumns()
{
    static const std::vector<std::pair<const char*, ItemGetter>> cols = {
        {"LV", &IPY_Item::GetLV},
        {"Identify", &IPY_Item::GetIdentify},
        {"Type", &IPY_Item::GetType},
        {"EquipPlace", &IPY_Item::GetEquipPlace},
        {"PackCount", &IPY_Item::GetPackCount},
        {"UseLV", &IPY_Item::GetUseLV},
        {"CanSell", &IPY_Item::GetCanSell},
        {"CanRepair", &IPY_Item::GetCanRepair},
        {"CanTrade", &IPY_Item::GetCanTrade},
        {"CanDrop", &IPY_Item::GetCanDrop},
        {"CanBind", &IPY_Item::GetCanBind},
        {"DieDrop", &IPY_Item::GetDieDrop},
        {"CanPlaceInShortcut", &IPY_Item::GetCanPlaceInShortcut},
        {"CDType", &IPY_Item::GetCDType},
        {"CDTime", &IPY_Item::GetCDTime},
        {"PriceGene", &IPY_Item::GetPriceGene},
        {"GoldPrice", &IPY_Item::GetGoldPrice},
        {"SilverPrice", &IPY_Item::GetSilverPrice},
        {"UseTag", &IPY_Item::GetUseTag},
        {"UseDist", &IPY_Item::GetUseDist},
        {"CanInsertHole", &IPY_Item::GetCanInsertHole},
        {"JobLimit", &IPY_Item::GetJobLimit},
        {"EventCanUse", &IPY_Item::GetEventCanUse},
        {"SexReq", &IPY_Item::GetSexReq},
        {"ItemColor", &IPY_Item::GetItemColor},
        {"ItemQuality", &IPY_Item::GetItemQuality},
        {"MaxHoleCount", &IPY_Item::GetMaxHoleCount},
        {"CanBreak", &IPY_Item::GetCanBreak},
        {"EndureReduceType", &IPY_Item::GetEndureReduceType},
        {"UseRestrict", &IPY_Item::GetUseRestrict},
        {"NoEndureDisappear", &IPY_Item::GetNoEndureDisappear},
        {"GoldPaperPrice", &IPY_Item::GetGoldPaperPrice},
        {"SilverPaperPrice", &IPY_Item::GetSilverPaperPrice},
        {"BindType", &IPY_Item::GetBindType},
        {"CanNPCDrop", &IPY_Item::GetCanNPCDrop},
        {"CanIdentifyAppear", &IPY_Item::GetCanIdentifyAppear},
        {"IsSoulOfWar", &IPY_Item::GetIsSoulOfWar},
        {"CanRenZhu", &IPY_Item::GetCanRenZhu},
        {"ReincarnationLv", &IPY_Item::GetReincarnationLv},
        {"MaxAddSkillCnt", &IPY_Item::GetMaxAddSkillCnt},
        {"ExpireTime", &IPY_Item::GetExpireTime},
        {"MaxFitLV", &IPY_Item::GetMaxFitLV},
        {"SuiteID", &IPY_Item::GetSuiteID},
        {"Weight", &IPY_Item::GetWeight},
        {"LimitSTR", &IPY_Item::GetLimitSTR},
        {"LimitPHY", &IPY_Item::GetLimitPHY},
        {"LimitPNE", &IPY_Item::GetLimitPNE},
        {"BothHands", &IPY_Item::IsBothHands},
    };
    return cols;
}

// A distinct value per column, some negative, all within 1 .. 65535 in size.
int ColumnValue(size_t index)
{
    // Index 0 gives 1, index 1 gives 8 and index 2 gives -102. As no two columns share a value, a
    // getter that reads a neighbour's field fails instead of passing by chance.
    return index % 3 == 2 ? -static_cast<int>(100 + index) : static_cast<int>(1 + index * 7);
}

// Loads one item with every listed column set and then one with almost none, so both the wiring of
// the getters and the values of left-out columns are checked.
TEST_F(GameDataTest, EveryItemTypeColumnAnswersThroughItsGetter)
{
    std::vector<std::string> header = {"ItemTypeID", "Name", "EffectIDs", "AddSkills"};
    // The effect list repeats 4 on purpose: duplicates must be kept and counted. The second added
    // skill is 65535, the upper limit the loader accepts.
    std::vector<std::string> row = {"2002", "Sword", "4;9;4", "5001;65535"};
    for (size_t i = 0; i < ItemColumns().size(); ++i)
    {
        header.push_back(ItemColumns()[i].first);
        // PackCount takes 1 .. 65535.
        row.push_back(std::to_string(header.back() == "PackCount" ? 65535 : ColumnValue(i)));
    }
    // A type that names only its required columns and one more.
    const std::string potion = Table({"LV", "Name", "ItemTypeID"}, {{"3", "Potion", "2001"}});
    ASSERT_TRUE(Add(Entry("Item.txt", Table(header, {row}))));

    const IPY_Item* sword = m_Data.GetItemTable()->Find(2002);
    ASSERT_NE(sword, nullptr);
    for (size_t i = 0; i < ItemColumns().size(); ++i)
    {
        // PackCount has to be treated apart here exactly as it was when the row was built, or the
        // expected value would not match the one written.
        const int expected = std::string(ItemColumns()[i].first) == "PackCount" ? 65535 : ColumnValue(i);
        EXPECT_EQ((sword->*ItemColumns()[i].second)(), expected) << ItemColumns()[i].first;
    }
    EXPECT_EQ(sword->GetName(), "Sword");
    ASSERT_EQ(sword->GetEffectCount(), 3);
    EXPECT_EQ(sword->GetEffectByIndex(1)->GetEffectID(), 9);
    EXPECT_EQ(sword->GetEffectByIndex(2)->GetEffectID(), 4);
    EXPECT_EQ(sword->GetEffectByIndex(3), nullptr);
    EXPECT_EQ(sword->GetEffectByIndex(-1), nullptr);
    ASSERT_EQ(sword->GetAddSkillCount(), 2);
    EXPECT_EQ(sword->GetAddSkill(1), 65535);
    // An index outside the added skills answers 0, unlike the effects above, which answer null.
    // Zero is free for this because the loader refuses it in AddSkills.
    EXPECT_EQ(sword->GetAddSkill(2), 0);
    EXPECT_EQ(sword->GetAddSkill(-1), 0);

    // JobLimit is the mask of the jobs that may use the item: 148 is bits 2, 4 and 7.
    const size_t jobColumn = 21;
    // Guards the fixed index: if someone inserts a column before JobLimit, the test stops here
    // with a clear reason instead of failing on the mask checks below.
    ASSERT_STREQ(ItemColumns()[jobColumn].first, "JobLimit");
    ASSERT_EQ(ColumnValue(jobColumn), 148);
    // Each pair is a job number and the expected answer. Job numbers wrap at 32 bits: 34 is 2
    // modulo 32 and is allowed, -30 also lands on bit 2, while -29 lands on bit 3, which is clear
    // in 148.
    const std::pair<int, int> jobs[] = {{2, 1}, {4, 1}, {7, 1}, {3, 0}, {0, 0}, {34, 1}, {-30, 1}, {-29, 0}};
    for (auto [job, can] : jobs)
        EXPECT_EQ(sword->JobCanUse(job), can) << job;

    // This header lists its columns in another order, with ItemTypeID last, so the values must be
    // matched by column name and not by position.
    ASSERT_TRUE(Add(Entry("Item.txt", potion)));
    const IPY_Item* bare = m_Data.GetItemTable()->Find(2001);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetLV(), 3);
    for (size_t i = 1; i < ItemColumns().size(); ++i)
    {
        // Columns that are left out read 0, apart from PackCount, which reads 1: its range starts
        // at 1, so 0 would be a value the loader itself refuses.
        const int expected = std::string(ItemColumns()[i].first) == "PackCount" ? 1 : 0;
        EXPECT_EQ((bare->*ItemColumns()[i].second)(), expected) << ItemColumns()[i].first;
    }
    EXPECT_EQ(bare->GetEffectCount(), 0);
    EXPECT_EQ(bare->GetAddSkillCount(), 0);
    // A left-out JobLimit is a mask of 0 with no bit set, so it allows no job; it does not mean
    // that the item is free for everyone.
    EXPECT_EQ(bare->JobCanUse(0), 0);
}

// The integer columns of a skill level beyond the required ones, and their getters.
using SkillGetter = int (IPY_ZorvSkill::*)() const;
// The skill counterpart of ItemColumns. Add new integer columns here, where the loops below pick
// them up; their order decides which value ColumnValue gives them and which one is reported first
// when a row is blank.
const std::vector<std::pair<const char*, SkillGetter>>& SkillColumns()
{
    static const std::vector<std::pair<const char*, SkillGetter>> cols = {
        {"SkillMaxLV", &IPY_ZorvSkill::GetSkillMaxLV},
        {"UseType", &IPY_ZorvSkill::GetUseType},
        {"FuncType", &IPY_ZorvSkill::GetFuncType},
        {"CastTime", &IPY_ZorvSkill::GetCastTime},
        {"SkillType", &IPY_ZorvSkill::GetSkillType},
        {"ContinueUse", &IPY_ZorvSkill::GetContinueUse},
        {"AtkType", &IPY_ZorvSkill::GetAtkType},
        {"AtkRadius", &IPY_ZorvSkill::GetAtkRadius},
        {"Tag", &IPY_ZorvSkill::GetTag},
        {"AtkDist", &IPY_ZorvSkill::GetAtkDist},
        {"CoolDownTime", &IPY_ZorvSkill::GetCoolDownTime},
        {"MP", &IPY_ZorvSkill::GetMP},
        {"HP", &IPY_ZorvSkill::GetHP},
        {"XP", &IPY_ZorvSkill::GetXP},
        {"UseItemID", &IPY_ZorvSkill::GetUseItemID},
        {"UseItemCount", &IPY_ZorvSkill::GetUseItemCount},
        {"SkillAngry", &IPY_ZorvSkill::GetSkillAngry},
        {"SkillEnhance1", &IPY_ZorvSkill::GetSkillEnhance1},
        {"SkillEnhance2", &IPY_ZorvSkill::GetSkillEnhance2},
        {"StateSkillReq", &IPY_ZorvSkill::GetStateSkillReq},
        {"LearnSkillReq", &IPY_ZorvSkill::GetLearnSkillReq},
        {"LVReq", &IPY_ZorvSkill::GetLVReq},
        {"LearnSkillPointReq", &IPY_ZorvSkill::GetLearnSkillPointReq},
        {"HappenRate", &IPY_ZorvSkill::GetHappenRate},
        {"DieContinue", &IPY_ZorvSkill::GetDieContinue},
        {"CanRepeatTime", &IPY_ZorvSkill::GetCanRepeatTime},
        {"CommonCD", &IPY_ZorvSkill::GetCommonCD},
        {"StateSkillLV", &IPY_ZorvSkill::GetStateSkillLV},
        {"LearnSkillLV", &IPY_ZorvSkill::GetLearnSkillLV},
        {"FightPower", &IPY_ZorvSkill::GetFightPower},
        {"LVUpCostMoneyType", &IPY_ZorvSkill::GetLVUpCostMoneyType},
        {"LVUpCostMoney", &IPY_ZorvSkill::GetLVUpCostMoney},
        {"LVUpCostExp", &IPY_ZorvSkill::GetLVUpCostExp},
        {"HurtType", &IPY_ZorvSkill::GetHurtType},
        {"StiffTime", &IPY_ZorvSkill::GetStiffTime},
        {"ClientActionLimit", &IPY_ZorvSkill::GetClientActionLimit},
        {"ServerActionLimit", &IPY_ZorvSkill::GetServerActionLimit},
        {"ClientSkillSeriesLimit", &IPY_ZorvSkill::GetClientSkillSeriesLimit},
        {"ServerSkillSeriesLimit", &IPY_ZorvSkill::GetServerSkillSeriesLimit},
        {"SkillOfSeries", &IPY_ZorvSkill::GetSkillOfSeries},
        {"ExpendMPRate", &IPY_ZorvSkill::GetExpendMPRate},
        {"ExAttr1", &IPY_ZorvSkill::GetExAttr1},
        {"ExAttr2", &IPY_ZorvSkill::GetExAttr2},
        {"ExAttr3", &IPY_ZorvSkill::GetExAttr3},
        {"ExAttr4", &IPY_ZorvSkill::GetExAttr4},
        {"ExAttr5", &IPY_ZorvSkill::GetExAttr5},
    };
    return cols;
}

// Checks three states of an integer column: filled, present but empty, and missing from the
// header. The last two differ, since the first of them is an error and the other gives 0.
TEST_F(GameDataTest, EverySkillColumnAnswersThroughItsGetter)
{
    const auto& cols = SkillColumns();
    std::vector<std::string> header = {"SkillID", "SkillTypeID", "SkillLV", "LastTime", "ClientEffectType", "EffectIDs",
                                       "SkillName"};
    std::vector<std::string> full = {"5002", "51", "1", "10000", "1", "2;3", "Howl"};
    // Blank in every integer column past the required ones. Its empty EffectIDs and SkillName draw
    // no complaint, as text and lists may be empty.
    std::vector<std::string> bare = {"5003", "51", "2", "15000", "0", "", ""};
    for (size_t i = 0; i < cols.size(); ++i)
    {
        header.push_back(cols[i].first);
        full.push_back(std::to_string(ColumnValue(i)));
        bare.push_back("");
    }
    // An empty field of an integer column is refused, while a column left out
    // reads 0 (below).
    m_Log.Clear();
    EXPECT_FALSE(Add(Entry("Skill.txt", Table(header, {full, bare}))));
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"system data Skill.txt line 3: SkillMaxLV '' is not a number"});
    // The same header with the good row alone now loads, which shows that the blank fields, and
    // not the header, caused the refusal.
    ASSERT_TRUE(Add(Entry("Skill.txt", Table(header, {full}))));

    const IPY_ZorvSkill* howl = m_Data.GetSkillTable()->Find(5002);
    ASSERT_NE(howl, nullptr);
    for (size_t i = 0; i < cols.size(); ++i)
        EXPECT_EQ((howl->*cols[i].second)(), ColumnValue(i)) << cols[i].first;
    EXPECT_EQ(howl->GetSkillName(), "Howl");
    EXPECT_EQ(howl->GetLastTime(), 10000);
    EXPECT_EQ(howl->GetEffectCount(), 2);

    const std::string leftOut = "SkillID\tSkillTypeID\tSkillLV\tLastTime\tClientEffectType\tEffectIDs\tCoolDownTime\n"
                                "5003\t51\t2\t15000\t0\t\t2147483647\n";
    ASSERT_TRUE(Add(Entry("Skill.txt", leftOut)));
    const IPY_ZorvSkill* level2 = m_Data.GetSkillTable()->Find(5003);
    ASSERT_NE(level2, nullptr);
    // 2147483647 is the largest 32-bit signed value and must arrive unchanged. It also shows that
    // an optional column is still read while the others are left out.
    EXPECT_EQ(level2->GetCoolDownTime(), 2147483647);
    EXPECT_EQ(level2->GetSkillName(), "");
    for (const auto& [column, get] : cols)
    {
        if (std::string(column) != "CoolDownTime")
        {
            EXPECT_EQ((level2->*get)(), 0) << column;
        }
    }
}

// Covers replacing single tables from a buffer. In this form a table is a four-byte length
// followed by its text, without a name, so the caller must know which table comes next.
TEST_F(GameDataTest, ReloadedTablesReadTheirTransferForm)
{
    ASSERT_TRUE(Add(Entry("Item.txt", "ItemTypeID\tName\n2001\tPotion\n")));
    const std::string items = Transfer("ItemTypeID\tName\n2001\tElixir\n2002\tSword\n");
    const std::string shop = Transfer("NPCID\tItemID\n1001\t2002\n");
    // Two tables lie back to back. Load must take the first one's length from the buffer itself
    // and leave the bytes behind it alone.
    const std::string buffer = items + shop;

    IItemTable* table = m_Data.GetItemTable();
    DWORD used = table->Load(Data(buffer), static_cast<DWORD>(buffer.size()));
    // The answer is the number of bytes consumed, length field included, and so it is also the
    // offset at which the shop table starts.
    EXPECT_EQ(used, items.size());
    EXPECT_EQ(table->Find(2001)->GetName(), "Elixir");
    EXPECT_NE(table->Find(2002), nullptr);
    EXPECT_EQ(m_Data.GetShopItemTable()->Load(Data(buffer) + used, static_cast<DWORD>(buffer.size() - used)),
              shop.size());
    EXPECT_EQ(m_Data.GetShopItemTable()->GetShopItemCount(1001), 1);
    // The stores come with their reloaded items.
    const std::string stores = Transfer("ItemID\tStoreKey1\tStoreKey2\tStoreKey3\tStoreKey4\tStoreValue\n"
                                        "2002\t1\t2\t3\t4\t6\n2001\t1\t2\t3\t4\t6\n");
    IDBStoreItemTable* storeTable = m_Data.GetDBStoreItemTable();
    ASSERT_EQ(storeTable->Load(Data(stores), static_cast<DWORD>(stores.size())), stores.size());
    // A store is identified by all four keys together. Both rows share them and are grouped into
    // one store, in table order, so 2002 comes first although its ID is higher.
    const tagZorvDBStore* store = storeTable->FindStore(1, 2, 3, 4);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetStoreValue(), 6);
    ASSERT_EQ(store->GetItemCount(), 2);
    // The store refers to the very record that Find returns, so a lookup by ID and one through the
    // store cannot disagree.
    EXPECT_EQ(store->GetItemAt(0), storeTable->Find(2002));
    EXPECT_EQ(store->GetItemAt(1)->GetItemID(), 2001);
    EXPECT_EQ(store->GetItemAt(2), nullptr);
    // Differs from the existing store in the last key alone; a partial match must not be enough.
    EXPECT_EQ(storeTable->FindStore(1, 2, 3, 5), nullptr);

    // Cut short, or a table that does not read: 0 bytes, the items stay.
    struct Case
    {
        std::string bytes;
        std::string message;
    };
    // Removing the last byte leaves the length field as it was, so it promises size - 4 bytes
    // while size - 5 follow. The third case is complete but holds an ID below 1, so it fails while
    // its text is read, under the prefix "reloaded".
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
        // 0 marks failure without ambiguity, because a successful load consumes at least the four
        // length bytes.
        EXPECT_EQ(table->Load(Data(c.bytes), static_cast<DWORD>(c.bytes.size())), 0u) << c.message;
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{c.message});
        // The items loaded before the loop must survive each failure, so a bad transfer leaves the
        // table usable.
        EXPECT_EQ(table->Find(2001)->GetName(), "Elixir");
    }
    // A null buffer is refused even though the size claims 100 bytes.
    EXPECT_EQ(table->Load(nullptr, 100), 0u);

    // OnReload is given the new checksum, and GetCheckSum answers with it afterwards.
    m_Data.OnReload(0xABCD);
    EXPECT_EQ(m_Data.GetCheckSum(), 0xABCDu);
}

// A staged table waits beside the one in force: Commit puts it in force,
// Discard drops it, and a stage that does not read drops what was staged.
TEST_F(GameDataTest, AStagedTableIsInForceOnlyOnceCommitted)
{
    ASSERT_TRUE(Add(Entry("Item.txt", "ItemTypeID\tName\n2001\tPotion\n")));
    const std::string items = Transfer("ItemTypeID\tName\n2001\tElixir\n2002\tSword\n");
    IItemTable* table = m_Data.GetItemTable();

    // Stage reports the bytes used just as Load does, and it reads the text right away, so a bad
    // table shows up here and not at Commit.
    EXPECT_EQ(table->Stage(Data(items), static_cast<DWORD>(items.size())), items.size());
    EXPECT_EQ(table->Find(2001)->GetName(), "Potion") << "staged, not in force";
    EXPECT_EQ(table->Find(2002), nullptr);
    table->Discard();
    // Commit after Discard must do nothing. Were it to install an empty table instead, the lookup
    // of 2001 below would fail.
    table->Commit();
    EXPECT_EQ(table->Find(2001)->GetName(), "Potion") << "nothing left to commit after Discard";

    EXPECT_EQ(table->Stage(Data(items), static_cast<DWORD>(items.size())), items.size());
    // Just 3 of the bytes are passed, fewer than the length field needs. The good table staged one
    // step earlier is dropped too, so a following Commit cannot install data from an attempt the
    // caller has given up.
    EXPECT_EQ(table->Stage(Data(items), 3), 0u);
    table->Commit();
    EXPECT_EQ(table->Find(2001)->GetName(), "Potion") << "a stage that does not read drops the one before";

    EXPECT_EQ(table->Stage(Data(items), static_cast<DWORD>(items.size())), items.size());
    table->Commit();
    EXPECT_EQ(table->Find(2001)->GetName(), "Elixir");
    EXPECT_NE(table->Find(2002), nullptr);
    // The first Commit used up the staged table, so the second finds nothing and must leave the
    // installed one in place.
    table->Commit();
    EXPECT_NE(table->Find(2002), nullptr) << "a second Commit changes nothing";
}

// After OnMapStart the world may hold pointers to records, so a new bundle is refused as a whole,
// even one that would read well.
TEST_F(GameDataTest, TheTablesAreNotReplacedOnceTheMapHasStarted)
{
    ASSERT_TRUE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "1"}}}))));
    // The directory holds no files, so reading again would leave the NPC table empty. NPC 1 being
    // found further down shows that the loaded tables were kept.
    EXPECT_TRUE(m_Data.PrepareData()); // loaded already: nothing changes
    m_Data.OnMapStart();
    m_Log.Clear();
    EXPECT_FALSE(Add(Entry("NPC.txt", NPCTable({{{"NPCID", "2"}}}))));
    // This refusal is logged as a system error and not as a configuration error: the call came at
    // the wrong time, and the data are not to blame.
    EXPECT_EQ(m_Log.Texts(lsSystemError),
              std::vector<std::string>{
                  "GameData::AddSysData refused: the map has started and its world uses the tables"});
    EXPECT_NE(m_Data.GetNPCTable()->Find(1), nullptr);
    EXPECT_EQ(m_Data.GetNPCTable()->Find(2), nullptr);

    // Clear still works on a started map. It empties the tables and resets the loaded flag, and
    // the table getter can still be called afterwards and finds nothing.
    m_Data.Clear();
    EXPECT_FALSE(m_Data.IsSysDataLoaded());
    EXPECT_EQ(m_Data.GetNPCTable()->Find(1), nullptr);
}

// PrepareData without an earlier bundle falls back to the files. One file is enough: the tables
// without one are left empty and the load still counts as successful.
TEST_F(GameDataTest, WithoutSharedDataPrepareReadsTheFiles)
{
    m_Dir.Write("FlyObjType.txt", "TypeID\tSize\tSpeed\tBombOnArrive\tDisappearOnHit\n1\t0\t50\t0\t1\n");
    EXPECT_TRUE(m_Data.PrepareData());
    EXPECT_TRUE(m_Data.IsSysDataLoaded());
    EXPECT_NE(m_Data.GetFlyObjTypeTable()->Find(1), nullptr);
}

TEST_F(GameDataTest, PrepareAnswersFalseWhenTheTablesDoNotRead)
{
    // The row matches its header, but the header lacks Speed, BombOnArrive and DisappearOnHit. A
    // file that exists and is wrong fails the whole load, unlike a file that is absent.
    m_Dir.Write("FlyObjType.txt", "TypeID\tSize\n1\t0\n");
    EXPECT_FALSE(m_Data.PrepareData());
    EXPECT_FALSE(m_Data.IsSysDataLoaded());
    // Three columns are missing, yet one message is expected, since reading stops at the first
    // fault.
    EXPECT_EQ(m_Log.Texts(lsConfigError).size(), 1u);
}
} // namespace
