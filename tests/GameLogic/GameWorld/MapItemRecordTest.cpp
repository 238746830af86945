// The records that announce items on the ground to a player's client, against
// their bytes written out field by field.
#include <gtest/gtest.h>

#include <string>

#include "RecordImage.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Items/tagDropItemDisappear.h"
#include "GameLogic/GameWorld/Items/tagItemDrop.h"
#include "tests/foundation/FakeClock.h"

// The record has 32 fixed bytes, the last two being the length of the user data, which starts at
// offset 32. Five bytes of user data make 37, the zero byte inside them counted like the others.
TEST(tagItemDrop, WritesItsFieldsAndTheUserDataBehindItsLength)
{
    tagItemDrop record;
    record.DropFlag = 1;
    record.MapItemID = 0x1234;
    record.ItemTypeID = 2002;
    record.PosX = 300;
    record.PosY = 7;
    record.OwnerType = 2;
    record.OwnerID = 0x01020304;
    record.RemainTick = 6000;
    record.ByObjID = 99;
    record.DropTick = 0xFFFFF000u;
    record.UserData = std::string("ab\0de", 5);
    const std::string expected = RecordImage(37)
                                     .u8(0, 0x07)
                                     .u8(1, 0x01)
                                     .u8(2, 1)
                                     .u16(3, 0x1234)
                                     .u32(5, 2002)
                                     .u16(9, 300)
                                     .u16(11, 7)
                                     .u8(13, 2)
                                     .u32(14, 0x01020304)
                                     .u32(18, 6000)
                                     .u32(22, 99)
                                     .u32(26, 0xFFFFF000u)
                                     .u16(30, 5)
                                     .raw(32, std::string("ab\0de", 5))
                                     .str();
    EXPECT_EQ(record.GetLength(), 37);
    std::string out = "head";
    record.Write(out);
    EXPECT_EQ(out, "head" + expected) << "appended to what is there";

    // A record with nothing set still writes its 32 fixed bytes, with a length word of 0 and
    // nothing behind it.
    tagItemDrop bare;
    std::string plain;
    bare.Write(plain);
    EXPECT_EQ(plain, RecordImage(32).u8(0, 0x07).u8(1, 0x01).str());
}

// The length is a 16-bit word, so 70000 bytes are cut to 65535. Word and data must be cut alike,
// or a reader would take the surplus bytes for the next record.
TEST(tagItemDrop, CarriesAtMostTheUserDataItsLengthWordCounts)
{
    tagItemDrop record;
    record.UserData = std::string(70000, 'u');
    std::string out;
    record.Write(out);
    ASSERT_EQ(out.size(), 32u + 65535u);
    EXPECT_EQ(out.substr(30, 2), "\xFF\xFF");
}

// The count word stands at offset 2 and the IDs follow from offset 4 with 2 bytes each, so three
// IDs make 4 + 3 * 2 = 10 bytes.
TEST(tagDropItemDisappear, WritesTheCountThenEveryID)
{
    tagDropItemDisappear record;
    record.MapItemIDs = {1, 2, 0xBEEF};
    std::string out;
    record.Write(out);
    EXPECT_EQ(out, RecordImage(10).u8(0, 0x07).u8(1, 0x02).u16(2, 3).u16(4, 1).u16(6, 2).u16(8, 0xBEEF).str());
    EXPECT_EQ(record.GetLength(), 10);

    tagDropItemDisappear none;
    std::string empty;
    none.Write(empty);
    EXPECT_EQ(empty, RecordImage(4).u8(0, 0x07).u8(1, 0x02).str());

    tagDropItemDisappear many;
    // Of the 70000 IDs the first 65535 are written, which makes 4 + 131070 bytes. The ID 0x0102
    // shows the byte order, as it must come out with 02 first.
    many.MapItemIDs.assign(70000, 0x0102);
    std::string big;
    many.Write(big);
    ASSERT_EQ(big.size(), 4u + 2u * 65535u) << "the count word bounds the record";
    EXPECT_EQ(big.substr(0, 6), "\x07\x02\xFF\xFF\x02\x01");
}

namespace
{
// Adds nothing to SightWorld but a suite name of its own for the test below.
class MapItemRecord : public SightWorld
{
};
} // namespace

TEST_F(MapItemRecord, AMapItemAnnouncesItselfWithWhatItCarries)
{
    FakeClock clock;
    // The drop takes its tick from the clock, so the time has to be set before AddDropItem.
    clock.SetTick(1000);
    SingleItem* sword = m_Manager->GetItemFactory()->CreateItem(2002);
    MapItem* item = m_World->GetMapItemManager()->AddDropItem(12, 8, sword, 5, "\x01\x02\x03\x04\x05");
    ASSERT_NE(item, nullptr);
    item->SetOwnerType(1);
    item->SetOwnerID(4242);
    // The record carries the ID 77 but has no field for the type gotNPC.
    item->SetByObj(gotNPC, 77);
    std::string out;
    // The time is passed in and not read from the clock, which still stands at 1000. The remaining
    // protection is 1000 + 10000 - 5000 = 6000.
    item->GetDropRecord(5000).Write(out);
    EXPECT_EQ(out, RecordImage(37)
                       .u8(0, 0x07)
                       .u8(1, 0x01)
                       .u8(2, 0)        // not during its own drop
                       .u16(3, 1)       // the first map item of the copy
                       .u32(5, 2002)    // Sword
                       .u16(9, 12)
                       .u16(11, 8)
                       .u8(13, 1)
                       .u32(14, 4242)
                       .u32(18, 6000)   // 10 s of protection from 1000, at 5000
                       .u32(22, 77)
                       .u32(26, 1000)
                       .u16(30, 5)
                       .raw(32, "\x01\x02\x03\x04\x05")
                       .str());
}
