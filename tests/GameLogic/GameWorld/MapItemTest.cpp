// Items lying on the ground of a copy: the map items, their manager's pool and
// IDs, what players see of them and the items they hold (the sample item table
// has 2001 Potion and 2002 Sword).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/Objects/CGameMapObj.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItem.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Items/SingleItem.h"
#include "tests/foundation/FakeClock.h"

namespace
{
using Events = std::vector<SightRecorder::Event>;

// A SightWorld with shortcuts for laying items on the ground and for reading back what the map and
// the recorder hold. The tests count on an empty ground at the start: the first drop in a test
// gets the ID 1.
class MapItemTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        // The org procedure over zones: the map's default.
        Procedure(false, false);
    }

    ItemFactory* Factory() { return m_Manager->GetItemFactory(); }
    // The manager is asked for through m_World at every call, so this cannot be used once a test
    // has set m_World to null.
    MapItemManager* Items() { return m_World->GetMapItemManager(); }

    // A new item of that type dropped at (x, y).
    MapItem* Drop(int x, int y, int itemTypeID = 2001, const std::string& userData = "")
    {
        SingleItem* item = Factory()->CreateItem(itemTypeID);
        EXPECT_NE(item, nullptr);
        // The length comes from the string's size, so user data with zero bytes inside arrives
        // whole. A refused drop gives null, which callers have to check themselves.
        return Items()->AddDropItem(x, y, item, int(userData.size()), userData.data());
    }

    // The objects that the cell at (x, y) lists.
    int CellCount(int x, int y) { return m_World->GetMap()->GetPosObj(x, y)->GetObjCount(); }

    // The recorded events of one kind, in order.
    Events Kind(const std::string& kind) const
    {
        // Events of other kinds may lie in between and are left out, so a test can compare who was
        // told in which order without listing everything else.
        Events found;
        for (const auto& e : m_Recorder.Events)
            if (e.Kind == kind)
                found.push_back(e);
        return found;
    }

    // Time stands still unless a test sets the tick, which makes drop ticks and remaining
    // protection exact numbers.
    FakeClock m_Clock;
};

// Also notes the drop flag of every map item that comes into a player's sight.
class DropFlagRecorder : public SightRecorder
{
public:
    // The flag has to be read inside this call, as it is set just while a drop refreshes its
    // viewers and is 0 again when the drop returns. The base call keeps the ordinary event
    // recording going.
    void SendSeeOther(GameObj& viewer, GameObj& target) override
    {
        SightRecorder::SendSeeOther(viewer, target);
        if (target.GetGameObjType() == gotItem)
            Flags.push_back(static_cast<MapItem&>(target).GetDropFlag());
    }
    // One entry per appearance of a map item, in the order of the calls.
    std::vector<int> Flags;
};
} // namespace

// A map item's ID is its place in the pool plus one and stays with it through reuse: index 0 has
// ID 1, index 199 has ID 200. Pool indexes cover free map items as well, while GetMapItemByIndex
// counts those lying on the map.
TEST_F(MapItemTest, DropsTakeMapItemsFromThePoolAndTheirIDsFromTheirPlaceInIt)
{
    MapItem* first = Drop(5, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Items()->GetItemPoolCount(), 200) << "the first drop makes 200 map items";
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(first->GetID(), 1);
    EXPECT_EQ(Items()->GetPoolItemByIndex(0), first);
    EXPECT_EQ(Items()->GetPoolItemByIndex(199)->GetIndex(), 199);
    EXPECT_EQ(Items()->GetPoolItemByIndex(200), nullptr);
    EXPECT_EQ(Items()->GetPoolItemByIndex(-1), nullptr);

    MapItem* second = Drop(6, 6);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), 2);
    EXPECT_EQ(Items()->GetItemByID(1), first);
    EXPECT_EQ(Items()->GetItemByID(2), second);
    EXPECT_EQ(Items()->GetMapItemCount(), 2);
    EXPECT_EQ(Items()->GetMapItemByIndex(0), first);
    EXPECT_EQ(Items()->GetMapItemByIndex(1), second);
    EXPECT_EQ(Items()->GetMapItemByIndex(2), nullptr);

    // The list of items on the map closes up after a deletion, so the second drop moves from index
    // 1 to 0 there, though its ID stays 2.
    Items()->DeleteDropItem(1);
    EXPECT_EQ(Items()->GetItemByID(1), nullptr);
    EXPECT_EQ(Items()->GetMapItemCount(), 1);
    EXPECT_EQ(Items()->GetMapItemByIndex(0), second);
    MapItem* third = Drop(7, 7);
    EXPECT_EQ(third, first) << "the map item freed last is handed out first";
    EXPECT_EQ(third->GetID(), 1);
    EXPECT_EQ(Items()->GetItemPoolCount(), 200);
}

