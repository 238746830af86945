// An item object joined to its saved record and to the sample item table
// (2001 Potion, 2002 Sword).
#include <gtest/gtest.h>

#include <cstring>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "ItemUserDataScripts.h"
#include "GameLogic/GameWorld/Items/tagRoleItem.h"
#include "TestGameTables.h"
#include "WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// A sword and a stack of arrows, with some of the optional columns.
std::string SwordAndArrows()
{
    // The row widths follow the header list, so a new column needs a value in both rows. UseLV has
    // no column here, which lets the property test check what an absent column reads as. The
    // sword's two effects and two skills are lists split by semicolons, while the arrow's empty
    // cells give counts of 0.
    return TableTexts::Entry(
        "Item.txt",
        TableTexts::Table({"ItemTypeID", "Name", "EffectIDs", "PackCount", "AddSkills", "LV", "CanSell", "JobLimit",
                           "EndureReduceType", "CanNPCDrop", "MaxFitLV", "IsSoulOfWar", "BothHands"},
                          {{"2002", "Sword", "4;9", "1", "5001;5003", "5", "1", "6", "1", "1", "20", "-3", "1"},
                           {"2004", "Arrow", "", "200", "", "1", "0", "0", "7", "0", "0", "0", "0"}}));
}
} // namespace

// Walks one item through four states on the same record: no type, sword, arrows, cleared. The last
// state is compared with the same expected column as the first, so ClearData has to undo what the
// bindings set.
TEST(SingleItem, ItemTypePropertiesAreTheAnswersOfItsItemType)
{
    WorldFixture world;
    TestGameTables tables(SwordAndArrows());
    ASSERT_TRUE(tables.Loaded());
    tagRoleItem record;
    SingleItem item;
    item.SetRoleItem(&record);

    struct Case
    {
        const char* Name;
        // This pointer type fits const getters without arguments that return int32_t. JobCanUse
        // and GetAddSkill take an argument and GetName returns text, so they are checked outside
        // the table.
        int32_t (SingleItem::*Get)() const;
        int32_t Unbound, Sword, Arrow;
    };
    // PackCount is the one row whose unbound answer is 1 instead of 0. The -3 of IsSoulOfWar shows
    // that a negative cell keeps its sign.
    const Case cases[] = {
        {"LV", &SingleItem::GetLV, 0, 5, 1},
        {"CanSell", &SingleItem::GetCanSell, 0, 1, 0},
        {"JobLimit", &SingleItem::GetJobLimit, 0, 6, 0},
        {"EndureReduceType", &SingleItem::GetEndureReduceType, 0, 1, 7},
        {"CanNPCDrop", &SingleItem::GetCanNPCDrop, 0, 1, 0},
        {"MaxFitLV", &SingleItem::GetMaxFitLV, 0, 20, 0},
        {"IsSoulOfWar", &SingleItem::GetIsSoulOfWar, 0, -3, 0},
        {"IsBothHands", &SingleItem::IsBothHands, 0, 1, 0},
        {"a type that is left out", &SingleItem::GetUseLV, 0, 0, 0},
        {"PackCount: one without a type", &SingleItem::GetPackCount, 1, 1, 200},
        {"EffectCount", &SingleItem::GetEffectCount, 0, 2, 0},
        {"AddSkillCount", &SingleItem::GetAddSkillCount, 0, 2, 0},
    };
    // The column is chosen by a pointer to a data member, so one loop serves the three expected
    // values of a row. The item is captured by reference and is read again on each call, after
    // whatever Assign came before.
    auto expect = [&](int32_t Case::*column, const char* state) {
        for (const Case& c : cases)
            EXPECT_EQ((item.*c.Get)(), c.*column) << c.Name << ", " << state;
    };

    expect(&Case::Unbound, "a record without item type");
    EXPECT_EQ(item.GetName(), "");
    EXPECT_EQ(item.GetEffectByIndex(0), nullptr);
    EXPECT_EQ(item.JobCanUse(1), 0);
    EXPECT_EQ(item.GetAddSkill(0), 0);

    item.Assign(2002);
    expect(&Case::Sword, "sword");
    EXPECT_EQ(item.GetName(), "Sword");
    // An ASSERT, because the next line dereferences the result. Indexes start at 0: in "4;9" index
    // 1 is effect 9, and index 2 lies past the end and gives null.
    ASSERT_NE(item.GetEffectByIndex(1), nullptr);
    EXPECT_EQ(item.GetEffectByIndex(1)->GetEffectID(), 9);
    EXPECT_EQ(item.GetEffectByIndex(2), nullptr);
    // Job limit 6: jobs 1 and 2.
    EXPECT_EQ(item.JobCanUse(0), 0);
    // 6 is binary 110: bits 1 and 2 are set and bit 0 is clear, which agrees with the answers for
    // jobs 0, 1 and 2.
    EXPECT_EQ(item.JobCanUse(1), 1);
    EXPECT_EQ(item.JobCanUse(2), 1);
    EXPECT_EQ(item.GetAddSkill(1), 5003);
    EXPECT_EQ(item.GetAddSkill(2), 0);

    // Assigned straight over the sword with no clearing between, so a value left from the sword
    // would show here, such as an EffectCount of 2 where the arrows have 0.
    item.Assign(2004);
    expect(&Case::Arrow, "arrows");
    EXPECT_EQ(item.GetName(), "Arrow");

    item.ClearData();
    expect(&Case::Unbound, "cleared");
}

