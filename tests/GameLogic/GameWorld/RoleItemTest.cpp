// A pack slot: what each change tells the client, byte for byte, that no
// item is lost to the factory or given back twice, and the texts it keeps for
// its callers.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "TestGameTables.h"
#include "foundation/Base64.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The message for a slot that became empty. In the tests below the flag is 0 when the item is
// cleared, wiped or deleted, and 1 when it left through PutIn or Switch.
std::string ItemClear(int type, int index, int flag)
{
    return Bytes().u8(7).u8(9).u8(uint8_t(type)).u8(uint8_t(index)).u8(uint8_t(flag)).b;
}

// The slot's refresh of an item with nothing but a type, a count and a GUID.
std::string PackRefresh(int type, int index, SingleItem* item, const std::string& userData = "", int bind = 0)
{
    // The fixed fields come to 65 bytes, to which the user data is added. Type, lock, count and
    // GUID are read from the item when this is called, so build the expectation before changing
    // the item further. Bind and user data are passed in, and the remaining fields are written as
    // zero.
    return Bytes()
        .u8(7)
        .u8(4)
        .u8(uint8_t(type))
        .u8(uint8_t(index))
        .u32(item->GetItemTypeID())
        .u8(item->GetIsLocked())
        .u16(item->GetCount())
        .u8(uint8_t(bind))
        .u32(0)
        .u32(0)
        .u8(0)
        .u32(uint32_t(userData.size()))
        .raw(userData)
        .text(item->GetGUID(), 40)
        .b;
}
} // namespace

using RoleItemTest = PackFixture;

// Works through the setters of one filled slot. Sent() hands over the messages since the last call
// and empties the list, so each check sees just the change before it; a step that skips the call
// would leave its message to the next check.
TEST_F(RoleItemTest, EachChangeOfTheItemIsToldToTheClient)
{
    RoleItem* slot = Slot(2, 3);
    SingleItem* item = NewItem(2001, 5);
    slot->AssignItem(item, false);
    EXPECT_TRUE(Sent().empty()) << "an assignment without refresh tells nothing";
    EXPECT_EQ(item->GetItemPlaceType(), 2);
    EXPECT_EQ(item->GetItemPlaceIndex(), 3);
    EXPECT_EQ(slot->GetPlayerID(), DWORD(PlayerID));

    struct Case
    {
        const char* What;
        void (*Act)(RoleItem*);
        std::string Bytes;
    };
    // The cases run on the same item in order. Two of them go past 16 bits: 70000 and 100000 are
    // both stored as 65535, and the message must carry the stored value, even for the hours, which
    // travel in 32 bits. Otherwise client and server would disagree until the next refresh.
    const Case cases[] = {
        {"count 300", [](RoleItem* s) { s->SetCount(300); }, Bytes().u8(7).u8(7).u8(2).u8(3).u16(300).b},
        {"count 70000 is kept as 65535 and told so", [](RoleItem* s) { s->SetCount(70000); },
         Bytes().u8(7).u8(7).u8(2).u8(3).u16(65535).b},
        {"locked", [](RoleItem* s) { s->SetIsLocked(1); }, Bytes().u8(7).u8(34).u8(2).u8(3).u8(1).b},
        {"remaining hours", [](RoleItem* s) { s->SetRemainHour(30); },
         Bytes().u8(7).u8(21).u8(2).u8(3).u32(30).b},
        {"remaining hours beyond the saved width: what is stored", [](RoleItem* s) { s->SetRemainHour(100000); },
         Bytes().u8(7).u8(21).u8(2).u8(3).u32(65535).b},
    };
    for (const Case& c : cases)
    {
        c.Act(slot);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.Bytes}) << c.What;
    }

    // Binding goes through the slot and sends a full refresh. The next two calls go straight to
    // the item, which tells the client nothing, so exactly one message is expected. They undo the
    // lock and the hours set by the cases, because PackRefresh writes zeros for fields it is not
    // given.
    slot->SetIsBind(1);
    item->SetIsLocked(0);
    item->SetRemainHour(0);
    const std::vector<std::string> bound = Sent();
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].size(), 65u + item->GetUserData().size());

    slot->SetUserAttr(2, 5);
    EXPECT_EQ(Sent(), std::vector<std::string>{PackRefresh(2, 3, item, "{'2':['5']}", 1)});
    // Type 2 takes a single value through SetUserAttr, while AddUserAttr would append to a list.
    // The refusal leaves the value 5 in place and sends no refresh.
    EXPECT_FALSE(slot->AddUserAttr(2, 1)) << "an even type holds no list";
    EXPECT_TRUE(Sent().empty()) << "a refused change tells nothing";

    slot->Clear();
    EXPECT_EQ(Sent(), std::vector<std::string>{ItemClear(2, 3, 0)});
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_EQ(Used(), 0) << "the item went back to the factory";
}