// One drop sets the item, position, tick, user data, cell and zone together. A drop that left one
// of them out would show here, since all are read back from the same map item.
TEST_F(MapItemTest, ADropPutsTheItemOnTheMapVisible)
{
    m_Clock.SetTick(5000);
    SingleItem* potion = Factory()->CreateItem(2001);
    MapItem* item = Items()->AddDropItem(12, 8, potion, 3, "abc");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetGameObjType(), gotItem);
    EXPECT_EQ(item->GetSightType(), 1);
    EXPECT_FALSE(item->IsMoving());
    EXPECT_FALSE(item->IsEmpty());
    EXPECT_TRUE(item->GetVisible());
    EXPECT_EQ(item->GetPosX(), 12);
    EXPECT_EQ(item->GetPosY(), 8);
    EXPECT_EQ(item->GetItem(), potion);
    EXPECT_EQ(item->GetName(), "Potion");
    EXPECT_EQ(item->GetDropTick(), 5000u);
    // The drop flag has already gone back to 0 by the time AddDropItem returns.
    EXPECT_EQ(item->GetDropFlag(), 0);
    EXPECT_EQ(item->GetUserData(), "abc");
    EXPECT_EQ(item->GetGameWorld(), m_World);
    CGameMapObj* cell = m_World->GetMap()->GetPosObj(12, 8);
    ASSERT_EQ(cell->GetObjCount(), 1);
    EXPECT_EQ(cell->GetObjByIndex(0), item);
    // Zones are four cells wide, so cell (12, 8) lies in zone (12 / 4, 8 / 4) = (3, 2).
    EXPECT_EQ(item->GetCurZone(), m_World->GetMap()->GetZone(3, 2));

    item->SetOwnerID(77);
    item->SetOwnerType(2);
    item->SetByObj(gotNPC, 9);
    EXPECT_EQ(item->GetOwnerID(), 77);
    EXPECT_EQ(item->GetOwnerType(), 2);
    EXPECT_EQ(item->GetByObjType(), gotNPC);
    EXPECT_EQ(item->GetByObjID(), 9);
}

