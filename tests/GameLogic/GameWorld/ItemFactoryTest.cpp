// The map's item factory: its pool of item objects, their records, the items
// it makes (the sample item table has 2001 Potion and 2002 Sword) and how
// items come back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "GameLogic/GameWorld/Items/tagRoleItem.h"
#include "ItemUserDataScripts.h"
#include "RecordImage.h"
#include "WorldFixture.h"
#include "foundation/Base64.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"
#include "tests/common/LogCapture.h"

namespace
{
// A saved item record as the database server stores it, written out field by
// field: 96 bytes and the user data.
RecordImage SavedSword(const std::string& userData)
{
    // 95 bytes of fields stand before the user data and the one byte of IsSuite after it. With the
    // 11 characters of "{'2':['5']}" the record is 107 bytes long, its user data at 95 to 105 and
    // IsSuite at 106.
    RecordImage r(96 + userData.size());
    // The fields are packed without padding, so some numbers lie at odd offsets: the one byte at
    // 54 is followed directly by four bytes at 55. Texts take their full width whatever their
    // length: 61 + 30 = 91 is where the next field starts.
    r.text(0, "0A1B2C3D-0001-0002-00000000DEADBEEF", 40) // GUID
        .u32(40, 77)                                  // PlayerID
        .u32(44, 2002)                                // ItemTypeID: Sword
        .u16(48, 3)                                   // Count
        .u8(50, 1)                                    // IsLocked
        .u8(51, 2)                                    // ItemPlaceType
        .u16(52, 45)                                  // ItemPlaceIndex
        .u8(54, 1)                                    // IsBind
        .u32(55, 999)                                 // GearScore
        .u16(59, 12)                                  // RemainHour
        .text(61, "2024-01-02 03:04:05", 30)          // CreateTime
        .u32(91, uint32_t(userData.size()))           // UserDataLen
        .raw(95, userData)                            // UserData
        .u8(95 + userData.size(), 1);                 // IsSuite
    return r;
}

// Whether the text has the shape: 'H' stands for an upper-case hexadecimal
// digit, 'D' for a decimal digit, any other character for itself.
bool HasShape(const std::string& text, const std::string& shape)
{
    // Equal lengths are what makes shape[i] valid for every i in the loop.
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        // True when the character does not fit. Lower-case hexadecimal digits are refused; "DD:DD"
        // takes "09:30", while "9:30" has already failed on its length.
        if (shape[i] == 'H' ? !(digit || (c >= 'A' && c <= 'F')) : shape[i] == 'D' ? !digit : c != shape[i])
            return false;
    }
    return true;
}

class ItemFactoryTest : public ::testing::Test
{
protected:
    ItemFactory* Factory() { return m_World.Manager()->GetItemFactory(); }

    WorldFixture m_World;
};
} // namespace

TEST_F(ItemFactoryTest, ThePoolGrowsAHundredItemsAtATime)
{
    ItemFactory* factory = Factory();
    // A new factory has no items at all; the pool is made by the first request.
    EXPECT_EQ(factory->GetItemPoolCount(), 0);
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
    std::set<SingleItem*> taken;
    SingleItem* first = factory->FindEmptyItem();
    ASSERT_NE(first, nullptr);
    taken.insert(first);
    // The pool count covers every item object, free or in use. The used count and the record count
    // cover only those handed out.
    EXPECT_EQ(factory->GetItemPoolCount(), 100);
    EXPECT_EQ(factory->GetUsedItemCount(), 1);
    EXPECT_EQ(factory->GetItemRecordCount(), 1);
    EXPECT_TRUE(first->IsEmpty()) << "no item type yet";
    ASSERT_NE(first->GetRoleItem(), nullptr);
    // 96 bytes is the size of a record without user data: 95 bytes of fields and the closing
    // IsSuite.
    EXPECT_EQ(first->GetRoleItem()->GetBuffer(), std::string(96, '\0')) << "a zeroed record";
    // Starts at 1 because the first item is already taken: 99 more use up the hundred exactly, and
    // the pool must not grow before it is empty.
    for (int i = 1; i < 100; ++i)
        taken.insert(factory->FindEmptyItem());
    EXPECT_EQ(factory->GetItemPoolCount(), 100);
    taken.insert(factory->FindEmptyItem());
    EXPECT_EQ(factory->GetItemPoolCount(), 200) << "the 101st item grows the pool";
    // A set drops duplicates, so 101 entries mean that no object was handed out twice, also not
    // across the growth.
    EXPECT_EQ(taken.size(), 101u);
    EXPECT_EQ(factory->GetUsedItemCount(), 101);
    EXPECT_EQ(factory->GetItemRecordCount(), 101);
    // The result counts the whole pool of 200, not just the 101 items in use.
    EXPECT_EQ(factory->RefreshAllItemData(), 200);
}

