// The item views of _IPY_SingleItem and _IPY_RoleItem: the item view, the
// item factory, the slot, pack and item-manager views. The script side is in
// py/item_views.py, run in the embedded interpreter against a player of the
// sample map with its packs; the packets, log lines, trace points and the
// item pool it leaves are checked here.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Items/IdentifyManager.h"
#include "GameLogic/Script/IPY_Expiation.h"
#include "GameLogic/Script/IPY_IdentifyManager.h"
#include "GameLogic/Script/IPY_SellItemList.h"
#include "GameLogic/Script/IPY_RoleItem.h"
#include "GameLogic/Script/IPY_RoleItemManager.h"
#include "GameLogic/Script/IPY_RolePack.h"
#include "GameLogic/Script/IPY_SingleItem.h"
#include "ScriptObjects.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/PackFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Runs script tests against the views of items, slots, packs, the item manager, compensation
// records, the identify holder and the sell list, then checks from C++ what each run left behind.
// A test binds any further game object its script needs, calls Run and expects an empty string,
// and only then compares packets, log lines, the last trace point and the number of items in use.
// The expected packets are built byte by byte by the helpers below, so they pin field order and
// width. SetUp binds the manager view, and TearDown unbinds every view bound by name, so that none
// keeps a pointer into a finished test.
class ItemViews : public PackFixture
{
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        Bind<IPY_RoleItemManager>("manager", Items());
    }
    void TearDown() override
    {
        // The object type is spelled out here because it cannot be deduced from nullptr. A new
        // Bind name in a test needs its line here too.
        Bind<IPY_RoleItemManager, RoleItemManager>("manager", nullptr);
        Bind<IPY_Expiation, Expiation>("expiation", nullptr);
        Bind<IPY_Expiation, Expiation>("second_expiation", nullptr);
        Bind<IPY_IdentifyManager, IdentifyManager>("identify", nullptr);
    }

    // Binds a view that the script made itself (item_views.<name>) to a game
    // object, as the player view will hand out that object's view.
    template <class View, class Object>
    static void Bind(const char* name, Object* object)
    {
        BindScriptView<View>("item_views", name, object);
    }

    // An empty result means the script function passed; comparing with "" puts any other text into
    // the test's failure output.
    std::string Run(const char* func) { return RunScriptTest("item_views", func); }

    LogCapture m_Log;
};

// The flag is 1 when PutIn or Switch moves the item to another slot, and 0 for a plain refresh,
// clear or delete of a slot.
std::string ItemClear(int type, int index, int flag)
{
    return Bytes().u8(7).u8(9).u8(uint8_t(type)).u8(uint8_t(index)).u8(uint8_t(flag)).b;
}

// The fields of an item as a slot refresh and a pack refresh carry them,
// after the place.
struct ItemBytes
{
    // The tests fill this struct by position, so the order of the fields must stay as it is; it is
    // also the order in which Add writes them.
    DWORD TypeID;
    int Locked, Count, Bind;
    DWORD GearScore, RemainHour;
    std::string UserData, GUID;

    // Writes 61 bytes plus the user data: 21 before it, then the 40-byte GUID. Returning the
    // builder lets a caller append the next slot's index straight away, as PackRefreshes does.
    Bytes& Add(Bytes& b) const
    {
        return b.u32(TypeID)
            .u8(uint8_t(Locked))
            .u16(uint16_t(Count))
            .u8(uint8_t(Bind))
            .u32(GearScore)
            .u32(RemainHour)
            .u8(0)
            .u32(uint32_t(UserData.size()))
            .raw(UserData)
            .text(GUID, 40);
    }
};

std::string PackRefresh(int type, int index, const ItemBytes& item)
{
    Bytes b;
    b.u8(7).u8(4).u8(uint8_t(type)).u8(uint8_t(index));
    return item.Add(b).b;
}
} // namespace

TEST_F(ItemViews, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    // The whole list of fatal lines is compared, so a missing assert fails the test just as an
    // extra one does.
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(6, "assert fail: (m_Instance)"));
}

TEST_F(ItemViews, TheFactoryMakesItemsOfTheCurrentMap)
{
    EXPECT_EQ(Run("test_factory_makes_items"), "");
    EXPECT_EQ(Used(), 2);
    // The factory records no call of its own.
    EXPECT_EQ(GetTracePoint(), "IPY_SingleItem::GetEffectByIndex");
    EXPECT_TRUE(m_Log.Texts(lsFatal).empty());
}