// Seeing runs both ways: the player's sight lists the map item, and the map item counts the player
// as a viewer. Deleting the drop has to undo both sides, tell the players and give the item back.
TEST_F(MapItemTest, PlayersSeeMapItemsAndAreToldWhenTheyGoFromTheLastViewerToTheFirst)
{
    Player* a = AddPlayer(101, 10, 10);
    Player* b = AddPlayer(102, 12, 12);
    GameNPC* wolf = AddNPC(11, 11);
    MapItem* item = Drop(11, 10);
    ASSERT_NE(item, nullptr);
    // Clears what adding the players and the wolf may have recorded, so that the three appearances
    // counted below come from the refreshes alone.
    m_Recorder.Reset();
    for (GameObj* viewer : {static_cast<GameObj*>(b), static_cast<GameObj*>(a), static_cast<GameObj*>(wolf)})
        viewer->RefreshView();
    EXPECT_TRUE(a->CanSeeOther(item));
    EXPECT_TRUE(b->CanSeeOther(item));
    EXPECT_FALSE(wolf->CanSeeOther(item)) << "an NPC never sees map items";
    EXPECT_EQ(item->GetAttentionCount(), 2);
    EXPECT_EQ(m_Recorder.Of("appear", 101).size(), 3u) << "b, the wolf and the map item";

    // The count and the pointer must be taken before the deletion, after which the map item holds
    // nothing.
    const int used = Factory()->GetUsedItemCount();
    SingleItem* potion = item->GetItem();
    m_Recorder.Reset();
    Items()->DeleteDropItem(1);
    // b was refreshed before a, so going backwards through the order of refreshing would tell 101
    // first. That 102 comes first fits viewers kept in the order of their IDs.
    EXPECT_EQ(Kind("disappear"), (Events{{"disappear", 102, {1}}, {"disappear", 101, {1}}}));
    EXPECT_FALSE(a->CanSeeOther(item));
    EXPECT_FALSE(b->CanSeeOther(item));
    EXPECT_EQ(item->GetAttentionCount(), 0);
    EXPECT_EQ(Factory()->GetUsedItemCount(), used - 1) << "the item went back to the factory";
    // The object can still be read after it went back, because the factory keeps its items and
    // hands them out again.
    EXPECT_EQ(potion->GetRoleItem(), nullptr);
    // The map item is free again: empty, invisible, off the map, reset.
    EXPECT_EQ(item->GetItem(), nullptr);
    EXPECT_TRUE(item->IsEmpty());
    EXPECT_FALSE(item->GetVisible());
    EXPECT_EQ(item->GetPosX(), -1);
    EXPECT_EQ(item->GetPosY(), -1);
    EXPECT_EQ(item->GetDropTick(), 0u);
    EXPECT_EQ(item->GetUserData(), "");
    EXPECT_EQ(CellCount(11, 10), 0);
    EXPECT_EQ(item->GetCurZone(), nullptr);
    EXPECT_EQ(item->GetName(), "");
}

// A reused map item has the same address and the same ID as before, so neither tells two drops
// apart. The unique ID does: it changes with the reuse, and a sight entry made for the former one
// no longer leads to the object.
TEST_F(MapItemTest, ASightEntryOfAFormerDropNeverReachesTheReusedMapItem)
{
    Player* watcher = AddPlayer(101, 10, 10);
    MapItem* item = Drop(11, 10);
    watcher->RefreshView();
    ASSERT_TRUE(watcher->CanSeeOther(item));
    const DWORD formerUID = item->GetUniqueID();
    // The watcher's sight is not refreshed while the item goes and another
    // drop reuses its map item.
    watcher->SetViewReady(false);
    Items()->DeleteDropItem(1);
    MapItem* again = Drop(12, 10, 2002);
    ASSERT_EQ(again, item);
    EXPECT_NE(item->GetUniqueID(), formerUID);
    // The outdated entry still counts but resolves to null. Code that walks the sight list by
    // index must therefore expect null below the count.
    ASSERT_EQ(watcher->GetInSightObjCount(), 1) << "the entry of the former drop";
    EXPECT_EQ(watcher->GetInSightObjByIndex(0), nullptr);
    EXPECT_FALSE(watcher->CanSeeOther(item));
    m_Recorder.Reset();
    watcher->SetViewReady(true);
    watcher->RefreshView();
    // The former drop is gone and the new one appears: the client can tell
    // them apart only by these two records, and shows the new one only when
    // it hears of the former's going first.
    EXPECT_EQ(m_Recorder.Events, (Events{{"disappear", 101, {1}}, {"appear", 101, {1}}}));
}

