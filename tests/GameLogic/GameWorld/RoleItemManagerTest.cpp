// A player's packs made from the map's pack configuration.
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "ItemUserDataScripts.h"
#include "PackFixture.h"
#include "WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/TempDir.h"
#include "tests/common/LogCapture.h"

namespace
{
// Writes the ini text to the temporary directory and has the world's manager read it. It must run
// before RoleItemManager::Init, because Init takes the number of pack types and their slot counts
// from the configuration loaded here.
void UseConfig(WorldFixture& world, TempDir& dir, const char* ini)
{
    world.Manager()->InitPackConfig(dir.Write("MapServerConfig.ini", ini));
}
} // namespace

// The ini announces three types but gives slot counts for only two. Types 0 and 1 get 10 and 20
// slots, and type 2, which has no PackCnt02 line, still becomes a pack, with 0 slots. A type
// therefore never shifts down because an entry is absent.
TEST(RoleItemManager, MakesOnePackPerTypeWithItsSlots)
{
    WorldFixture world;
    TempDir dir;
    UseConfig(world, dir, "[RolePackConfig]\nPackTypeCnt=3\nPackCnt00=10\nPackCnt01=20\n");
    RoleItemManager items;
    items.Init();
    ASSERT_EQ(items.GetPackCount(), 3);
    const int32_t slots[] = {10, 20, 0};
    for (int32_t type = 0; type < 3; ++type)
    {
        RolePack* pack = items.GetPack(type);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->GetPackType(), type);
        EXPECT_EQ(pack->GetMaxCount(), slots[type]);
        EXPECT_EQ(pack->GetCount(), 0) << "the scripts set the usable counts";
    }
    // Type 1 has 20 slots, so index 19 is the last one and index 20 answers null. The slot already
    // knows its own place while it is still empty.
    RoleItem* slot = items.GetPack(1)->GetAt(19);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetPlaceType(), 1);
    EXPECT_EQ(slot->GetPlaceIndex(), 19);
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_EQ(items.GetPack(1)->GetAt(20), nullptr);
    // Types run from 0 to 2 here. One past the end and a negative type both answer null, so a
    // caller can look up an unchecked type and test the result.
    EXPECT_EQ(items.GetPack(3), nullptr);
    EXPECT_EQ(items.GetPack(-1), nullptr);
}

TEST(RoleItemManager, NoPackTypesMeansNoPacks)
{
    WorldFixture world;
    TempDir dir;
    UseConfig(world, dir, "[RolePackConfig]\nPackTypeCnt=0\n");
    RoleItemManager items;
    // The capture starts after the configuration is read, so the single error expected below comes
    // from Init alone.
    LogCapture log;
    items.Init();
    EXPECT_EQ(items.GetPackCount(), 0);
    EXPECT_EQ(log.Texts(lsError),
              std::vector<std::string>{"0x0\t0\tRoleItemManager::Init, PackTypeCnt ==0 ,Please Check the Cofig for PackCount"});
}