TEST_F(ItemViews, RecordFieldsKeepTheirWidthsAndTellNobody)
{
    EXPECT_EQ(Run("test_record_fields_and_their_widths"), "");
    // Changing an item through its own view sends nothing, while the same kind of change through a
    // slot view does, as SlotSettersTellTheClient checks.
    EXPECT_TRUE(Sent().empty());
    // 65536 is one more than 16 bits can hold, and packets carry the count in 16 bits as well.
    EXPECT_EQ(m_Log.Lines("count 65536 is more than the saved count holds").size(), 1u);
    EXPECT_EQ(GetTracePoint(), "IPY_SingleItem::IsEmpty");
}

TEST_F(ItemViews, ACountOfZeroGivesTheItemBack)
{
    EXPECT_EQ(Run("test_count_zero_gives_the_item_back"), "");
    EXPECT_EQ(Used(), 0);
}

TEST_F(ItemViews, UserAttributes)
{
    EXPECT_EQ(Run("test_user_attributes"), "");
    EXPECT_EQ(m_Log.Lines("ItemAttrKeyValue::DelValue Value 6 does not exists").size(), 1u);
}

TEST_F(ItemViews, AssignCopiesAndEachItemKeepsItsRecord)
{
    EXPECT_EQ(Run("test_assign_copies_the_other_item"), "");
    EXPECT_EQ(Used(), 0);
    // Compares records with items: if an assignment shared, lost or doubled a record, the two
    // counts would part.
    EXPECT_EQ(Factory()->GetItemRecordCount(), Factory()->GetUsedItemCount());
}

TEST_F(ItemViews, PacksAndSlotsOfANewPlayer)
{
    EXPECT_EQ(Run("test_packs_and_slots_of_a_new_player"), "");
    EXPECT_TRUE(Sent().empty()) << "the usable count is not sent by SetCount";
    // Asking twice must give the same view, so a slot keeps its view instead of making one for
    // each call.
    EXPECT_EQ(Pack(2)->GetAt(3)->GetIPYObject(), Pack(2)->GetAt(3)->GetIPYObject());
}

TEST_F(ItemViews, AnEmptySlotAnswersNothing)
{
    EXPECT_EQ(Run("test_an_empty_slot_answers_nothing"), "");
    EXPECT_EQ(Sent(), std::vector<std::string>{ItemClear(2, 7, 0)}) << "only the refresh asked for, at the new index";
    // The log names index 4 and the packet above index 7, because the script gives the slot a new
    // index along the way.
    EXPECT_EQ(m_Log.Lines("m_Item = NULL!m_ItemPlaceType = 2, m_ItemPlaceIndex=4").size(), 1u);
}

TEST_F(ItemViews, AssignPutInAndSwitchTellTheClient)
{
    EXPECT_EQ(Run("test_assign_put_in_and_switch"), "");
    SingleItem* item = Slot(2, 0)->GetItem();
    ASSERT_NE(item, nullptr);
    // The GUID is read from the live item, since it is not a fixed value the test could spell out.
    // The potion goes from slot 0 to slot 1 and back, so it is found in slot 0 at the end.
    const ItemBytes potion{2001, 0, 3, 0, 0, 0, "", item->GetGUID()};
    // For each move the refresh of the filled slot comes before the clear of the emptied one. The
    // list is exact, so the two calls that hit the assert checked below must have sent nothing.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          PackRefresh(2, 1, potion), ItemClear(2, 0, 1),  // b.PutIn(a)
                          PackRefresh(2, 0, potion), ItemClear(2, 1, 1),  // a.Switch(b)
                      }));
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(2, "assert fail: (other->GetInstance())"));
    EXPECT_EQ(GetTracePoint(), "IPY_RoleItem::GetItemTypeID");
    EXPECT_EQ(Used(), 1);
}