// A refused drop has to undo whatever it had begun: the map item returns to the pool reset, the
// item stays with the caller, and one log line tells the reason. That the lines name ID 1 time
// after time shows the same map item being taken and given back.
TEST_F(MapItemTest, RefusedDropsAreLoggedAndChangeNothing)
{
    // An item of the factory that has not been given a type, so it counts as empty.
    SingleItem* blank = Factory()->FindEmptyItem();
    struct Case
    {
        const char* name;
        int x, y;
        bool blankItem;
        int userDataLength;
        int severity;
        std::string line;
    } cases[] = {
        {"empty item", 5, 5, true, 0, lsSystemError, "MapItem::DropItem m_SingleItem->IsEmpty()"},
        {"beyond the right edge", 40, 5, false, 0, lsLogicError, "MapItem::SetPos (40, 5) is not a cell of the map, id = 1"},
        {"beyond the bottom edge", 5, 40, false, 0, lsLogicError, "MapItem::SetPos (5, 40) is not a cell of the map, id = 1"},
        {"negative", -1, 3, false, 0, lsLogicError, "MapItem::SetPos (-1, 3) is not a cell of the map, id = 1"},
        {"user data too long", 5, 5, false, 257, lsLogicError, "MapItem::SetUserData Len 257"},
        {"negative user data length", 5, 5, false, -1, lsLogicError, "MapItem::SetUserData Len -1"},
    };
    // The sample map has 40 by 40 cells, so 40 is the first coordinate outside and 39 the last one
    // inside.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SingleItem* item = c.blankItem ? blank : Factory()->CreateItem(2001);
        const SingleItemRef hold(item);
        // Counted after the case's own item was made, so that the comparison below sees just what
        // the refused drop does.
        const int used = Factory()->GetUsedItemCount();
        // 300 bytes stand behind the pointer, so a length of 257 is refused for its size and not
        // for want of data.
        const std::string data(300, 'u');
        LogCapture log;
        EXPECT_EQ(Items()->AddDropItem(c.x, c.y, item, c.userDataLength, data.data()), nullptr);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Lines()[0], std::make_pair(c.severity, c.line));
        EXPECT_EQ(Items()->GetMapItemCount(), 0);
        EXPECT_EQ(Factory()->GetUsedItemCount(), used) << "the item stays with its holder";
        EXPECT_EQ(hold.Get(), item);
        MapItem* free = Items()->GetPoolItemByIndex(0);
        ASSERT_NE(free, nullptr);
        EXPECT_FALSE(free->GetVisible());
        EXPECT_EQ(free->GetPosX(), -1);
        EXPECT_EQ(free->GetItem(), nullptr);
        EXPECT_EQ(free->GetUserData(), "");
        EXPECT_EQ(free->GetCurZone(), nullptr);
    }
    EXPECT_EQ(Items()->GetItemPoolCount(), 200);
    // A null item is refused silently, in contrast to an empty one, which is logged as a system
    // error.
    LogCapture log;
    EXPECT_EQ(Items()->AddDropItem(5, 5, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(log.Count(), 0u) << "no item: nothing to say";
    MapItem* item = Drop(5, 5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetID(), 1) << "every refused drop gave its map item back";
}

// The manager finds its world through the copy's ID, and no world has the ID 7 here. The check
// comes before the pool is touched, so the pool is not even filled, and the item is left as it
// was.
TEST_F(MapItemTest, AManagerWithoutItsCopyDropsNothing)
{
    MapItemManager lost;
    lost.SetCopyMapID(7);
    SingleItem* potion = Factory()->CreateItem(2001);
    LogCapture log;
    EXPECT_EQ(lost.AddDropItem(5, 5, potion, 0, nullptr), nullptr);
    EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"MapItemManager::AddDropItem curGameWorld == NULL"});
    EXPECT_EQ(lost.GetItemPoolCount(), 0) << "no map item was taken";
    EXPECT_FALSE(potion->IsEmpty());
}