TEST_F(ItemFactoryTest, AnItemGivenBackIsTheNextHandedOutAndComesBackOnce)
{
    ItemFactory* factory = Factory();
    SingleItem* a = factory->CreateItem(2001);
    SingleItem* b = factory->CreateItem(2002);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(factory->GetUsedItemCount(), 2);
    LogCapture log;
    // The item loses its record and type, but the object itself stays in the pool, so the pointer
    // can still be read below.
    factory->ClearItem(a);
    EXPECT_EQ(a->GetRoleItem(), nullptr);
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_EQ(a->GetName(), "");
    EXPECT_EQ(factory->GetUsedItemCount(), 1);
    EXPECT_EQ(factory->GetItemRecordCount(), 1);
    // Given back twice more, once through the factory and once through the item. Both ways reach
    // the factory's check, hence the two log lines, and the used count stays at 1 for b.
    factory->ClearItem(a);
    a->Clear();
    EXPECT_EQ(factory->GetUsedItemCount(), 1) << "an item that is back is not freed again";
    EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>(2, "ItemFactory::ClearItem curFreeItem == NULL!"))
        << "each later give-back of it says so";
    // The item goes back to the front of the queue, ahead of the 98 items of the pool that were
    // never handed out.
    SingleItem* again = factory->FindEmptyItem();
    EXPECT_EQ(again, a);
    // Had the repeated give-backs queued the item again, this request would return it a second
    // time and two holders would share one object.
    SingleItem* next = factory->FindEmptyItem();
    EXPECT_NE(next, a) << "a was in the free queue once only";
    EXPECT_NE(next, b);
    EXPECT_EQ(factory->GetUsedItemCount(), 3);
}

TEST_F(ItemFactoryTest, AnItemInUseComesBackWhetherOrNotItHasAnItemType)
{
    ItemFactory* factory = Factory();
    // Such an item has a record but no type, so IsEmpty is true while it is in use. Giving back
    // must therefore not depend on IsEmpty, or the item would stay taken for good.
    SingleItem* blank = factory->FindEmptyItem();
    ASSERT_TRUE(blank && blank->IsEmpty());
    blank->Clear();
    EXPECT_EQ(factory->GetUsedItemCount(), 0) << "an item without an item type is in use all the same";
    EXPECT_EQ(factory->GetItemRecordCount(), 0);
    // This check also takes the item again, which is why the potion below makes the used count 2
    // and not 1.
    EXPECT_EQ(factory->FindEmptyItem(), blank);

    // SetCount with 0 gives the item back as well.
    SingleItem* potion = factory->CreateItem(2001);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(factory->GetUsedItemCount(), 2);
    potion->SetCount(0);
    EXPECT_EQ(potion->GetRoleItem(), nullptr);
    EXPECT_EQ(factory->GetUsedItemCount(), 1);
}

