// An NPC drop table as the scripts fill and read it, over the sample items
// (2001 the potion, 2002 the sword, 2003 the wolf's fang).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/DropItemProperty.h"
#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/ILogger.h"
#include "tests/platform/brindlemoor/TableTexts.h"

namespace
{
// The game data tables are shared by the whole test program, so a test that loads its own has to
// put the sample ones back. That is done after the base fixture has taken its world down.
class NPCDropTest : public SightWorld
{
protected:
    void TearDown() override
    {
        SightWorld::TearDown();
        // The sample tables come back for the next test.
        ASSERT_TRUE(GameData_GetGameDataPtr()->AddSysData(nullptr, 0));
    }
    // Looks in the table in force at the moment of the call, so after a reload it gives the new
    // record and not the one seen before.
    const IPY_Item* Item(int id) { return m_Manager->GetGameDataPtr()->GetItemTable()->Find(id); }
    const tagZorvNPC* Wolf() { return m_Manager->GetGameDataPtr()->GetNPCTable()->Find(1002); }
    LogCapture m_Log;
};

TEST_F(NPCDropTest, DropListsAreMadeByCountAndFilledByType)
{
    NPCDrop drop(Wolf());
    EXPECT_EQ(drop.GetNPCData(), Wolf());
    EXPECT_FALSE(drop.IsInited());
    drop.SetInited(true);
    EXPECT_TRUE(drop.IsInited());

    // Makes the lists for types 0, 1 and 2. Type 7 has none, so a good item for it is dropped
    // without a line, while a null item for type 1 is logged as an error.
    drop.SetItemDropTypeCount(3);
    drop.AddDropItem(7, Item(2001));
    EXPECT_EQ(drop.GetDropItemCountByType(7), 0);
    EXPECT_EQ(drop.GetDropItemByIndex(7, 0), nullptr);
    EXPECT_TRUE(m_Log.Texts(lsError).empty() && m_Log.Texts(lsWarning).empty()) << "a type without a list takes nothing, silently";

    drop.AddDropItem(1, nullptr);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"NPCDrop::AddDropItem type = 1, curItem == NULL"});
    drop.AddDropItem(1, Item(2001));
    drop.AddDropItem(1, Item(2003));
    drop.AddDropItem(2, Item(2002));
    EXPECT_EQ(drop.GetDropItemCountByType(0), 0);
    EXPECT_EQ(drop.GetDropItemCountByType(1), 2);
    // A type outside the lists counts as empty, and an index past the end of a list gives null, so
    // a caller can ask without checking first.
    EXPECT_EQ(drop.GetDropItemCountByType(-1), 0);
    EXPECT_EQ(drop.GetDropItemByIndex(1, 1), Item(2003));
    EXPECT_EQ(drop.GetDropItemByIndex(1, 2), nullptr);
    EXPECT_EQ(drop.GetDropItemByIndex(2, 0), Item(2002));

    // More lists come after those there are.
    drop.SetItemDropTypeCount(2);
    // The count is added to the lists there are and does not replace them: 3 + 2 gives types 0 to
    // 4. Type 1 keeps its two items and type 4 can now be filled.
    EXPECT_EQ(drop.GetDropItemCountByType(1), 2);
    drop.AddDropItem(4, Item(2002));
    EXPECT_EQ(drop.GetDropItemCountByType(4), 1);
    // Items added by type do not show up in the list of items dropped by rate, which is a list of
    // its own.
    EXPECT_EQ(drop.DropByRateItemCount(), 0);
    EXPECT_EQ(drop.DropByRateItemByIndex(0), nullptr);
}

