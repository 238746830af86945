// An item object joined to its saved record and to the sample item table
// (2001 Potion, 2002 Sword).
#include <gtest/gtest.h>

#include <cstring>

#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Items/tagRoleItem.h"
#include "WorldFixture.h"
#include "tests/common/LogCapture.h"

TEST(SingleItem, WithoutARecordNothingIsStoredOrRead)
{
    WorldFixture world;
    SingleItem item;
    EXPECT_TRUE(item.IsEmpty());
    item.SetGUID("G");
    item.SetIsBind(1);
    item.Assign(2001);
    EXPECT_EQ(item.GetGUID(), "");
    EXPECT_EQ(item.GetIsBind(), 0);
    EXPECT_EQ(item.GetCount(), 0);
    EXPECT_EQ(item.GetItemTypeID(), 0u) << "Assign needs a record";
    EXPECT_EQ(item.GetName(), "");
}

TEST(SingleItem, BindsItsItemTypeAndKeepsItWhenTheTableLacksAnID)
{
    WorldFixture world;
    tagRoleItem record;
    SingleItem item;
    item.SetRoleItem(&record);
    EXPECT_TRUE(item.IsEmpty()) << "a record without item type";
    item.Assign(2001);
    EXPECT_FALSE(item.IsEmpty());
    EXPECT_EQ(record.ItemTypeID, 2001u);
    EXPECT_EQ(item.GetItemTypeID(), 2001u);
    EXPECT_EQ(item.GetName(), "Potion");

    LogCapture log;
    item.Assign(9999);
    EXPECT_EQ(log.Texts(lsWarning), std::vector<std::string>{"ZorvItemData::Assign, error ItemID = 9999"});
    EXPECT_EQ(record.ItemTypeID, 9999u) << "the record takes the ID";
    EXPECT_EQ(item.GetName(), "Potion") << "the item keeps its former binding";
    EXPECT_FALSE(item.IsEmpty()) << "it still has an item type and a nonzero type ID";
    item.Assign(2002);
    item.RefreshItemData();
    EXPECT_EQ(item.GetName(), "Sword");
    EXPECT_TRUE(log.Texts(lsError).empty());

    item.ResetData();
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_EQ(record.ItemTypeID, 0u) << "the record is zeroed";
    EXPECT_EQ(item.GetName(), "");
}

TEST(SingleItem, SavedFieldsGoToTheRecord)
{
    WorldFixture world;
    tagRoleItem record;
    SingleItem item;
    item.SetRoleItem(&record);
    item.SetPlayerID(7);
    item.SetItemPlaceType(2);
    item.SetItemPlaceIndex(300);
    item.SetIsBind(1);
    item.SetGearScore(55);
    item.SetIsLocked(1);
    item.SetRemainHour(12);
    item.SetIsSuite(1);
    item.SetGUID(std::string(45, 'g'));
    item.SetCreateTime("2024-01-02 03:04:05");
    EXPECT_EQ(record.PlayerID, 7u);
    EXPECT_EQ(item.GetItemPlaceType(), 2);
    EXPECT_EQ(item.GetItemPlaceIndex(), 300);
    EXPECT_EQ(item.GetGearScore(), 55u);
    EXPECT_EQ(item.GetIsLocked(), 1);
    EXPECT_EQ(item.GetRemainHour(), 12);
    EXPECT_EQ(item.GetIsSuite(), 1);
    EXPECT_EQ(std::string(record.GUID, 40), std::string(40, 'g')) << "40 bytes, no terminator";
    EXPECT_EQ(item.GetGUID(), std::string(40, 'g'));
    EXPECT_EQ(item.GetCreateTime(), "2024-01-02 03:04:05");
    item.SetGUID("short");
    EXPECT_EQ(std::string(record.GUID, 6), std::string("short\0", 6)) << "the field is zeroed first";
}