TEST(SingleItem, DurabilityAsTheClientShowsIt)
{
    WorldFixture world;
    TestGameTables tables(SwordAndArrows());
    ASSERT_TRUE(tables.Loaded());
    struct Case
    {
        // Value is the stored durability and Shown what the client gets. For the sword 1500 / 1000
        // = 1.5 is shown as 2, and 2000 stays exactly 2. A stored 1 still shows as 1, so the sword
        // shows 0 when nothing is left.
        int32_t ItemType, Value, Shown;
    };
    // The sword wears in thousandths (shown rounded up), the arrows by whole points.
    const Case cases[] = {{2002, 1500, 2}, {2002, 2000, 2}, {2002, 1, 1},
                          {2002, 0, 0},    {2002, 999999, 1000}, {2004, 1500, 1500}};
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(GetClientDurgValueByItemID(c.ItemType, c.Value), c.Shown) << c.ItemType << " " << c.Value;
    EXPECT_TRUE(log.Texts(lsError).empty());

    // 9999 is in neither row of the table: the answer is 0 and one error is logged. The capture
    // began before the loop, so the exact comparison also proves that the known types logged no
    // error.
    EXPECT_EQ(GetClientDurgValueByItemID(9999, 1500), 0);
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"GetClientDurgValueByItemID Error itemID = 9999"});
}