TEST_F(NPCDropTest, ClearZeroesTheShowTicksAndFlagsAndKeepsTheLists)
{
    NPCDrop drop(Wolf());
    drop.SetItemDropTypeCount(1);
    drop.AddDropItem(0, Item(2001));
    using Set = void (NPCDrop::*)(int);
    using Get = int (NPCDrop::*)() const;
    // Pairs each setter with its getter, so that one loop can fill them and another can check
    // them. A new show tick or flag that Clear must reset belongs in this table too.
    const std::vector<std::pair<Set, Get>> values = {
        {&NPCDrop::SetSkillBookShowTick, &NPCDrop::GetSkillBookShowTick},
        {&NPCDrop::SetStoneShowTick, &NPCDrop::GetStoneShowTick},
        {&NPCDrop::SetTreasureShowTick, &NPCDrop::GetTreasureShowTick},
        {&NPCDrop::SetSuperDrop1ShowTick, &NPCDrop::GetSuperDrop1ShowTick},
        {&NPCDrop::SetSuperDrop2ShowTick, &NPCDrop::GetSuperDrop2ShowTick},
        {&NPCDrop::SetSuperDrop3ShowTick, &NPCDrop::GetSuperDrop3ShowTick},
        {&NPCDrop::SetIsSkillBookShow, &NPCDrop::GetIsSkillBookShow},
        {&NPCDrop::SetIsStoneShow, &NPCDrop::GetIsStoneShow},
        {&NPCDrop::SetIsTreasureShow, &NPCDrop::GetIsTreasureShow},
        {&NPCDrop::SetIsSuperDrop1Show, &NPCDrop::GetIsSuperDrop1Show},
        {&NPCDrop::SetIsSuperDrop2Show, &NPCDrop::GetIsSuperDrop2Show},
        {&NPCDrop::SetIsSuperDrop3Show, &NPCDrop::GetIsSuperDrop3Show},
    };
    // Every pair gets a number of its own, from 1 to 12, and none is 0, so the zeros read after
    // Clear cannot be values that were never set.
    int n = 1;
    for (const auto& [set, get] : values)
    {
        (drop.*set)(n);
        EXPECT_EQ((drop.*get)(), n);
        ++n;
    }
    drop.Clear();
    for (const auto& [set, get] : values)
        EXPECT_EQ((drop.*get)(), 0);
    EXPECT_EQ(drop.GetDropItemByIndex(0, 0), Item(2001));
}

TEST_F(NPCDropTest, AfterAReloadOfTheItemsEveryEntryLooksItsItemUpAgain)
{
    NPCDrop drop(Wolf());
    drop.SetItemDropTypeCount(2);
    drop.AddDropItem(0, Item(2001));
    drop.AddDropItem(1, Item(2003));
    drop.AddDropItem(1, Item(2002));

    // The items table now lacks the wolf's fang.
    IGameData* data = m_Manager->GetGameDataPtr();
    // The new table leaves out 2003 but keeps 2001 and 2002, so the refresh meets items that are
    // found and one that is not.
    const std::string items = TableTexts::Table({"ItemTypeID", "Name"}, {{"2001", "Potion"}, {"2002", "Sword"}});
    const std::string bundle = TableTexts::Entry("Item.txt", items);
    ASSERT_TRUE(data->AddSysData(reinterpret_cast<const BYTE*>(bundle.data()), DWORD(bundle.size())));
    m_Log.Clear();

    // A reload brings new item records, so the drop table has to fetch its pointers again by item
    // ID before anyone reads them.
    drop.ReRefreshItemData();
    EXPECT_EQ(m_Log.Texts(lsConfigError),
              std::vector<std::string>{"NPCDrop::ReRefreshItemData, Can't Find Item, ItemTypeID = 2003"});
    EXPECT_EQ(drop.GetDropItemByIndex(0, 0), Item(2001));
    // The lost item leaves null at index 0 of type 1, so the sword stays at index 1 and the count
    // stays 2. A caller that walks the list by count therefore has to expect null inside it.
    EXPECT_EQ(drop.GetDropItemByIndex(1, 0), nullptr) << "the entry keeps its place";
    EXPECT_EQ(drop.GetDropItemCountByType(1), 2);
    EXPECT_EQ(drop.GetDropItemByIndex(1, 1), Item(2002));
    EXPECT_EQ(drop.GetDropItemByIndex(1, 1)->GetName(), "Sword");
}

TEST(DropItemProperty, KeepsItsRateAndTheScriptsState)
{
    // The constructor takes the item ID, the rate and the drop time; the tick and the drop flag
    // start at 0 and change only through their setters.
    DropItemProperty entry(2001, 500, 60000);
    EXPECT_EQ(entry.GetItemID(), 2001);
    EXPECT_EQ(entry.GetDropProperty(), 500);
    EXPECT_EQ(entry.GetDropTime(), 60000);
    EXPECT_EQ(entry.GetDropTick(), 0);
    EXPECT_EQ(entry.GetIsDrop(), 0);
    entry.SetDropTick(1234);
    entry.SetIsDrop(1);
    EXPECT_EQ(entry.GetDropTick(), 1234);
    EXPECT_EQ(entry.GetIsDrop(), 1);
}
} // namespace