namespace
{
// The GUIDs of the records in an item save section, in order.
std::vector<std::string> SavedGUIDs(const std::string& section)
{
    std::vector<std::string> guids;
    // Too short to hold even the record count, so there is nothing to read.
    if (section.size() < 4)
        return guids;
    // The count is little-endian. The top byte is widened to unsigned before the shift, because a
    // byte of 0x80 or more shifted by 24 would not fit a signed int.
    const uint32_t count = uint8_t(section[0]) | uint8_t(section[1]) << 8 | uint8_t(section[2]) << 16 |
                           uint32_t(uint8_t(section[3])) << 24;
    // Each record: the 40-byte GUID, 51 bytes of fields, the user data's
    // length (4 bytes) and bytes, one closing byte.
    size_t pos = 4;
    // 96 is the size of a record without user data (40 + 51 + 4 + 1). Checking for it first keeps
    // the GUID and the length field inside the section; a section cut short yields fewer GUIDs,
    // and the caller's comparison fails.
    for (uint32_t i = 0; i < count && pos + 96 <= section.size(); ++i)
    {
        const std::string guid = section.substr(pos, 40);
        // Cuts the padding after the GUID. With no zero byte, find gives npos and all 40
        // characters are kept.
        guids.push_back(guid.substr(0, guid.find('\0')));
        // The length stands after the GUID and the fixed fields, at 40 + 51 = 91.
        const size_t user = uint8_t(section[pos + 91]) | uint8_t(section[pos + 92]) << 8 |
                            uint8_t(section[pos + 93]) << 16 | size_t(uint8_t(section[pos + 94])) << 24;
        // With 3 bytes of user data in the first record, the second starts at 4 + 96 + 3 = 103.
        pos += 96 + user;
    }
    return guids;
}
} // namespace

// Two assignments swap two items: each item stands in one slot, both stay in
// use, and the save holds each once.
TEST_F(ItemViews, ASwapByTwoAssignmentsKeepsBothItems)
{
    EXPECT_EQ(Run("test_a_swap_by_two_assignments"), "");
    SingleItem* sword = Slot(2, 0)->GetItem();
    SingleItem* potion = Slot(2, 1)->GetItem();
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(potion, nullptr);
    // One refresh for each assignment and no clear: unlike PutIn and Switch, an assignment is not
    // expected to send a packet for the slot the item leaves.
    EXPECT_EQ(Sent(), (std::vector<std::string>{PackRefresh(2, 0, {2002, 0, 1, 0, 0, 0, "", sword->GetGUID()}),
                                                PackRefresh(2, 1, {2001, 0, 3, 0, 0, 0, "", potion->GetGUID()})}));
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
    EXPECT_EQ(Used(), 2);
    // The saved order follows the slots, so the sword in slot 0 comes first.
    EXPECT_EQ(SavedGUIDs(Items()->GetSaveData()), (std::vector<std::string>{sword->GetGUID(), potion->GetGUID()}));
}

// An item assigned to another slot leaves the one that held it; the item
// that slot replaced is the script's, and nothing is saved twice.
TEST_F(ItemViews, AnItemAssignedElsewhereLeavesItsSlot)
{
    EXPECT_EQ(Run("test_an_item_assigned_elsewhere_leaves_its_slot"), "");
    SingleItem* sword = Slot(2, 0)->GetItem();
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(Slot(2, 1)->IsEmpty());
    EXPECT_EQ(Sent(), (std::vector<std::string>{PackRefresh(2, 0, {2002, 0, 1, 0, 0, 0, "", sword->GetGUID()})}));
    EXPECT_EQ(Used(), 1) << "the script gave the potion back";
    EXPECT_EQ(SavedGUIDs(Items()->GetSaveData()), std::vector<std::string>{sword->GetGUID()});
}

TEST_F(ItemViews, SlotSettersTellTheClient)
{
    EXPECT_EQ(Run("test_slot_setters"), "");
    SingleItem* item = Slot(2, 3)->GetItem();
    ASSERT_NE(item, nullptr);
    const std::vector<std::string> sent = Sent();
    // Stops the test here if the number differs, since sent[6] is read below. Three setters send a
    // short packet of their own and four send a whole refresh, which makes seven.
    ASSERT_EQ(sent.size(), 7u);
    // Count, lock and remaining hours go out alone, as 16, 8 and 32 bits. The last refresh below
    // must show the same 5, 1 and 30, together with all the later changes.
    EXPECT_EQ(sent[0], Bytes().u8(7).u8(7).u8(2).u8(3).u16(5).b);
    EXPECT_EQ(sent[1], Bytes().u8(7).u8(34).u8(2).u8(3).u8(1).b);
    EXPECT_EQ(sent[2], Bytes().u8(7).u8(21).u8(2).u8(3).u32(30).b);
    // Bind, gear score, the attribute added and the one updated; the refused
    // update tells nothing.
    EXPECT_EQ(sent[6], PackRefresh(2, 3, {2002, 1, 5, 1, 0xFFFFFFFE, 30, "{'3':['6']}", "slot-guid"}));
}