// The cases run one after the other on the same map item. A refused call must leave the data of
// the last accepted one, which is why the 257-byte case still expects 256 times x and the last two
// expect the three bytes.
TEST_F(MapItemTest, UserDataHoldsUpTo256Bytes)
{
    MapItem* item = Drop(5, 5, 2001, "start");
    const std::string full(256, 'x');
    struct Case
    {
        const char* name;
        int length;
        const char* data;
        bool ok;
        std::string after;
    } cases[] = {
        {"256 bytes", 256, full.data(), true, full},
        {"257 bytes", 257, full.data(), false, full},
        {"zero empties", 0, nullptr, true, ""},
        {"three bytes", 3, "a\0b", true, std::string("a\0b", 3)},
        {"negative", -5, "zz", false, std::string("a\0b", 3)},
        {"no bytes", 4, nullptr, false, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Null data is accepted with length 0, which empties the user data, and refused with
        // length 4.
        EXPECT_EQ(item->SetUserData(c.length, c.data), c.ok);
        EXPECT_EQ(item->GetUserData(), c.after);
        EXPECT_EQ(item->GetUserDataLen(), int(c.after.size()));
        if (c.ok)
            EXPECT_EQ(log.Count(), 0u);
        else
            EXPECT_EQ(log.Texts(lsLogicError),
                      std::vector<std::string>{"MapItem::SetUserData Len " + std::to_string(c.length)});
    }
}

// What remains is the protection time less the ticks since the drop, and not below 0. Dropped at
// 1000 with 10000 of protection, an item at 5000 has 10000 - 4000 = 6000 left; at 11000 and later
// it has none.
TEST_F(MapItemTest, TheProtectionRunsFromTheDrop)
{
    struct Case
    {
        const char* name;
        DWORD dropTick;
        int protect;
        DWORD now;
        int remain;
    } cases[] = {
        {"4 s after the drop", 1000, 10000, 5000, 6000},
        {"12 s after the drop", 1000, 10000, 13000, 0},
        {"at the drop", 1000, 10000, 1000, 10000},
        {"the moment it ends", 1000, 10000, 11000, 0},
        {"a longer protection", 1000, 20000, 13000, 8000},
        {"across the wrap of the clock", 0xFFFFF000u, 10000, 0xFFFFF000u + 4000u, 6000},
    };
    // In the wrap case the drop is 4096 ticks before the clock starts again at 0, so the
    // protection ends at tick 5904, a smaller number than the current tick. Comparing the two
    // would call it over; the difference of 4000 ticks gives the right 6000.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Clock.SetTick(c.dropTick);
        // The time belongs to the manager and is set before the drop it is meant for.
        Items()->SetProtectTime(c.protect);
        MapItem* item = Drop(5, 5);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetDropTick(), c.dropTick);
        EXPECT_EQ(item->GetRemainTick(c.now), c.remain);
        // Clears the cell and frees the map item, so that the next case starts from the same
        // state.
        Items()->DeleteDropItem(item->GetID());
    }
}

// A pickup takes two steps in a fixed order: first the item is taken out of the map item, then
// DoPickup removes the map item. Called while the item is still inside, DoPickup logs an error and
// leaves everything in place, so the item cannot vanish with its map item.
TEST_F(MapItemTest, APickupRemovesTheMapItemOnceItsItemIsHandedOver)
{
    Player* picker = AddPlayer(101, 10, 10);
    MapItem* item = Drop(11, 10);
    picker->RefreshView();
    m_Recorder.Reset();
    {
        LogCapture log;
        item->DoPickup();
        EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"MapItem::DoPickup m_SingleItem != NULL"});
        EXPECT_EQ(Items()->GetItemByID(1), item) << "the map item stays";
        EXPECT_TRUE(m_Recorder.Events.empty());
    }
    // Kept because the map item gives null once SetDropItem(nullptr) has run.
    SingleItem* potion = item->GetItem();
    // This lets go of the item without giving it back to the factory, so it still counts as used
    // after the pickup.
    item->SetDropItem(nullptr);
    item->DoPickup();
    EXPECT_EQ(Items()->GetItemByID(1), nullptr);
    EXPECT_EQ(Kind("disappear"), (Events{{"disappear", 101, {1}}}));
    EXPECT_EQ(Factory()->GetUsedItemCount(), 1) << "the item was handed over, not given back";
    EXPECT_EQ(potion->GetName(), "Potion");
}