// InitPackType appends instead of replacing. The first call makes types 0 to 2 and the second
// continues with 3 and 4. GetPack finds a pack by position, so numbering that restarted at 0 would
// make position and type disagree.
TEST(RoleItemManager, PackTypesAddedTwiceGoOnFromThePacksThere)
{
    RoleItemManager items;
    items.InitPackType(3);
    items.InitPackType(2);
    ASSERT_EQ(items.GetPackCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(items.GetPack(i)->GetPackType(), i) << "a pack's position stays its type";
}

// SetCount limits from above only: 60 on 50 slots becomes 50, while -3 passes through. Calling
// InitItems again replaces the 50 slots with 5 and puts the usable count back to 0, so a caller
// has to set it again after remaking the slots.
TEST(RolePack, UsableCountStaysWithinTheSlots)
{
    RolePack pack(nullptr, 2);
    pack.InitItems(50);
    pack.SetCount(60);
    EXPECT_EQ(pack.GetCount(), 50);
    pack.SetCount(20);
    EXPECT_EQ(pack.GetCount(), 20);
    pack.SetCount(-3);
    EXPECT_EQ(pack.GetCount(), -3) << "a negative count is stored as it is";
    pack.InitItems(5);
    EXPECT_EQ(pack.GetMaxCount(), 5);
    EXPECT_EQ(pack.GetCount(), 0);
}

namespace
{
// One saved item record, written out field by field.
std::string ItemRecord(const std::string& guid, uint32_t playerID, uint32_t type, uint16_t count, uint8_t placeType,
                       uint16_t placeIndex, const std::string& userData)
{
    // The fields around the user data take 96 bytes: 95 before it, counting its 4-byte length, and
    // one byte after it. A record with "{}" is thus 98 bytes long. The GUID fills the first 40
    // bytes, which puts the player ID at offset 40; tests below patch that byte.
    return Bytes()
        .text(guid, 40)
        .u32(playerID)
        .u32(type)
        .u16(count)
        .u8(0)
        .u8(placeType)
        .u16(placeIndex)
        .u8(1)
        .u32(500)
        .u16(12)
        .text("2024-05-06 07:08:09", 30)
        .u32(uint32_t(userData.size()))
        .raw(userData)
        .u8(0)
        .b;
}

// The records follow a 4-byte count with no separators or lengths of their own, so a reader finds
// the next record only by adding up the fixed fields and the user data length of the current one.
std::string Section(const std::vector<std::string>& records)
{
    Bytes b;
    b.u32(uint32_t(records.size()));
    for (const std::string& r : records)
        b.raw(r);
    return b.b;
}
} // namespace

using RoleItemManagerSave = PackFixture;

// The items are placed in the order pack 0, pack 2, pack 1, so the expected order cannot come from
// the order of assignment. It has to come from walking the packs and their slots.
TEST_F(RoleItemManagerSave, TheSectionHoldsEverySavedPackWholeInPackAndSlotOrder)
{
    EXPECT_EQ(Items()->GetSaveData(), Bytes().u32(0).b) << "a player without items";
    ItemUserDataScripts scripts;
    SingleItem* deleted = NewItem();
    Slot(0, 0)->AssignItem(deleted, false);
    SingleItem* late = NewItem(2002, 2);
    // Only 20 slots of pack 2 are usable, yet the item goes to slot 45. Saving has to walk all the
    // slots, or an item left beyond a lowered usable count would vanish at the next save.
    Pack(2)->SetCount(20);
    Slot(2, 45)->AssignItem(late, false);
    SingleItem* early = NewItem(2001, 7);
    Slot(1, 3)->AssignItem(early, false);
    // An empty list of type 123: a 10-byte text that the rebuild writes again.
    early->SetUserData("{'123':[]}", 10);
    const std::string section = Items()->GetSaveData();
    // The sum is the 4-byte count, then 96 + 10 for the item with the list and 96 + 2 for the
    // other, 208 bytes in all. The item in pack 0 adds nothing, neither to the size nor to the
    // count.
    EXPECT_EQ(section.size(), 4u + 106u + 98u) << "a 10-byte text, and {} for the item without attributes";
    Bytes expected;
    expected.u32(2);
    for (SingleItem* item : {early, late})
    {
        const std::string userData = item == early ? "{'123':[]}" : "{}";
        expected.text(item->GetGUID(), 40)
            .u32(PlayerID)
            .u32(item->GetItemTypeID())
            .u16(item->GetCount())
            .u8(0)
            .u8(item == early ? 1 : 2)
            .u16(item == early ? 3 : 45)
            .u8(0)
            .u32(0)
            .u16(0)
            .text(item->GetCreateTime(), 30)
            .u32(uint32_t(userData.size()))
            .raw(userData)
            .u8(0);
    }
    EXPECT_EQ(section, expected.b) << "pack 0 is never saved; slot 45 is, whatever the usable count";
    // The same section must appear inside the player's own pack data, starting at byte 846. A
    // change to the fields ahead of it moves this offset.
    EXPECT_EQ(m_Player->GetPackData().substr(846, section.size()), section) << "the player's save body";
}

// Five records cover the ways a login can go: two are placed, one has a type that is not in the
// item table, one names pack 40, which does not exist, and one names slot 500 of a pack with 100
// slots. A bad record does not stop the ones after it: kept2 follows two of them and is still
// placed.
TEST_F(RoleItemManagerSave, ALoginSectionComesBackByteForByte)
{
    ItemUserDataScripts scripts;
    const std::string kept1 = ItemRecord("GUID-A", 5, 2001, 70, 2, 0, "{'2':['5']}");
    const std::string kept2 = ItemRecord("GUID-B", 5, 2002, 1, 5, 99, "{}");
    const std::string unknown = ItemRecord("GUID-C", 5, 9999, 1, 2, 1, "{}");
    const std::string noPack = ItemRecord("GUID-D", 5, 2001, 1, 40, 1, "{}");
    const std::string noSlot = ItemRecord("GUID-E", 5, 2001, 1, 2, 500, "{}");
    // Two extra bytes stand for whatever follows the section in a login buffer. The position must
    // stop right before them, since the next reader goes on from there.
    const std::string tail = "\x01\x02";
    const std::string login = Section({kept1, unknown, noPack, kept2, noSlot}) + tail;
    LogCapture log;
    int pos = 0;
    ASSERT_TRUE(Items()->LoadSaveData(reinterpret_cast<const BYTE*>(login.data()), int(login.size()), pos, PlayerID));
    EXPECT_EQ(pos, int(login.size() - tail.size()));
    EXPECT_TRUE(Sent().empty()) << "the login tells the client nothing";
    EXPECT_EQ(Used(), 2);
    // Pack 2 has a usable count of 0 at this point, as the last log line shows, and the item still
    // lands in slot 0. Loading checks the place against the existing slots, not the usable ones.
    ASSERT_NE(Slot(2, 0)->GetItem(), nullptr);
    EXPECT_EQ(Slot(2, 0)->GetItem()->GetUserAttr(2), 5);
    EXPECT_EQ(Slot(5, 99)->GetCount(), 1);
    // The count of the login comes first: an object warning, written at the
    // error level.
    const std::vector<std::string> errors = log.Texts(lsError);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("\t77\t玩家"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("登录, 物品总数目 : 5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("role 77 item 9999 Not Exist!"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2].find("77 Player::ReadInitData , 人物物品出错! : "), 0u) << errors[2];
    EXPECT_EQ(errors[3].find("77 Player::ReadInitData roleItem, 人物物品出错! curItem.ItemPlaceIndex = 500 ,RolePackType = 2 "
                             "rolePack->GetCount() = 0, rolePack->GetMaxCount() = 100,: "),
              0u)
        << errors[3];

    // Saved again: the records as they came, marked as this player's; the
    // one of an unknown item type is held and goes back untouched.
    auto asPlayer = [](std::string record) {
        // Offset 40 is the lowest byte of the little-endian player ID. The record was built with
        // ID 5, whose other three bytes are zero, so replacing this one byte is enough for a
        // player ID that fits in a byte.
        record[40] = char(PlayerID);
        return record;
    };
    // Placed items come first and held records after them, although the unknown one arrived
    // second. It also keeps player ID 5, because held bytes are not rewritten. The records without
    // a pack or a slot are not in the new section.
    EXPECT_EQ(Items()->GetSaveData(), Section({asPlayer(kept1), asPlayer(kept2), unknown}));
}

// Two records of one place: the later one stands there, and the earlier
// item goes back to the factory rather than staying in use with no slot.
TEST_F(RoleItemManagerSave, TheLaterRecordOfAPlaceTakesIt)
{
    // Both records name pack 2, slot 3, and differ in GUID and type, so the checks below can tell
    // which of them won.
    const std::string first = ItemRecord("GUID-1", 5, 2001, 1, 2, 3, "{}");
    const std::string second = ItemRecord("GUID-2", 5, 2002, 1, 2, 3, "{}");
    const std::string login = Section({first, second});
    int pos = 0;
    ASSERT_TRUE(Items()->LoadSaveData(reinterpret_cast<const BYTE*>(login.data()), int(login.size()), pos, PlayerID));
    ASSERT_NE(Slot(2, 3)->GetItem(), nullptr);
    EXPECT_EQ(Slot(2, 3)->GetItem()->GetGUID(), "GUID-2");
    EXPECT_EQ(Used(), 1);
    std::string saved = second;
    saved[40] = char(PlayerID);
    EXPECT_EQ(Items()->GetSaveData(), Section({saved}));
}

// An item whose type the item table lacks at login (a reload gone wrong)
// takes no part in the game, but no save loses it: its record goes back as
// it came, user data and all, until the player object is cleared.
TEST_F(RoleItemManagerSave, AnItemOfAnUnknownTypeIsHeldForTheSave)
{
    ItemUserDataScripts scripts;
    const std::string unknown1 = ItemRecord("GUID-X", 5, 9999, 3, 2, 4, "{'2':['5'],'7':['1','2']}");
    // This record has an unknown type and also names pack 40, and its user data is empty. It is
    // held all the same, so the type decides before the place is looked at. It must come back with
    // length 0, not with the "{}" that a rebuilt item would get.
    const std::string unknown2 = ItemRecord("GUID-Y", 5, 9998, 1, 40, 1, "");
    const std::string known = ItemRecord("GUID-K", 5, 2001, 1, 2, 0, "{}");
    const std::string login = Section({unknown1, known, unknown2});
    LogCapture log;
    int pos = 0;
    ASSERT_TRUE(Items()->LoadSaveData(reinterpret_cast<const BYTE*>(login.data()), int(login.size()), pos, PlayerID));
    EXPECT_EQ(Used(), 1) << "only the known item is made";
    EXPECT_EQ(Slot(2, 4)->GetItem(), nullptr) << "the held item is in no slot";
    EXPECT_EQ(log.Count("Not Exist!", lsError), 2);

    std::string knownAsPlayer = known;
    knownAsPlayer[40] = char(PlayerID);
    const std::string saved = Section({knownAsPlayer, unknown1, unknown2});
    EXPECT_EQ(Items()->GetSaveData(), saved);
    EXPECT_EQ(Items()->GetSaveData(), saved) << "every save holds them";
    EXPECT_NE(m_Player->GetPackData().find(unknown1), std::string::npos) << "the player's save body";

    // The player object is cleared for another player: nothing held stays.
    Items()->ClearAll();
    EXPECT_EQ(Items()->GetSaveData(), Bytes().u32(0).b);
    // A second login holds only its own.
    const std::string again = Section({unknown2});
    // The position is both input and output. Left at the end of the first login, it would make
    // this read start in the wrong place.
    pos = 0;
    ASSERT_TRUE(Items()->LoadSaveData(reinterpret_cast<const BYTE*>(again.data()), int(again.size()), pos, PlayerID));
    EXPECT_EQ(Items()->GetSaveData(), again);
}

// A refusal is all or nothing: the position stays at 0, no item is in use and one error is logged.
// The first case shows why the whole section matters, since its two records are good in themselves
// and still must not remain when the count says 3.
TEST_F(RoleItemManagerSave, ASectionRunningPastTheBufferIsRefusedWhole)
{
    const std::string record = ItemRecord("GUID-A", 5, 2001, 1, 2, 0, "{}");
    struct Case
    {
        const char* What;
        std::string Bytes;
    } const cases[] = {
        {"a count beyond the records", Bytes().u32(3).raw(record).raw(record).b},
        {"user data running past the end", Section({record}).substr(0, 4 + 96)},
        {"no count at all", std::string("\x01\x00", 2)},
        {"a count that no buffer could hold", Bytes().u32(0xFFFFFFFF).raw(record).b},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        int pos = 0;
        EXPECT_FALSE(Items()->LoadSaveData(reinterpret_cast<const BYTE*>(c.Bytes.data()), int(c.Bytes.size()), pos,
                                           PlayerID))
            << c.What;
        EXPECT_EQ(pos, 0) << c.What;
        EXPECT_EQ(Used(), 0) << c.What << ": nothing placed";
        ASSERT_EQ(log.Texts(lsError).size(), 1u) << c.What;
        EXPECT_EQ(log.Texts(lsError)[0].find("Error in tagRoleItem : "), 0u) << c.What;
    }
}

TEST_F(RoleItemManagerSave, DeletingAndClearingGiveTheItemsBack)
{
    // A null slot and an empty slot are both refused with false, and the client hears nothing
    // about either.
    EXPECT_FALSE(Items()->DeleteItem(nullptr));
    EXPECT_FALSE(Items()->DeleteItem(Slot(2, 0)));
    EXPECT_TRUE(Sent().empty());

    Slot(2, 0)->AssignItem(NewItem(), false);
    EXPECT_TRUE(Items()->DeleteItem(Slot(2, 0)));
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(9).u8(2).u8(0).u8(0).b});
    EXPECT_EQ(Used(), 0);

    // The usable count is raised first so that the drop to 0 after ClearAll can be seen. Slot 19
    // is the last of the 20 in pack 6, which shows that clearing reaches the end of a pack even
    // where no slot is usable.
    Pack(1)->SetCount(5);
    Slot(1, 0)->AssignItem(NewItem(), false);
    Slot(6, 19)->AssignItem(NewItem(), false);
    Items()->ClearAll();
    EXPECT_TRUE(Sent().empty()) << "clearing tells nothing";
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(Pack(1)->GetCount(), 0);
    EXPECT_EQ(Pack(6)->GetMaxCount(), 20) << "the slots stay";

    Slot(3, 0)->AssignItem(NewItem(), false);
    m_Player->Clear();
    EXPECT_EQ(Used(), 0) << "a cleared player's items go back to the factory";
}