// The item gets no SetRoleItem, so the setters have nowhere to write and their values are dropped.
// The getters then answer with an empty text or 0 instead of failing.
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
    // After an unknown ID the record and the binding disagree: the record says 9999 while the name
    // still comes from 2001. Code that needs the bound type can't take it from the record's ID
    // alone.
    item.Assign(9999);
    EXPECT_EQ(log.Texts(lsWarning), std::vector<std::string>{"ZorvItemData::Assign, error ItemID = 9999"});
    EXPECT_EQ(record.ItemTypeID, 9999u) << "the record takes the ID";
    EXPECT_EQ(item.GetName(), "Potion") << "the item keeps its former binding";
    EXPECT_FALSE(item.IsEmpty()) << "it still has an item type and a nonzero type ID";
    // A known ID brings record and binding together again, and a refresh after it keeps the sword.
    item.Assign(2002);
    item.RefreshItemData();
    EXPECT_EQ(item.GetName(), "Sword");
    EXPECT_TRUE(log.Texts(lsError).empty());

    item.ClearData();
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
    // 300 doesn't fit in one byte, so a place index narrowed to a byte would come back as 44.
    item.SetItemPlaceIndex(300);
    item.SetIsBind(1);
    item.SetGearScore(55);
    item.SetIsLocked(1);
    item.SetRemainHour(12);
    item.SetIsSuite(1);
    // Five bytes longer than the field, so the text has to be cut to 40.
    item.SetGUID(std::string(45, 'g'));
    item.SetCreateTime("2024-01-02 03:04:05");
    EXPECT_EQ(record.PlayerID, 7u);
    EXPECT_EQ(item.GetItemPlaceType(), 2);
    EXPECT_EQ(item.GetItemPlaceIndex(), 300);
    EXPECT_EQ(item.GetGearScore(), 55u);
    EXPECT_EQ(item.GetIsLocked(), 1);
    EXPECT_EQ(item.GetRemainHour(), 12);
    EXPECT_EQ(item.GetIsSuite(), 1);
    // The length is given because a full field has no zero at its end; reading it as a C string
    // would run on into the bytes behind it.
    EXPECT_EQ(std::string(record.GUID, 40), std::string(40, 'g')) << "40 bytes, no terminator";
    EXPECT_EQ(item.GetGUID(), std::string(40, 'g'));
    EXPECT_EQ(item.GetCreateTime(), "2024-01-02 03:04:05");
    item.SetGUID("short");
    // The sixth byte is the point of this check: without the zeroing it would still be a 'g' of
    // the longer GUID, and the text would read back as "short" followed by old bytes.
    EXPECT_EQ(std::string(record.GUID, 6), std::string("short\0", 6)) << "the field is zeroed first";
}

namespace
{
// An item on a record of its own, outside any factory.
struct LooseItem
{
    // Declared before the item that points to it: members are destroyed in reverse order, so the
    // record outlives the item.
    tagRoleItem Record;
    SingleItem Item;
    LooseItem() { Item.SetRoleItem(&Record); }
};
} // namespace

TEST(SingleItemUserAttr, EachChangeRewritesTheTextInKeyOrder)
{
    WorldFixture world;
    struct Case
    {
        const char* What;
        void (*Act)(SingleItem&);
        const char* Text;
    };
    // Odd types hold lists and are filled by AddUserAttr; even types hold a single value and are
    // set by SetUserAttr. Both kinds are written as lists of quoted numbers, so the text alone
    // doesn't tell them apart.
    const Case cases[] = {
        {"types 1, 2, 3 go by the CRC-32 of their decimal text",
         [](SingleItem& i) {
             // Added as 1, 2, 3 but written as 2, 3, 1: the CRC-32 values are 83DCEFB7 for "1",
             // 1AD5BE0D for "2" and 6DD28E9B for "3", and the keys go up as unsigned numbers.
             // Compared as signed numbers, type 1 would come first.
             i.AddUserAttr(1, 9);
             i.SetUserAttr(2, 5);
             i.AddUserAttr(3, 7);
             i.AddUserAttr(3, 8);
         },
         "{'2':['5'],'3':['7','8'],'1':['9']}"},
        {"a single value is a list of one, signed", [](SingleItem& i) { i.SetUserAttr(4, -4); }, "{'4':['-4']}"},
        {"a single value set twice keeps the last", [](SingleItem& i) { i.SetUserAttr(2, 1); i.SetUserAttr(2, 6); },
         "{'2':['6']}"},
        {"a cleared list stays, empty",
         [](SingleItem& i) {
             i.AddUserAttr(3, 7);
             i.ClearUserAttr(3);
         },
         "{'3':[]}"},
        {"a cleared single value stays as 0",
         [](SingleItem& i) {
             i.SetUserAttr(2, 5);
             i.ClearUserAttr(2);
         },
         "{'2':['0']}"},
        {"clearing a missing type still writes the text", [](SingleItem& i) { i.ClearUserAttr(8); }, "{}"},
        {"the first equal value is removed",
         [](SingleItem& i) {
             // The equal values stand at both ends so that the result tells which one went:
             // removing the first 8 leaves 7, 8, while removing the last would leave 8, 7.
             for (int v : {8, 7, 8})
                 i.AddUserAttr(3, v);
             i.DelUserAttr(3, 8);
         },
         "{'3':['7','8']}"},
        {"a list entry replaced",
         [](SingleItem& i) {
             i.AddUserAttr(5, 1);
             i.AddUserAttr(5, 2);
             i.UpdataUserAttrByIndex(5, 1, 20);
         },
         "{'5':['1','20']}"},
    };
    for (const Case& c : cases)
    {
        // A fresh record and item for each case, so no attribute is carried into the next expected
        // text.
        LooseItem loose;
        c.Act(loose.Item);
        EXPECT_EQ(loose.Record.UserData, c.Text) << c.What;
        // The length is stored beside the text and has to change with it; for "{}" it is 2.
        EXPECT_EQ(loose.Record.UserDataLen, std::string(c.Text).size()) << c.What;
    }
}