// The pool holds IDs 1 to 200 after the first drop. So 2 and 200 name map items that exist but are
// free, while 0 and -1 name none; all four are answered with the same error.
TEST_F(MapItemTest, DeletingAnIDThatIsNotOnTheMapChangesNothing)
{
    MapItem* item = Drop(5, 5);
    for (int id : {2, 0, -1, 200})
    {
        SCOPED_TRACE(id);
        LogCapture log;
        Items()->DeleteDropItem(id);
        EXPECT_EQ(log.Texts(lsError),
                  std::vector<std::string>{"MapItemManager::DeleteDropItem mapitem id = " + std::to_string(id) +
                                           " not found!"});
        EXPECT_EQ(Items()->GetMapItemCount(), 1);
        EXPECT_TRUE(item->GetVisible());
        EXPECT_FALSE(item->IsEmpty());
        EXPECT_EQ(CellCount(5, 5), 1);
    }
    // Disappear goes through the manager's DeleteDropItem with the map item's own ID, which is why
    // the second call logs that ID 1 was not found.
    item->Disappear();
    EXPECT_EQ(Items()->GetMapItemCount(), 0);
    LogCapture log;
    item->Disappear();
    EXPECT_EQ(log.Count("MapItemManager::DeleteDropItem mapitem id = 1 not found!", lsError), 1)
        << "a map item that is gone already is not freed twice";
    // Had the second call put the map item into the free list again, both drops would receive the
    // same one and the later would overwrite the earlier.
    EXPECT_EQ(Drop(6, 6), item);
    EXPECT_NE(Drop(7, 7), item);
}

// Being a viewer is not enough to get a packet. The player needs a sight above 0 and a loaded map,
// and the sight levels must match unless one side has level 1, which goes with any level.
TEST_F(MapItemTest, NotifyAllReachesTheViewersThatCanTakeIt)
{
    MapItem* item = Drop(11, 10);
    item->SetSightLevel(3);
    Player* blind = AddPlayer(101, 10, 10);
    blind->SetSight(0);
    Player* loading = AddPlayer(102, 10, 11);
    loading->SetMapLoadOK(false);
    Player* otherLevel = AddPlayer(103, 10, 12);
    otherLevel->SetSightLevel(2);
    Player* anyLevel = AddPlayer(104, 10, 13);
    anyLevel->SetSightLevel(1);
    Player* sameLevel = AddPlayer(105, 10, 14);
    sameLevel->SetSightLevel(3);
    // The viewers are registered from 105 down to 101, so packets in the order of rising IDs
    // cannot come from the order of registration.
    for (Player* p : {sameLevel, anyLevel, otherLevel, loading, blind})
        item->AddViewer(p);
    m_Recorder.Reset();
    // The result counts the 5 registered viewers, although the packet goes to two of them.
    EXPECT_EQ(item->NotifyAll("hi", 2, false, 0), 5);
    ASSERT_EQ(m_Recorder.Packets.size(), 2u);
    EXPECT_EQ(m_Recorder.Packets[0].Player, 104) << "in the order of the viewers' IDs";
    EXPECT_EQ(m_Recorder.Packets[1].Player, 105);
    for (const auto& packet : m_Recorder.Packets)
    {
        EXPECT_EQ(packet.Bytes, "hi");
        EXPECT_EQ(packet.Option, 0);
        EXPECT_EQ(packet.Destination, 1);
    }
    // A map item of level 1 reaches every viewer that can take it.
    item->SetSightLevel(1);
    m_Recorder.Reset();
    item->NotifyAll("hi", 2, false, 0);
    std::set<int> reached;
    for (const auto& packet : m_Recorder.Packets)
        reached.insert(packet.Player);
    // Player 103 is reached now as well, since the map item's level no longer shuts it out.
    // Players 101 and 102 stay out, as sight and loading do not depend on the level.
    EXPECT_EQ(reached, (std::set<int>{103, 104, 105}));
}