TEST_F(ItemViews, ItemDataRoundTrip)
{
    EXPECT_EQ(Run("test_item_data_round_trip"), "");
    EXPECT_EQ(Used(), 1);
    EXPECT_FALSE(m_Log.Lines("Error in tagRoleItem").empty()) << "the text that holds no item is logged";
}

TEST_F(ItemViews, ClearAndDeleteGiveItemsBack)
{
    EXPECT_EQ(Run("test_clear_and_delete_give_items_back"), "");
    EXPECT_EQ(Sent(), std::vector<std::string>(3, ItemClear(2, 6, 0)));
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(2, "assert fail: (other->GetInstance())"));
    EXPECT_EQ(GetTracePoint(), "IPY_RoleItemManager::DeleteItem");
}

TEST_F(ItemViews, WipeAndRemadeSlots)
{
    EXPECT_EQ(Run("test_wipe_and_remade_slots"), "");
    // After the pack type, each wipe packet carries the begin and end index in 16 bits each.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Bytes().u8(7).u8(17).u8(3).u16(0).u16(2).b,
                                                Bytes().u8(7).u8(17).u8(3).u16(3).u16(1).b}));
    EXPECT_EQ(m_Log.Lines("Valid ItemIndex: ItemCount = 5, nItemBeginIndex = 3, nItemEndIndex = 1").size(), 1u);
    EXPECT_EQ(Used(), 0) << "no item is lost to the pool";
    EXPECT_EQ(Items()->GetPackCount(), 10);
}

TEST_F(ItemViews, PackRefreshes)
{
    EXPECT_EQ(Run("test_pack_refreshes"), "");
    const ItemBytes first{2001, 0, 4, 0, 0, 0, "", Slot(1, 0)->GetItem()->GetGUID()};
    const ItemBytes third{2001, 0, 1, 0, 0, 0, "", Slot(1, 2)->GetItem()->GetGUID()};
    Bytes whole;
    // The 16-bit 2 is the number of items that follow, each led by its slot index. Slot 1 is left
    // out, so the indexes go from 0 to 2.
    whole.u8(7).u8(37).u8(1).u16(2).u8(0);
    first.Add(whole).u8(2);
    third.Add(whole);
    EXPECT_EQ(Sent(), (std::vector<std::string>{Bytes().u8(7).u8(36).u8(1).u16(3).b, whole.b,
                                                PackRefresh(1, 0, first)}));
}

namespace
{
// A compensation record as the DataServer sends it, every field set.
std::string CompensationRecord(double when, const std::string& userData)
{
    Bytes b;
    // The values are picked to show a misread field: the 65-character text fills its width with no
    // closing zero, 0xFFFFFFFF and 65535 are the largest of their widths, and 40000 and 60000
    // further on do not fit a signed 16-bit number.
    b.u32(7).text(std::string(65, 'a'), 65).f64(when).u32(0xFFFFFFFF).u32(2).u32(3).u32(4).u32(2001).u16(5);
    b.u8(1).u8(2).u16(65535).u8(1).u8(3).u8(4).u32(100).u32(200).u8(2).u8(6).u16(40000).u32(9).text("Smith", 33);
    // Nine fields in a row get 10 to 90, so one that is skipped or swapped shows up.
    for (uint32_t i = 1; i <= 9; ++i)
        b.u32(i * 10);
    b.u16(12).text("2024-01-02 03:04:05", 30).u8(1).u8(1).u8(2).u8(3).u16(60000).u32(11).u32(12);
    b.text("skills", 300).u32(13).u32(14).u32(15).u32(16).u8(255).u32(18);
    return b.u32(uint32_t(userData.size())).raw(userData).b;
}
} // namespace

