// A pack as a whole: what it tells the client of its items, its usable count
// and a wiped range; its slots remade or gone, and the clear handler each slot
// calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PackFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

using RolePackTest = PackFixture;

// Items lie in slots 2, 19 and 45, but 20 of the 50 slots are usable, so the refresh lists 2 and
// 19 and passes over 45.
TEST_F(RolePackTest, ARefreshSendsTheItemsOfTheUsableSlotsOnly)
{
    RolePack* pack = Pack(0);
    ASSERT_EQ(pack->GetMaxCount(), 50);
    pack->SetCount(20);
    SingleItem* first = NewItem(2001, 3);
    SingleItem* last = NewItem(2002, 1);
    pack->GetAt(2)->AssignItem(first, false);
    pack->GetAt(19)->AssignItem(last, false);
    pack->GetAt(45)->AssignItem(NewItem(), false);
    // This item gets a value in each optional field and the other keeps its defaults, so the two
    // blocks below show both forms.
    last->SetIsLocked(1);
    last->SetGearScore(12);
    last->SetRemainHour(5);
    last->SetIsSuite(1);
    last->SetIsBind(1);
    // Becomes the text {'2':['5']}, 11 bytes, sent behind its 32-bit length. The other item has no
    // such text and sends the length 0 alone.
    first->SetUserAttr(2, 5);
    pack->Sync_Refresh();
    // The head ends with the pack index and a 16-bit item count. Each item's block then opens with
    // its slot number in one byte.
    const std::string expected = Bytes()
                                     .u8(7)
                                     .u8(37)
                                     .u8(0)
                                     .u16(2)
                                     .u8(2)
                                     .u32(2001)
                                     .u8(0)
                                     .u16(3)
                                     .u8(0)
                                     .u32(0)
                                     .u32(0)
                                     .u8(0)
                                     .u32(11)
                                     .raw("{'2':['5']}")
                                     .text(first->GetGUID(), 40)
                                     .u8(19)
                                     .u32(2002)
                                     .u8(1)
                                     .u16(1)
                                     .u8(1)
                                     .u32(12)
                                     .u32(5)
                                     .u8(1)
                                     .u32(0)
                                     .text(last->GetGUID(), 40)
                                     .b;
    // Sent() empties the record as it reads in this fixture, so the check for pack 3 sees just the
    // packet sent after this one.
    EXPECT_EQ(Sent(), std::vector<std::string>{expected});

    Pack(3)->Sync_Refresh();
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(37).u8(3).u16(0).b}) << "an empty pack";
}

TEST_F(RolePackTest, UsableCountAndWipedRangesAreTold)
{
    // Pack 5 has 100 slots, so 160 is cut to 100. The 30 set next is taken as it is and makes 0 to
    // 29 the usable slots for the wipes below.
    RolePack* pack = Pack(5);
    pack->SetCount(160);
    EXPECT_EQ(pack->GetCount(), 100) << "at most the slots";
    pack->SetCount(30);
    pack->Sync_PackCanUseCount();
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(36).u8(5).u16(30).b});

    pack->GetAt(4)->AssignItem(NewItem(), false);
    LogCapture log;
    // The range runs backwards: a warning is logged and no slot is touched, but the client still
    // gets the range as given.
    pack->WipePack(5, 3);
    EXPECT_EQ(log.Texts(lsWarning),
              std::vector<std::string>{"Valid ItemIndex: ItemCount = 30, nItemBeginIndex = 5, nItemEndIndex = 3"});
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(17).u8(5).u16(5).u16(3).b});
    EXPECT_FALSE(pack->GetAt(4)->IsEmpty()) << "a reversed range clears nothing";

    // Taken before the wipe, which empties the slot without giving the item back; the pointer is
    // then the way to release it.
    SingleItem* wiped = pack->GetAt(4)->GetItem();
    // Both ends belong to the range, so 3 to 4 reaches the item in slot 4.
    pack->WipePack(3, 4);
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(17).u8(5).u16(3).u16(4).b});
    EXPECT_TRUE(pack->GetAt(4)->IsEmpty());
    EXPECT_EQ(Used(), 1) << "the wiped item is the caller's";
    ASSERT_NE(wiped->GetRoleItem(), nullptr);
    // Clearing the item itself gives it back, which brings the used count from 1 to 0.
    wiped->Clear();
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(log.Texts(lsWarning).size(), 1u) << "a range within the usable slots is not logged";
}

// With no player to send to, both calls must get by without one and leave one error line each.
TEST(RolePack, WithoutAnOwnerNothingIsSentAndTheLineSaysWhy)
{
    WorldFixture world;
    RolePack pack(nullptr, 2);
    pack.InitItems(3);
    LogCapture log;
    pack.Sync_PackCanUseCount();
    pack.WipePack(0, 1);
    ASSERT_EQ(log.Texts(lsError).size(), 2u);
    for (const std::string& line : log.Texts(lsError))
        EXPECT_NE(line.find("m_Owner = NULL, "), std::string::npos) << line;
}