// The position and the cell's object list must change together: the old cell loses the map item
// and the new one gains it. A refused move leaves both as they were.
TEST_F(MapItemTest, SetPosMovesTheMapItemOnTheMapOnly)
{
    MapItem* item = Drop(5, 5);
    item->SetPos(6, 7);
    EXPECT_EQ(item->GetPosX(), 6);
    EXPECT_EQ(item->GetPosY(), 7);
    EXPECT_EQ(CellCount(5, 5), 0);
    EXPECT_EQ(CellCount(6, 7), 1);
    {
        LogCapture log;
        // Row 40 is the first one outside the map, and the item stays at (6, 7).
        item->SetPos(3, 40);
        EXPECT_EQ(log.Texts(lsLogicError),
                  std::vector<std::string>{"MapItem::SetPos (3, 40) is not a cell of the map, id = 1"});
        EXPECT_EQ(item->GetPosX(), 6);
        EXPECT_EQ(item->GetPosY(), 7);
        EXPECT_EQ(CellCount(6, 7), 1);
    }
    // A map item on row or column 0 stays there until it is cleared.
    MapItem* edge = Drop(0, 5);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(CellCount(0, 5), 1);
    {
        LogCapture log;
        // The target is a good cell; it is the present column 0 that stops the move. The log line
        // therefore names the old position, (0, 5), and not the target.
        edge->SetPos(3, 3);
        EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"MapItem::SetPos m_PosX = 0, m_PosY = 5"});
        EXPECT_EQ(edge->GetPosX(), 0);
        EXPECT_EQ(CellCount(0, 5), 1);
        EXPECT_EQ(CellCount(3, 3), 0);
    }
    // The deletion does take the item out of its cell on the edge and resets its position, which
    // is what lets the next drop place it at (3, 3).
    Items()->DeleteDropItem(edge->GetID());
    EXPECT_EQ(CellCount(0, 5), 0);
    EXPECT_EQ(Drop(3, 3), edge) << "cleared, it can lie anywhere again";
    EXPECT_EQ(CellCount(3, 3), 1);
}

// A map item refers to its item in a way that notices when the item has been given back. The
// address alone would not do, because the factory hands the same object out again, here as a
// sword.
TEST_F(MapItemTest, AMapItemNeverReachesAnItemThatWasGivenBackElsewhere)
{
    Player* watcher = AddPlayer(101, 10, 10);
    MapItem* item = Drop(11, 10);
    SingleItem* potion = item->GetItem();
    // A script gives the item back while the map item still holds it, and the
    // factory hands the object out again as another item.
    potion->Clear();
    EXPECT_EQ(item->GetItem(), nullptr);
    EXPECT_TRUE(item->IsEmpty());
    SingleItem* sword = Factory()->CreateItem(2002);
    ASSERT_EQ(sword, potion);
    EXPECT_EQ(item->GetItem(), nullptr);
    EXPECT_EQ(item->GetName(), "");
    watcher->RefreshView();
    EXPECT_FALSE(watcher->CanSeeOther(item)) << "an empty map item is not seen";
    // Deleting the map item must not give back the object it once held, as that object now belongs
    // to the sword's holder. The used count of 1 below is the sword.
    Items()->DeleteDropItem(1);
    EXPECT_EQ(sword->GetName(), "Sword") << "the sword's holder keeps it";
    EXPECT_EQ(Factory()->GetUsedItemCount(), 1);
}

// Free map items are expected to be empty. AddDropItem checks this on the one it takes from the
// pool and refuses the drop if it still holds an item, since going on would lose that item.
TEST_F(MapItemTest, AFreeMapItemThatAScriptStillHoldsIsNotHandedOutWhileItIsNotEmpty)
{
    MapItem* item = Drop(5, 5);
    Items()->DeleteDropItem(1);
    item->SetDropItem(Factory()->CreateItem(2001));
    LogCapture log;
    EXPECT_EQ(Drop(6, 6), nullptr);
    EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"MapItemManager::AddDropItem curItem->IsEmpty() == false!"});
    // The map item with ID 1 is passed over from here on and the next free one, ID 2, is used, so
    // one filled map item does not block later drops.
    MapItem* next = Drop(7, 7);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetID(), 2);
}