TEST_F(RoleItemTest, AnItemWithEmptyAttributesIsSixtySevenBytes)
{
    SingleItem* item = NewItem();
    // The call is made for its effect: afterwards the user data reads "{}" rather than an empty
    // text. The refresh then carries two bytes more, 65 + 2 = 67.
    item->GetItemData();
    ASSERT_EQ(item->GetUserData(), "{}");
    Slot(2, 0)->AssignItem(item, true);
    EXPECT_EQ(Sent(), std::vector<std::string>{PackRefresh(2, 0, item, "{}")});
    EXPECT_EQ(PackRefresh(2, 0, item, "{}").size(), 67u);
}

// Callers may use a slot without testing it first. Setters do nothing, numbers read 0, the pointer
// getters answer null and GetUserData answers an empty text. The getters' null must still be
// checked before it is used as a string.
TEST_F(RoleItemTest, AnEmptySlotChangesNothingAndLogsItsCount)
{
    RoleItem* slot = Slot(2, 4);
    LogCapture log;
    slot->SetIsLocked(1);
    slot->SetRemainHour(3);
    slot->SetIsBind(1);
    slot->SetUserAttr(2, 1);
    EXPECT_FALSE(slot->AddUserAttr(3, 1));
    EXPECT_EQ(slot->GetCount(), 0);
    EXPECT_EQ(slot->GetName(), nullptr);
    EXPECT_EQ(slot->GetGUID(), nullptr);
    EXPECT_EQ(slot->GetB64ItemData(), nullptr);
    EXPECT_EQ(slot->GetUserData(), "");
    EXPECT_TRUE(Sent().empty());
    // The capture has been running since the top of the test, so a total of one error proves two
    // things: SetCount reports an empty slot with its place, and the setters before it were
    // silent.
    slot->SetCount(5);
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_NE(log.Texts(lsError)[0].find("m_Item = NULL!m_ItemPlaceType = 2, m_ItemPlaceIndex=4"), std::string::npos);
    EXPECT_TRUE(Sent().empty());
}

// In pack type 0 an assignment with refresh, a bind, an explicit Sync_Item and a clear all stay
// silent, while a count change is sent as in other packs. The item is still given back on Clear,
// so the silence concerns the client alone.
TEST_F(RoleItemTest, PackTypeZeroIsNeverRefreshedButCountsAreTold)
{
    RoleItem* slot = Slot(0, 1);
    SingleItem* item = NewItem();
    slot->AssignItem(item, true);
    slot->SetIsBind(1);
    slot->Sync_Item(0);
    EXPECT_TRUE(Sent().empty());
    slot->SetCount(2);
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(7).u8(0).u8(1).u16(2).b});
    slot->Clear();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Used(), 0);
}

TEST_F(RoleItemTest, MovesAndSwapsTellBothSlots)
{
    RoleItem* a = Slot(2, 0);
    RoleItem* b = Slot(2, 1);
    SingleItem* potion = NewItem(2001);
    b->AssignItem(potion, false);

    EXPECT_FALSE(a->PutIn(nullptr));
    EXPECT_FALSE(b->PutIn(a)) << "b is not empty";
    // The slot that is called reports first: a shows the potion, then b is cleared with flag 1.
    // The item itself is not copied; the same pointer moves over and its stored place index
    // changes from 1 to 0.
    EXPECT_TRUE(a->PutIn(b));
    EXPECT_EQ(Sent(), (std::vector<std::string>{PackRefresh(2, 0, potion), ItemClear(2, 1, 1)}));
    EXPECT_EQ(a->GetItem(), potion);
    EXPECT_EQ(potion->GetItemPlaceIndex(), 0);
    EXPECT_FALSE(a->PutIn(b)) << "b is empty now";

    // Switch accepts an empty partner, unlike PutIn. Here a holds the potion and b nothing, so a
    // reports that it is empty and b then shows the potion.
    EXPECT_TRUE(a->Switch(b));
    EXPECT_EQ(Sent(), (std::vector<std::string>{ItemClear(2, 0, 1), PackRefresh(2, 1, potion)}));
    EXPECT_EQ(b->GetItem(), potion);
    EXPECT_EQ(Used(), 1) << "a move neither loses nor gives back";
    EXPECT_FALSE(a->Switch(nullptr));
}