// A pack remade or gone gives back the items of its slots, but not an item
// that a slot of another pack has taken since; the pack then lists only its
// new slots.
TEST_F(RolePackTest, ARemadeOrDestroyedPackGivesItsItemsBack)
{
    struct Case
    {
        const char* What;
        // Takes the pointer by reference, so a row can destroy the pack as well as remake it.
        void (*End)(std::unique_ptr<RolePack>&);
        int32_t Slots;
    };
    const Case cases[] = {
        {"remade with more slots", [](std::unique_ptr<RolePack>& p) { p->InitItems(8); }, 8},
        {"remade with fewer slots", [](std::unique_ptr<RolePack>& p) { p->InitItems(2); }, 2},
        {"remade without slots", [](std::unique_ptr<RolePack>& p) { p->InitItems(0); }, 0},
        {"remade with a negative count", [](std::unique_ptr<RolePack>& p) { p->InitItems(-1); }, 0},
        {"destroyed", [](std::unique_ptr<RolePack>& p) { p.reset(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // A pack of the test's own beside those of the fixture, so a row may destroy it.
        auto pack = std::make_unique<RolePack>(m_Player, 3);
        pack->InitItems(5);
        for (int32_t i : {0, 2, 4})
            pack->GetAt(i)->AssignItem(NewItem(), false);
        SingleItem* moved = pack->GetAt(2)->GetItem();
        // The item is not taken out of slot 2 first, so two slots point to it for now. The slot
        // that took it last counts as its holder.
        Slot(2, 7)->AssignItem(moved, false);
        ASSERT_EQ(Used(), 3);

        c.End(pack);
        // Slots 0 and 4 give their items back, 3 - 2 = 1. Slot 2 has to notice that its item has
        // moved on, or the other pack would be left with a released one.
        EXPECT_EQ(Used(), 1) << "only the item another pack took stays";
        EXPECT_EQ(Slot(2, 7)->GetItem(), moved);
        EXPECT_EQ(Factory()->GetItemRecordCount(), Factory()->GetUsedItemCount());
        if (pack)
        {
            EXPECT_EQ(pack->GetMaxCount(), c.Slots);
            // InitItems makes slots but leaves none of them usable; SetCount is a separate step.
            EXPECT_EQ(pack->GetCount(), 0);
            EXPECT_EQ(pack->GetAt(-1), nullptr);
            // The slot count is the first index past the end. For a pack without slots that is 0.
            EXPECT_EQ(pack->GetAt(c.Slots), nullptr);
            for (int32_t i = 0; i < c.Slots; ++i)
            {
                ASSERT_NE(pack->GetAt(i), nullptr) << i;
                EXPECT_TRUE(pack->GetAt(i)->IsEmpty()) << i;
                EXPECT_EQ(pack->GetAt(i)->GetPlaceIndex(), i);
                EXPECT_EQ(pack->GetAt(i)->GetOwner(), m_Player);
            }
        }
        // Readies the next row: the moved item goes back, and the call to Sent() drops the
        // recorded packets.
        Slot(2, 7)->Clear();
        Sent();
        EXPECT_EQ(Used(), 0);
    }
}

namespace
{
// A clear handler that notes the slots it is called with.
bool NoteSlot(void* seen, RoleItem* slot)
{
    // The untyped pointer comes from the handler and must be a vector of this type, since the cast
    // cannot check it.
    static_cast<std::vector<RoleItem*>*>(seen)->push_back(slot);
    return true;
}
} // namespace

// A slot calls the handler that its pack had when the slot was made: a
// handler set later serves only the slots made after it.
TEST(RolePack, SlotsKeepTheClearHandlerTheyWereMadeWith)
{
    // Both lists are declared before the pack and so outlive it: a slot that still calls its
    // handler while the pack is destroyed finds them.
    std::vector<RoleItem*> first;
    std::vector<RoleItem*> later;
    RolePack pack(nullptr, 2);
    pack.SetClearHandler(RoleItemClearHandler{&NoteSlot, &first});
    pack.InitItems(3);
    pack.SetClearHandler(RoleItemClearHandler{&NoteSlot, &later});
    pack.GetAt(2)->Clear();
    EXPECT_EQ(first, std::vector<RoleItem*>{pack.GetAt(2)});
    EXPECT_TRUE(later.empty()) << "the slots were made before the handler was set";

    pack.InitItems(3);
    pack.GetAt(0)->Clear();
    EXPECT_EQ(later, std::vector<RoleItem*>{pack.GetAt(0)}) << "remade slots call the handler set since";
    // Still one entry: neither remaking the slots nor clearing a new one called the earlier
    // handler.
    EXPECT_EQ(first.size(), 1u);

    pack.SetClearHandler(RoleItemClearHandler{});
    pack.InitItems(1);
    pack.GetAt(0)->Clear();
    // One call for each handler so far, 1 + 1 = 2, and the last clear adds none.
    EXPECT_EQ(first.size() + later.size(), 2u) << "slots made without a handler call none";
}