TEST_F(ItemFactoryTest, CreateItemMakesOneItemOfTheTypeWithANewGUIDAndTheTimeOfDay)
{
    ItemFactory* factory = Factory();
    SingleItem* sword = factory->CreateItem(2002);
    // A second item of the same type, so that the GUIDs can be compared where nothing else about
    // the two items differs by type.
    SingleItem* other = factory->CreateItem(2002);
    ASSERT_TRUE(sword && other);
    EXPECT_FALSE(sword->IsEmpty());
    EXPECT_EQ(sword->GetItemTypeID(), 2002u);
    // The type must also be in the record, since the record is what gets saved.
    EXPECT_EQ(sword->GetRoleItem()->ItemTypeID, 2002u);
    EXPECT_EQ(sword->GetName(), "Sword");
    EXPECT_EQ(sword->GetCount(), 1);
    // The GUID is 35 characters and the creation time 19, so both fit the 40 and 30 bytes that a
    // saved record has for them.
    EXPECT_TRUE(HasShape(sword->GetGUID(), "HHHHHHHH-HHHH-HHHH-HHHHHHHHHHHHHHHH")) << sword->GetGUID();
    EXPECT_NE(sword->GetGUID(), other->GetGUID());
    EXPECT_TRUE(HasShape(sword->GetCreateTime(), "DDDD-DD-DD DD:DD:DD")) << sword->GetCreateTime();
}

TEST_F(ItemFactoryTest, AnUnknownItemTypeTakesNothingAndIsNotLogged)
{
    ItemFactory* factory = Factory();
    for (int typeID : {9999, 0, -1})
    {
        SCOPED_TRACE(typeID);
        LogCapture log;
        EXPECT_EQ(factory->CreateItem(typeID), nullptr);
        EXPECT_TRUE(log.Lines().empty()) << "the caller reports an unknown type";
        // The first item taken would have made the pool 100, so a count of 0 shows that the type
        // is looked up before an item is taken.
        EXPECT_EQ(factory->GetItemPoolCount(), 0) << "the pool is not even grown";
        EXPECT_EQ(factory->GetItemRecordCount(), 0);
    }
}

TEST_F(ItemFactoryTest, AnItemIsReadFromItsSavedBytesOrFromTheirBase64Text)
{
    ItemFactory* factory = Factory();
    // The scripts read the user data back into the item's attributes.
    ItemUserDataScripts scripts;
    const RecordImage saved = SavedSword("{'2':['5']}");
    for (bool base64 : {false, true})
    {
        SCOPED_TRACE(base64 ? "Base64 text" : "bytes");
        LogCapture log;
        // Both ways start from the same bytes, so one set of expectations serves for both.
        SingleItem* item = base64 ? factory->AddItem(Base64EncodeStr(saved.str()))
                                  : factory->CreateItemByData(saved.data(), saved.size());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetName(), "Sword");
        EXPECT_EQ(item->GetCount(), 3);
        EXPECT_EQ(item->GetGUID(), "0A1B2C3D-0001-0002-00000000DEADBEEF");
        EXPECT_EQ(item->GetItemPlaceIndex(), 45);
        EXPECT_EQ(item->GetUserData(), "{'2':['5']}");
        // The user data maps an attribute's number to a list of texts: '2':['5'] becomes the
        // number 5 in attribute 2.
        EXPECT_EQ(item->GetUserAttr(2), 5);
        // Comparing the whole record covers the fields not read above, such as IsLocked and
        // GearScore, and shows that a loaded item keeps its GUID and creation time where
        // CreateItem would make new ones.
        EXPECT_EQ(item->GetRoleItem()->GetBuffer(), saved.str()) << "the record is the saved one";
        EXPECT_EQ(log.Count(), 0u);
        item->Clear();
    }
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
}