namespace
{
// Wipes the slots of a range and gives their items back, as a caller that
// does not place them again must.
void WipeAndGiveBack(RolePack* pack, int begin, int end)
{
    // The pointers are collected before the wipe because a wiped slot no longer knows its item.
    // Without this list the items would stay in use in the factory with nobody left to return
    // them.
    std::vector<SingleItem*> wiped;
    for (int i = begin; i <= end; ++i)
        if (RoleItem* slot = pack->GetAt(i); slot && !slot->IsEmpty())
            wiped.push_back(slot->GetItem());
    pack->WipePack(begin, end);
    for (SingleItem* item : wiped)
        item->Clear();
}
} // namespace

// A row of slots run through puts, swaps, splits and wipes: after each step
// the factory holds exactly the items the slots show.
TEST_F(RoleItemTest, NoItemIsLostOrGivenBackTwice)
{
    RolePack* pack = Pack(2);
    pack->SetCount(10);
    // Counts over all slots and not just the 10 usable ones, so an item that ended up beyond the
    // usable range would still be found.
    auto held = [&] {
        int n = 0;
        for (int i = 0; i < pack->GetMaxCount(); ++i)
            n += pack->GetAt(i)->IsEmpty() ? 0 : 1;
        return n;
    };
    // Each step starts from what the one before left, so their order matters. Held is compared
    // with the filled slots and with the factory's used items: a lost item makes the factory's
    // number higher, and one returned too early makes it lower.
    struct Step
    {
        const char* What;
        void (*Act)(PackFixture&, RolePack*);
        int Held;
    };
    const Step steps[] = {
        {"put three items in slots 0, 1 and 9",
         [](PackFixture& f, RolePack* p) {
             for (int i : {0, 1, 9})
                 p->GetAt(i)->AssignItem(f.Factory()->CreateItem(2001), true);
         },
         3},
        {"an assignment over a filled slot leaves the old item to the caller, who gives it back",
         [](PackFixture& f, RolePack* p) {
             // The old pointer has to be taken before the assignment, which replaces it in the
             // slot without returning it. Skipping the Clear would leave 4 items in use with 3 in
             // slots.
             SingleItem* old = p->GetAt(1)->GetItem();
             p->GetAt(1)->AssignItem(f.Factory()->CreateItem(2002), true);
             old->Clear();
         },
         3},
        {"the same item assigned again stays", [](PackFixture&, RolePack* p) {
             p->GetAt(1)->AssignItem(p->GetAt(1)->GetItem(), false);
         },
         3},
        {"swap with an empty slot", [](PackFixture&, RolePack* p) { p->GetAt(0)->Switch(p->GetAt(5)); }, 3},
        {"split: a copy of slot 5 with part of its count in slot 6",
         [](PackFixture& f, RolePack* p) {
             SingleItem* from = p->GetAt(5)->GetItem();
             from->SetCount(10);
             // A split takes a free item, copies the source into it and then divides the count: 10
             // becomes 4 in the new item and 6 in the old. Assign copies the count as well, so
             // both counts have to be set afterwards.
             SingleItem* part = f.Factory()->FindEmptyItem();
             part->Assign(*from);
             part->SetCount(4);
             from->SetCount(6);
             p->GetAt(6)->AssignItem(part, true);
         },
         4},
        {"an item moved to another slot by assignment is not given back by the first",
         [](PackFixture&, RolePack* p) {
             // For a moment two slots point at the same item. Wipe lets go of it without returning
             // it; Clear on slot 6 would give back an item that slot 7 now holds.
             p->GetAt(7)->AssignItem(p->GetAt(6)->GetItem(), true);
             p->GetAt(6)->Wipe();
         },
         4},
        {"wipe the first slot alone", [](PackFixture&, RolePack* p) { WipeAndGiveBack(p, 0, 0); }, 4},
        {"wipe the last usable slot", [](PackFixture&, RolePack* p) { WipeAndGiveBack(p, 9, 9); }, 3},
        {"wipe past the usable slots", [](PackFixture&, RolePack* p) { WipeAndGiveBack(p, 5, 60); }, 1},
        {"remake the slots", [](PackFixture&, RolePack* p) { p->InitItems(100); }, 0},
    };
    for (const Step& s : steps)
    {
        s.Act(*this, pack);
        EXPECT_EQ(held(), s.Held) << s.What;
        EXPECT_EQ(Used(), s.Held) << s.What;
        EXPECT_EQ(Factory()->GetItemRecordCount(), Factory()->GetUsedItemCount()) << s.What;
    }
}