// A drop refreshes the viewers already registered with the map item, and the flag is 1 during that
// refresh. This lets the record sent at that moment say that the item is just falling, while a
// later sighting carries 0.
TEST_F(MapItemTest, TheViewersOfADropAreRefreshedWithTheDropFlagSet)
{
    Player* viewer = AddPlayer(101, 10, 10);
    MapItem* item = Drop(11, 10);
    viewer->RefreshView();
    // The viewer walks away: the item leaves its sight, but the viewer stays
    // registered with it for one refresh.
    viewer->ChangePos(35, 35);
    viewer->RefreshView();
    ASSERT_FALSE(viewer->CanSeeOther(item));
    // The viewer no longer sees the item but is still counted. Another refresh here would end
    // that, and the second drop would then have nobody to refresh.
    ASSERT_EQ(item->GetAttentionCount(), 1);
    // Made after the first sighting, so its list holds just the appearance that the second drop
    // causes.
    DropFlagRecorder flags;
    // A script drops the item again beside the viewer.
    ASSERT_TRUE(item->DropItem(34, 34, item->GetItem()));
    // The test does not call RefreshView after the second drop; the viewer sees the item because
    // DropItem itself refreshed it.
    EXPECT_TRUE(viewer->CanSeeOther(item));
    EXPECT_EQ(flags.Flags, std::vector<int>{1});
    // The flag must not stay set, or players who come by later would be told of a drop in
    // progress.
    EXPECT_EQ(item->GetDropFlag(), 0);
    EXPECT_EQ(item->GetPosX(), 34);
    EXPECT_EQ(CellCount(11, 10), 0);
}

// IDs travel as 16-bit words and start at 1, which leaves 65535 of them. The pool grows by 200 at
// a time: 327 growths make 65400, and the last one has to stop at 135.
TEST_F(MapItemTest, ACopyHoldsAtMost65535MapItemsWhoseIDsFitTheClientRecords)
{
    // The loop below spreads the drops over columns and rows 1 to 39, that is 1521 cells with
    // about 43 map items each, so many map items share a cell.
    SingleItem* potion = Factory()->CreateItem(2001);
    SingleItem* other = Factory()->CreateItem(2002);
    // Every drop here carries the same item: the map items are what counts.
    for (int i = 0; i < MapItemManager::MaxMapItemCount; ++i)
        ASSERT_NE(Items()->AddDropItem(1 + i % 39, 1 + (i / 39) % 39, potion, 0, nullptr), nullptr) << i;
    EXPECT_EQ(Items()->GetItemPoolCount(), 65535) << "the last growth makes only the 135 that fit";
    EXPECT_EQ(Items()->GetItemByID(65535)->GetIndex(), 65534);
    LogCapture log;
    // With no free map item left and no room to grow, the drop is refused and the sword stays with
    // the caller.
    EXPECT_EQ(Items()->AddDropItem(5, 5, other, 0, nullptr), nullptr);
    EXPECT_EQ(log.Texts(lsSystemError),
              std::vector<std::string>{"MapItemManager::AddDropItem all 65535 map items are on the map, copy 0"});
    EXPECT_EQ(Items()->GetItemPoolCount(), 65535);
    EXPECT_FALSE(other->IsEmpty());
    // The potion has to be taken out first. Deleting a map item gives its item back to the
    // factory, and this one is still held by all the others.
    Items()->GetItemByID(300)->SetDropItem(nullptr);
    Items()->DeleteDropItem(300);
    MapItem* again = Items()->AddDropItem(5, 5, other, 0, nullptr);
    ASSERT_NE(again, nullptr);
    // Number 300 is the one free map item, so the new drop must get exactly that ID.
    EXPECT_EQ(again->GetID(), 300);
}

// Ending a copy counts as a deletion for the items in it: without giving them back, the factory's
// used count would stay at 1 and the potion would keep pointing to its type.
TEST_F(MapItemTest, AMapItemThatGoesWithItsCopyGivesItsItemBack)
{
    // The items on the ground when the copies go (the server's stop clears
    // the world before the game data): each goes back to the factory and lets
    // go of its item type, which must not outlive the game data it came from.
    MapItem* item = Drop(11, 10);
    // Kept so that the item can be looked at after the map item holding it is gone; the object
    // itself belongs to the factory.
    SingleItem* potion = item->GetItem();
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(potion->GetItemType(), nullptr);
    ASSERT_EQ(Factory()->GetUsedItemCount(), 1);
    m_Manager->Reset();
    // The world went with the reset, so the pointer is cleared here. From now on the helpers that
    // go through m_World must not be called; Factory() goes through m_Manager and still works.
    m_World = nullptr;
    EXPECT_EQ(Factory()->GetUsedItemCount(), 0);
    EXPECT_EQ(potion->GetItemType(), nullptr);
    EXPECT_EQ(potion->GetRoleItem(), nullptr);
}