TEST(SingleItemUserAttr, AKindThatDoesNotFitChangesNothing)
{
    WorldFixture world;
    LooseItem loose;
    SingleItem& item = loose.Item;
    LogCapture log;
    // Type 3 takes a list and type 2 a single value, so both calls are refused. Neither leaves a
    // warning, as the full list of warnings below shows.
    item.SetUserAttr(3, 5);
    EXPECT_FALSE(item.AddUserAttr(2, 5));
    EXPECT_EQ(item.GetUserAttrListCount(), 0);
    // A refused change differs from clearing a missing type, which does write "{}" into the
    // record.
    EXPECT_EQ(loose.Record.UserData, "") << "nothing was changed, nothing rewritten";

    item.AddUserAttr(3, 8);
    item.AddUserAttr(3, 9);
    EXPECT_EQ(item.GetUserAttr(3), 0) << "an odd type has no single value";
    EXPECT_EQ(item.GetUserAttrCount(2), 0);
    EXPECT_EQ(item.GetUserAttrCount(3), 2);
    EXPECT_EQ(item.GetUserAttrByIndex(3, 1), 9);
    EXPECT_EQ(item.GetUserAttrByIndex(3, 2), 0) << "outside the list";
    // A missing attribute is refused without a warning, while a missing value in an attribute that
    // exists, as on the next line, is logged.
    EXPECT_FALSE(item.DelUserAttr(5, 1)) << "missing attribute";
    EXPECT_FALSE(item.DelUserAttr(3, 5));
    EXPECT_FALSE(item.UpdataUserAttrByIndex(3, -1, 1));
    // Type 2 isn't stored here, yet the warning is about its kind: the kind is checked before the
    // lookup. Type 7 is of the list kind, so it gets as far as the lookup and is reported as not
    // found.
    EXPECT_FALSE(item.UpdataUserAttrByIndex(2, 0, 1));
    EXPECT_FALSE(item.UpdataUserAttrByIndex(7, 0, 1));
    EXPECT_EQ(log.Texts(lsWarning), (std::vector<std::string>{
                                        "ItemAttrKeyValue::DelValue Value 5 does not exists",
                                        "SingleItem::UpdataUserAttrByIndex  Index = -1 no found in ElemType = 3",
                                        "SingleItem::UpdataUserAttrByIndex  ElemType=2 not iavtValueList",
                                        "SingleItem::UpdataUserAttrByIndex  ElemType = 7 no found",
                                    }));
    EXPECT_EQ(loose.Record.UserData, "{'3':['8','9']}");
}