TEST_F(RoleItemTest, TheItemTypePropertiesOfTheItemItHolds)
{
    // Replaces the item table with a single row, giving the getters values that differ from their
    // empty-slot answers. A getter that read the wrong column or a stale item would show up in one
    // of the two states.
    TestGameTables tables(TableTexts::Entry(
        "Item.txt", TableTexts::Table({"ItemTypeID", "Name", "EffectIDs", "PackCount", "AddSkills", "LV", "JobLimit",
                                       "BothHands", "LimitPNE"},
                                      {{"2004", "Arrow", "4", "200", "5001", "3", "2", "1", "-9"}})));
    ASSERT_TRUE(tables.Loaded());
    RoleItem* slot = Slot(2, 3);

    struct Case
    {
        const char* Name;
        int32_t (RoleItem::*Get)() const;
        int32_t Empty, Held;
    };
    const Case cases[] = {
        {"PackCount: 0 on an empty slot", &RoleItem::GetPackCount, 0, 200},
        {"LV", &RoleItem::GetLV, 0, 3},
        {"IsBothHands", &RoleItem::IsBothHands, 0, 1},
        {"LimitPNE", &RoleItem::GetLimitPNE, 0, -9},
        {"JobLimit", &RoleItem::GetJobLimit, 0, 2},
        {"EffectCount", &RoleItem::GetEffectCount, 0, 1},
        {"AddSkillCount", &RoleItem::GetAddSkillCount, 0, 1},
    };
    // The argument picks the column of the table to compare with, so the same checks serve the
    // empty, the filled and the wiped slot. The getters with a parameter do not fit the table's
    // function type and are checked separately, with zero or false expected when there is no item.
    auto expect = [&](int32_t Case::*column, const char* state) {
        for (const Case& c : cases)
            EXPECT_EQ((slot->*c.Get)(), c.*column) << c.Name << ", " << state;
        EXPECT_EQ(slot->JobCanUse(1), column == &Case::Held ? 1 : 0) << state;
        EXPECT_EQ(slot->GetAddSkill(0), column == &Case::Held ? 5001 : 0) << state;
        // An empty slot answers null here, so the pointer is tested before its ID is read.
        const IPY_ZorvEffect* effect = slot->GetEffectByIndex(0);
        EXPECT_EQ(effect ? effect->GetEffectID() : 0, column == &Case::Held ? 4 : 0) << state;
    };

    expect(&Case::Empty, "empty");
    slot->AssignItem(NewItem(2004, 150), false);
    expect(&Case::Held, "holding arrows");
    // Wipe drops the slot's pointer, so the item has to be remembered first in order to return it
    // at the end.
    SingleItem* arrows = slot->GetItem();
    slot->Wipe();
    expect(&Case::Empty, "wiped");
    EXPECT_EQ(Used(), 1) << "the wiped arrows are the caller's";
    arrows->Clear();
    EXPECT_EQ(Used(), 0) << "the arrows went back to the factory";
}

namespace
{
// The number of items in the item manager's save section.
DWORD SavedItemCount(RoleItemManager* items)
{
    // Reads the leading little-endian count. The casts to uint8_t matter where char is signed: a
    // byte of 0x80 would otherwise widen to 0xFFFFFF80 and spoil the bytes above it.
    const std::string saved = items->GetSaveData();
    EXPECT_GE(saved.size(), 4u);
    return saved.size() < 4 ? 0 : DWORD(uint8_t(saved[0])) | DWORD(uint8_t(saved[1])) << 8 |
                                      DWORD(uint8_t(saved[2])) << 16 | DWORD(uint8_t(saved[3])) << 24;
}
} // namespace