TEST_F(ItemViews, CompensationRecords)
{
    const std::string first = CompensationRecord(45000.75, "{x}");
    const std::string second = CompensationRecord(45001.0, "");
    // The fixed part is 562 bytes and "{x}" adds 3. A wrong width in the builder is caught here,
    // before the game code reads the record.
    ASSERT_EQ(first.size(), 565u);
    Expiation* a = m_Player->AddExpiation(reinterpret_cast<const BYTE*>(first.data()), int(first.size()));
    Expiation* b = m_Player->AddExpiation(reinterpret_cast<const BYTE*>(second.data()), int(second.size()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Bind<IPY_Expiation>("expiation", a);
    Bind<IPY_Expiation>("second_expiation", b);
    EXPECT_EQ(Run("test_compensation_fields"), "");
    // 44 is in neither record: the script wrote it through the view, and the game object must show
    // it.
    EXPECT_EQ(a->GetExpiationType(), 44);
    EXPECT_EQ(Run("test_compensation_user_data_is_opaque"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>{"assert fail: (m_Instance)"});
    // The record's own view is made bound to it, and goes with it.
    auto* view = static_cast<IPY_Expiation*>(a->GetIPYObject());
    ASSERT_NE(view, nullptr);
    // 5 is the 16-bit value right after 2001 in the record, so this view reads the record it
    // belongs to.
    EXPECT_EQ(view->GetCount(), 5);
    EXPECT_TRUE(view->IsGameOwned());
    // IsGameOwned runs after GetCount and must not record a trace point, or its name would stand
    // here.
    EXPECT_EQ(GetTracePoint(), "IPY_Expiation::GetCount");
}

TEST_F(ItemViews, IdentifyHolder)
{
    // The view holds a plain pointer to this local object, so every Run that uses the view must
    // end before the holder goes out of scope.
    IdentifyManager holder(m_Player);
    Bind<IPY_IdentifyManager>("identify", &holder);
    EXPECT_EQ(Run("test_identify_holder"), "");
    EXPECT_TRUE(Sent().empty()) << "only the notify methods send";
    EXPECT_EQ(m_Log.Texts(lsFatal), std::vector<std::string>(2, "assert fail: (m_Instance)"));
}

TEST_F(ItemViews, IdentifyNoticesTakeTheLowBits)
{
    IdentifyManager holder(m_Player);
    Bind<IPY_IdentifyManager>("identify", &holder);
    EXPECT_EQ(Run("test_identify_notices"), "");
    // Six header bytes, then 9 bytes for each of the two entries. A number too wide for its field
    // keeps its low bits: 70000 in 16 bits, for example, becomes 70000 - 65536 = 4464.
    const std::string identify = Bytes()
                                     .u8(8).u8(20).u8(3).u8(1).u8(1).u8(2)
                                     .u32(1001).u8(2).u16(4464).u8(5).u8(3)
                                     .u32(1002).u8(1).u16(9).u8(0).u8(1)
                                     .b;
    // Both item notices, 36 and 37, carry this same body. Its two entries take 6 bytes each, which
    // gives the 12 zero bytes expected once the holder is cleared.
    const std::string items = Bytes().u8(3).u8(1).u8(2).u32(1001).u16(7).u32(1002).u16(300).b;
    EXPECT_EQ(identify.size(), 2u + 4u + 18u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{identify, Bytes().u8(8).u8(36).raw(items).b,
                                                Bytes().u8(8).u8(37).raw(items).b,
                                                // Cleared: -1 in 8 bits, the entries kept and zeroed.
                                                Bytes().u8(8).u8(36).u8(255).u8(255).u8(2).raw(std::string(12, '\0')).b}));
}

TEST_F(ItemViews, SellListKeepsItsEntriesInOrder)
{
    EXPECT_EQ(Run("test_sell_list"), "");
    // Fetches the list the script filled, so the entries are checked as C++ code sees them, the
    // negative number included.
    IPY_SellItemList* list = ScriptObject<IPY_SellItemList>("item_views", "sell");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItems()[0].First, 1);
    EXPECT_EQ(list->GetItems()[0].Second, 2);
    EXPECT_EQ(list->GetItems()[1].First, -3);
    EXPECT_EQ(list->GetItems()[1].Second, 4);
    // The list has no game object behind it: it is its own instance, so it needs no Bind.
    EXPECT_EQ(list->GetInstance(), list);
}

// A plain TEST needs a suite name other than ItemViews, because gtest does not let tests with
// different fixture classes share a suite.
TEST(IPY_ItemViews, EachGameObjectMakesItsOwnBoundView)
{
    WorldFixture world;
    SingleItem* item = world.Manager()->GetItemFactory()->CreateItem(2001);
    ASSERT_NE(item, nullptr);
    auto* view = static_cast<IPY_SingleItem*>(item->GetIPYObject());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetInstance(), item);
    EXPECT_TRUE(view->IsGameOwned());
    // Back in the pool the item has no view; its next turn gets a new one,
    // bound to it.
    item->Clear();
    // The new view is judged by its binding and not by comparing its address with the old one,
    // since freed memory may be handed out again. The old pointer must not be used after Clear.
    auto* next = static_cast<IPY_SingleItem*>(item->GetIPYObject());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetInstance(), item);
    EXPECT_TRUE(next->IsGameOwned());
}