TEST_F(ItemFactoryTest, BytesThatDoNotHoldARecordAreLoggedAndTakeNothing)
{
    ItemFactory* factory = Factory();
    // Taken and given back so that the pool exists and the item at the front of the queue is
    // known. Each failed read below must leave that same item there.
    SingleItem* spare = factory->FindEmptyItem();
    spare->Clear();
    // The user data claims 200 bytes where 3 follow; a record cut short; nothing.
    const RecordImage claimsTooMuch = RecordImage(SavedSword("abc").str()).u32(91, 200);
    // 60 bytes end in the middle of RemainHour, which takes the two bytes at 59 and 60.
    const std::string cut = SavedSword("").str().substr(0, 60);
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {{"user data longer than the bytes", claimsTooMuch.str()}, {"cut short", cut}, {"empty", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(factory->CreateItemByData(reinterpret_cast<const BYTE*>(c.bytes.data()), int(c.bytes.size())), nullptr);
        ASSERT_EQ(log.Texts(lsError).size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix; the rest of the message is left open.
        EXPECT_EQ(log.Texts(lsError)[0].rfind("Error in tagRoleItem : ", 0), 0u) << log.Texts(lsError)[0];
        EXPECT_EQ(factory->GetUsedItemCount(), 0);
        EXPECT_EQ(factory->GetItemRecordCount(), 0);
        EXPECT_EQ(factory->FindEmptyItem(), spare) << "the item went back to the front of the queue";
        // The check above took the item, so it is given back to let the next case start from the
        // same queue.
        spare->Clear();
    }
    LogCapture log;
    // Text that is not Base64 ends in the same logged record error as bytes that are no record.
    EXPECT_EQ(factory->AddItem("not base64!"), nullptr);
    EXPECT_EQ(log.Count("Error in tagRoleItem : ", lsError), 1);
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
}

TEST_F(ItemFactoryTest, ARecordOfAnItemTypeTheTableLacksIsKeptAsItWasSaved)
{
    ItemFactory* factory = Factory();
    // Only the item type at offset 44 is changed. CreateItem refuses 9999, but a saved record
    // belongs to a player, so reading it gives an item with a warning.
    const RecordImage saved = RecordImage(SavedSword("").str()).u32(44, 9999);
    LogCapture log;
    SingleItem* item = factory->CreateItemByData(saved.data(), saved.size());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(log.Texts(lsWarning), std::vector<std::string>{"ZorvItemData::Assign, error ItemID = 9999"});
    // Empty refers to the type alone: the item still carries the whole saved record.
    EXPECT_TRUE(item->IsEmpty());
    EXPECT_EQ(item->GetRoleItem()->GetBuffer(), saved.str()) << "the player's item is saved back unchanged";
    item->Clear();
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
}

TEST_F(ItemFactoryTest, AHoldOnAnItemEndsWhenTheItemIsGivenBack)
{
    ItemFactory* factory = Factory();
    SingleItem* potion = factory->CreateItem(2001);
    const SingleItemRef hold(potion);
    EXPECT_EQ(hold.Get(), potion);
    potion->Clear();
    EXPECT_EQ(hold.Get(), nullptr) << "back in the pool";
    SingleItem* sword = factory->CreateItem(2002);
    // An ASSERT, because the next check proves something only if the address is the same. The hold
    // must tell the two uses of one object apart, which the pointer alone cannot do.
    ASSERT_EQ(sword, potion) << "the same object is handed out again";
    EXPECT_EQ(hold.Get(), nullptr) << "as another item";
    EXPECT_EQ(SingleItemRef(sword).Get(), sword);
    EXPECT_EQ(SingleItemRef().Get(), nullptr);
}

TEST_F(ItemFactoryTest, AnItemThatThisFactoryDidNotMakeIsLeftWithItsHolder)
{
    ItemFactory* factory = Factory();
    // Two kinds of foreign item follow: one from another factory, which can still take it back,
    // and one on the stack that no factory made.
    ItemFactory otherMap;
    SingleItem* foreign = otherMap.CreateItem(2001);
    tagRoleItem record;
    // Declared after its record, so it is destroyed first and never outlives the record it points
    // to.
    SingleItem loose;
    loose.SetRoleItem(&record);
    loose.Assign(2002);
    for (SingleItem* item : {foreign, &loose})
    {
        LogCapture log;
        factory->ClearItem(item);
        EXPECT_EQ(log.Texts(lsSystemError),
                  std::vector<std::string>{"ItemFactory::ClearItem the item was not made by this map's item factory"});
        EXPECT_FALSE(item->IsEmpty()) << "the item keeps its type and record";
        // If the stack item got into the pool, the factory could hand it out after this test had
        // ended.
        EXPECT_EQ(factory->GetItemPoolCount(), 0) << "it never enters this pool";
    }
    EXPECT_EQ(otherMap.GetUsedItemCount(), 1);
    // The refusal above changed nothing, so the factory that made the item still accepts it.
    otherMap.ClearItem(foreign);
    EXPECT_EQ(otherMap.GetUsedItemCount(), 0);
}

TEST(ItemFactory, TheMapManagerHasOne)
{
    WorldFixture world;
    ItemFactory* factory = world.Manager()->GetItemFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(world.Manager()->GetItemFactory(), factory);
    // An item gives itself back to the factory of the current map.
    SingleItem* item = factory->CreateItem(2001);
    item->Clear();
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
}

// The game server sends the item table again while items exist: no item may be
// left on a record that the reload freed (AddressSanitizer reports any read
// of one). Until the items look their types up again they read the records
// they had; then the new ones.
TEST_F(ItemFactoryTest, AReloadOfTheItemTableLeavesNoItemOnAFreedRecord)
{
    IItemTable* table = m_World.Manager()->GetGameDataPtr()->GetItemTable();
    auto load = [&](const std::string& text) {
        // The table arrives as a four-byte length and then the text, so Load reports the text's
        // size + 4 when it has read everything.
        const Bytes transfer = Bytes().u32(static_cast<uint32_t>(text.size())).raw(text);
        return table->Load(transfer.data(), static_cast<DWORD>(transfer.size()));
    };
    // The process's tables are put back as the files have them for the tests that follow.
    struct Restore
    {
        // Holds a copy of the lambda, which refers to the local table pointer. The pointer is
        // declared earlier and so still exists when the destructor calls this.
        std::function<DWORD(const std::string&)> load;
        // A destructor, so that the files' table also comes back when an ASSERT leaves the test
        // early.
        ~Restore() { load(TempDir::Read(GetProgramDir() + "GameData/Item.txt")); }
    } restore{load};

    SingleItem* potion = Factory()->CreateItem(2001);
    SingleItem* sword = Factory()->CreateItem(2002);
    ASSERT_TRUE(potion && sword);
    // 2001 gets a new name, 2002 is gone and 2003 is new, so the potion stands for a changed type
    // and the sword for a lost one.
    const std::string reloaded = "ItemTypeID\tName\n2001\tElixir\n2003\tWolfFang\n";
    ASSERT_EQ(load(reloaded), reloaded.size() + 4);
    ASSERT_EQ(table->Find(2002), nullptr) << "the sword's type is gone";

    EXPECT_EQ(potion->GetName(), "Potion");
    EXPECT_EQ(sword->GetName(), "Sword");
    EXPECT_EQ(sword->GetItemTypeID(), 2002u);
    EXPECT_FALSE(sword->IsEmpty());
    ASSERT_NE(potion->GetItemType(), nullptr);
    EXPECT_EQ(potion->GetItemType()->GetName(), "Potion");

    LogCapture log;
    // Looks each item's type up again: 2001 is found and gives the potion its new name, while 2002
    // is not, so the sword loses its type and is logged.
    Factory()->RefreshAllItemData();
    EXPECT_EQ(potion->GetName(), "Elixir");
    EXPECT_EQ(potion->GetItemType(), table->Find(2001));
    EXPECT_TRUE(sword->IsEmpty()) << "an item whose type the table lost";
    EXPECT_EQ(sword->GetName(), "");
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"SingleItem::RefreshItemData, Can't Find ItemID = 2002"});

    // A second reload while the items hold the records of the first.
    const std::string again = "ItemTypeID\tName\n2001\tPanacea\n";
    ASSERT_EQ(load(again), again.size() + 4);
    // The table says Panacea by now, but the potion has not been refreshed since and must still be
    // able to read its earlier record.
    EXPECT_EQ(potion->GetName(), "Elixir");
    // Both are given back without another refresh, so the give-back too has to work on an item
    // whose table has been replaced.
    Factory()->ClearItem(potion);
    Factory()->ClearItem(sword);
}