TEST(SingleItem, SavedBytesCarryTheRebuiltUserData)
{
    WorldFixture world;
    LooseItem loose;
    SingleItem& item = loose.Item;
    item.SetGUID("G1");
    item.SetPlayerID(7);
    item.Assign(2001);
    item.SetCount(3);
    item.SetIsLocked(1);
    item.SetItemPlaceType(2);
    item.SetItemPlaceIndex(5);
    item.SetIsBind(1);
    item.SetGearScore(99);
    item.SetRemainHour(4);
    item.SetCreateTime("2024-01-02 03:04:05");
    item.SetIsSuite(1);
    // The order and widths of the saved fields. Without the user data they add up to 96 bytes: 91
    // up to and including the 30-byte creation time, 4 for the text length and 1 for the suite
    // flag behind the text. A changed width here also changes the size checked in the copy test.
    const auto expected = [](const std::string& userData) {
        return Bytes()
            .text("G1", 40)
            .u32(7)
            .u32(2001)
            .u16(3)
            .u8(1)
            .u8(2)
            .u16(5)
            .u8(1)
            .u32(99)
            .u16(4)
            .text("2024-01-02 03:04:05", 30)
            .u32(uint32_t(userData.size()))
            .raw(userData)
            .u8(1)
            .b;
    };
    // The saved text is built from the attributes and not taken from the record, whose own text is
    // still empty.
    EXPECT_EQ(item.GetItemData(), expected("{}")) << "no attributes: {} even over an empty stored text";

    item.SetUserAttr(2, 5);
    // An empty text given keeps the attributes: the next save writes them back.
    item.SetUserData("", 0);
    EXPECT_EQ(loose.Record.UserData, "");
    // The record's text is empty at this point, so the attribute can only come from the item's own
    // list.
    EXPECT_EQ(item.GetItemData(), expected("{'2':['5']}"));
    EXPECT_EQ(SingleItem().GetItemData(), "") << "no record, no bytes";
}

TEST(SingleItem, CountsBeyondTheSavedWidthAreCappedNotWrapped)
{
    WorldFixture world;
    ItemFactory* factory = world.Manager()->GetItemFactory();
    SingleItem* item = factory->CreateItem(2001);
    ASSERT_NE(item, nullptr);
    LogCapture log;
    struct Case
    {
        // Stored is 16 bits wide. Wrapped instead of capped, 70000 would become 4464 and 65536
        // would become 0, the very count that gives an item back to the factory.
        int Given;
        WORD Stored;
    } const cases[] = {{300, 300}, {65535, 65535}, {65536, 65535}, {70000, 65535}};
    for (const Case& c : cases)
    {
        item->SetCount(c.Given);
        EXPECT_EQ(item->GetCount(), c.Stored) << c.Given;
    }
    // 65535 still fits and logs nothing; the two lines come from 65536 and 70000.
    EXPECT_EQ(log.Texts(lsWarning).size(), 2u) << "one line for each count that did not fit";
    item->SetRemainHour(70000);
    EXPECT_EQ(item->GetRemainHour(), 65535);
    // Hours are held at both ends of the range; a wrapped -1 would read as 65535. Each of the two
    // calls adds a warning to the two from the counts, which makes four.
    item->SetRemainHour(-1);
    EXPECT_EQ(item->GetRemainHour(), 0);
    EXPECT_EQ(log.Texts(lsWarning).size(), 4u);
    EXPECT_EQ(factory->GetUsedItemCount(), 1);
    // The item belongs to the factory again after this call, so the pointer must not be used any
    // more. The item and its record are counted separately, and both counts have to fall to 0.
    item->SetCount(0);
    EXPECT_EQ(factory->GetUsedItemCount(), 0) << "a count of 0 gives the item back";
    EXPECT_EQ(factory->GetItemRecordCount(), 0);
}

TEST(SingleItem, AnItemAssignedFromAnotherKeepsARecordOfItsOwn)
{
    WorldFixture world;
    ItemFactory* factory = world.Manager()->GetItemFactory();
    SingleItem* source = factory->CreateItem(2002);
    SingleItem* copy = factory->FindEmptyItem();
    ASSERT_TRUE(source && copy);
    source->SetCount(4);
    source->AddUserAttr(3, 7);
    // Copies the values, the GUID and the attributes into the copy's own record; the record
    // pointer itself isn't taken over. Both items then carry the same GUID.
    copy->Assign(*source);
    EXPECT_NE(copy->GetRoleItem(), source->GetRoleItem());
    EXPECT_EQ(copy->GetName(), "Sword");
    EXPECT_EQ(copy->GetCount(), 4);
    EXPECT_EQ(copy->GetGUID(), source->GetGUID());
    EXPECT_EQ(copy->GetUserAttrByIndex(3, 0), 7);
    copy->SetCount(9);
    EXPECT_EQ(source->GetCount(), 4) << "a change of one is not a change of the other";

    // The source goes first on purpose: with a shared record, the copy would lose its count here.
    source->Clear();
    EXPECT_EQ(copy->GetCount(), 9) << "the copy's record outlives the source's";
    // 96 bytes of fixed fields and the 11 characters of the attribute text.
    EXPECT_EQ(copy->GetItemData().size(), 96u + 11u) << "{'3':['7']}";
    copy->Clear();
    EXPECT_EQ(factory->GetUsedItemCount(), 0);
    EXPECT_EQ(factory->GetItemRecordCount(), 0);
}