// A wiped item stays in use: the caller places it in another slot (a move
// between packs) or gives it back. Either order of wipe and placing leaves
// one owner, one record and one saved item.
TEST_F(RoleItemTest, AWipedItemIsTheCallersToPlaceAgain)
{
    struct Case
    {
        const char* What;
        bool WipeFirst;
    };
    // Both orders use the same two slots, so each round has to end with them empty; the Clear
    // calls at the bottom of the loop see to that.
    for (const Case& c : {Case{"wipe, then place", true}, Case{"place, then wipe", false}})
    {
        SCOPED_TRACE(c.What);
        RoleItem* from = Slot(2, 0);
        RoleItem* to = Slot(3, 4);
        SingleItem* sword = NewItem(2002, 3);
        const std::string guid = sword->GetGUID();
        from->AssignItem(sword, false);
        if (c.WipeFirst)
        {
            from->Wipe();
            EXPECT_EQ(Sent(), std::vector<std::string>{ItemClear(2, 0, 0)});
            EXPECT_EQ(Used(), 1) << "not given back";
            to->AssignItem(sword, true);
        }
        else
        {
            to->AssignItem(sword, true);
            from->Wipe();
            // The refresh of the target slot comes first and the clear of the source second, hence
            // index 1. The clear must name the old place (2, 0), although the item already carries
            // its new one.
            EXPECT_EQ(Sent()[1], ItemClear(2, 0, 0));
        }
        // Throws away the refresh still pending from the wipe-first order, so that both orders
        // continue with an empty list.
        Sent();
        ASSERT_EQ(to->GetItem(), sword);
        EXPECT_TRUE(from->IsEmpty());
        ASSERT_NE(sword->GetRoleItem(), nullptr) << "the record stays the item's";
        EXPECT_EQ(sword->GetGUID(), guid);
        EXPECT_EQ(sword->GetCount(), 3);
        EXPECT_EQ(sword->GetItemPlaceType(), 3);
        EXPECT_EQ(sword->GetItemPlaceIndex(), 4);
        EXPECT_EQ(SavedItemCount(Items()), 1u);

        // The factory does not hand the item out again while it is placed.
        SingleItem* next = NewItem(2001);
        EXPECT_NE(next, sword);
        from->AssignItem(next, false);
        EXPECT_EQ(to->GetItem(), sword);
        EXPECT_EQ(Used(), 2);
        EXPECT_EQ(SavedItemCount(Items()), 2u);

        // Each slot gives back its own item, once.
        from->Clear();
        to->Clear();
        Sent();
        EXPECT_EQ(Used(), 0);
        EXPECT_EQ(Factory()->GetItemRecordCount(), Factory()->GetUsedItemCount());
    }
}

// An item that is back in its factory has no record and may be handed out
// again as another item: no slot takes it.
TEST_F(RoleItemTest, AnItemGivenBackIsNotPlaced)
{
    RoleItem* from = Slot(2, 1);
    RoleItem* to = Slot(2, 2);
    SingleItem* potion = NewItem();
    from->AssignItem(potion, false);
    from->Clear();
    ASSERT_EQ(Used(), 0);
    Sent();

    LogCapture log;
    to->AssignItem(potion, true);
    EXPECT_TRUE(to->IsEmpty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(log.Lines("RoleItem::AssignItem the item was given back to its factory, not placed: "
                        "m_ItemPlaceType = 2, m_ItemPlaceIndex=2")
                  .size(),
              1u);
    EXPECT_EQ(SavedItemCount(Items()), 0u);

    // Handed out again, it is another item, and may be placed as such.
    SingleItem* again = NewItem(2002);
    ASSERT_EQ(again, potion) << "the pool hands out the item given back last";
    to->AssignItem(again, false);
    EXPECT_EQ(to->GetItem(), again);
    EXPECT_EQ(Used(), 1);
}

// A text getter answers a text that the slot keeps for its caller: other
// slots' texts leave it as it is, until the slot is asked for its next one.
TEST_F(RoleItemTest, ATextStaysUntilItsSlotIsAskedForTheNext)
{
    RoleItem* potionSlot = Slot(2, 0);
    RoleItem* swordSlot = Slot(2, 1);
    SingleItem* potion = NewItem(2001);
    potionSlot->AssignItem(potion, false);
    swordSlot->AssignItem(NewItem(2002), false);
    potion->SetCreateTime("2024-05-06 07:08:09");
    struct Getter
    {
        const char* Name;
        const char* (RoleItem::*Get)();
        std::string Expected;
    };
    // The expected texts are copied into strings before any slot getter runs, so they cannot
    // change along with a buffer that the getters return.
    const Getter getters[] = {
        {"GetName", &RoleItem::GetName, "Potion"},
        {"GetGUID", &RoleItem::GetGUID, potion->GetGUID()},
        {"GetCreateTime", &RoleItem::GetCreateTime, "2024-05-06 07:08:09"},
        {"GetB64ItemData", &RoleItem::GetB64ItemData, Base64EncodeStr(potion->GetItemData())},
    };
    // An empty GUID would match an empty buffer and prove nothing, so the test stops early in that
    // case.
    ASSERT_FALSE(getters[1].Expected.empty());
    for (const Getter& g : getters)
    {
        const char* text = (potionSlot->*g.Get)();
        ASSERT_NE(text, nullptr) << g.Name;
        // While the potion's text is held, all the getters run on the sword's slot. With one
        // buffer shared between slots, the text would now show the sword's data, for example its
        // name instead of "Potion".
        for (const Getter& other : getters)
            EXPECT_NE((swordSlot->*other.Get)(), nullptr) << other.Name;
        EXPECT_STREQ(text, g.Expected.c_str()) << g.Name;
    }
}