TEST(SingleItemUserData, TheScriptsReadTheStoredTextBack)
{
    WorldFixture world;
    ItemUserDataScripts scripts;
    // Reading a stored text into attributes needs the script, so the checks below would mean
    // nothing without it.
    ASSERT_TRUE(scripts.Ok());
    LooseItem loose;
    SingleItem& item = loose.Item;
    // Type 1 stands before type 2, the reverse of the order in which the item writes them. A
    // rewrite would therefore change the text, and the comparison with the record below would
    // notice it.
    const std::string text = "{'1':['9','4'],'2':['5']}";
    item.SetUserData(text.data(), int(text.size()));
    EXPECT_EQ(item.GetUserAttrCount(1), 2);
    EXPECT_EQ(item.GetUserAttrByIndex(1, 1), 4);
    EXPECT_EQ(item.GetUserAttr(2), 5);
    EXPECT_EQ(loose.Record.UserData, text) << "the stored text is not rewritten by the read";

    // A key that is not the type's own decimal text is kept under its own key.
    const std::string odd = "{'01':['3']}";
    item.SetUserData(odd.data(), int(odd.size()));
    // The new text replaces the former attributes: two were held before and one is left.
    EXPECT_EQ(item.GetUserAttrListCount(), 1);
    EXPECT_EQ(item.GetUserAttrCount(1), 0) << "type 1 is looked up under the key of 1, not of 01";
    item.RefreshUserData();
    // The refresh writes the number of the type, so "01" comes out as "1" although the entry was
    // kept under the key of "01".
    EXPECT_EQ(loose.Record.UserData, "{'1':['3']}");

    const std::string notDict = "not a dict";
    item.SetUserData(notDict.data(), int(notDict.size()));
    // A text that gives no dictionary leaves the list empty; the attribute of the text before it
    // is gone too.
    EXPECT_EQ(item.GetUserAttrListCount(), 0);

    LogCapture log;
    const std::string badKey = "bad key";
    item.SetUserData(badKey.data(), int(badKey.size()));
    // The list was empty before this call, so the 5 was read from the script's answer to this
    // text, ahead of the entry whose key isn't a string. A failure halfway keeps the entries
    // already read.
    EXPECT_EQ(item.GetUserAttr(2), 5) << "what was read before the failure stays";
    EXPECT_EQ(item.GetUserAttrListCount(), 1);
    // An ASSERT, because the next lines index the first entry. The message is searched for a part,
    // so whatever stands before that part isn't compared.
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_NE(log.Texts(lsError)[0].find(
                  ":Exception CPyObj::AsString() exception [can not conver a int to a String Type] UserData:bad key"),
              std::string::npos)
        << log.Texts(lsError)[0];
}

TEST(SingleItemUserData, WithoutTheScriptAnItemHasNoAttributes)
{
    WorldFixture world;
    ItemUserDataScripts scripts(false);
    LooseItem loose;
    const std::string text = "{'2':['5']}";
    loose.Item.SetUserData(text.data(), int(text.size()));
    // Nothing is read into attributes, but the record keeps the text as it was given, so the
    // stored data isn't lost by the missing script.
    EXPECT_EQ(loose.Item.GetUserAttrListCount(), 0);
    EXPECT_EQ(loose.Record.UserData, text);
}
