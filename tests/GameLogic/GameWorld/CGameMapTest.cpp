#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "FakeMapCells.h"
#include "TestObj.h"
#include "SightWorld.h"
#include "GameLogic/GameWorld/Objects/CGameMapObj.h"
#include "GameLogic/GameWorld/Sight/ZoneMath.h"
#include "tests/common/LogCapture.h"

namespace
{
class GridTest : public SightWorld
{
protected:
    GridTest() : SightWorld(10, 7) {}

    CGameMap* Map() { return m_World->GetMap(); }
    // Whether the cell (x, y) lists the object.
    bool CellLists(int x, int y, GameObj* obj)
    {
        CGameMapObj* cell = Map()->GetPosObj(x, y);
        for (int i = 0; cell && i < cell->GetObjCount(); ++i)
            if (cell->GetObjByIndex(i) == obj)
                return true;
        return false;
    }
    bool ZoneLists(int zx, int zy, GameObj* obj)
    {
        CGameMapObj* zone = Map()->GetZone(zx, zy);
        for (int i = 0; zone && i < zone->GetObjCount(); ++i)
            if (zone->GetObjByIndex(i) == obj)
                return true;
        return false;
    }
    // Every cell and zone that lists the object.
    int Listings(GameObj* obj)
    {
        int n = 0;
        for (int x = 0; x < Map()->GetWidth(); ++x)
            for (int y = 0; y < Map()->GetHeight(); ++y)
                n += CellLists(x, y, obj);
        for (int zx = 0; zx < ZoneMath::ZoneCount(Map()->GetWidth()); ++zx)
            for (int zy = 0; zy < ZoneMath::ZoneCount(Map()->GetHeight()); ++zy)
                n += ZoneLists(zx, zy, obj);
        return n;
    }
};
} // namespace

TEST_F(GridTest, LayersAreSizedFromTheMapCells)
{
    EXPECT_EQ(Map()->InitGrid(&m_Cells), 3);
    EXPECT_EQ(Map()->GetWidth(), 10);
    EXPECT_EQ(Map()->GetHeight(), 7);
    // 3 x 2 zones: (2, 1) is the last; (9, 6) lies in it.
    ASSERT_NE(Map()->GetZone(2, 1), nullptr);
    EXPECT_EQ(Map()->GetZone(2, 1)->x, 2);
    EXPECT_EQ(Map()->GetZone(2, 1)->y, 1);
    EXPECT_EQ(Map()->GetZone(3, 0), nullptr);
    EXPECT_EQ(Map()->GetZone(0, 2), nullptr);
    TestObj obj(m_World);
    obj.ChangePos(9, 6);
    EXPECT_TRUE(ZoneLists(2, 1, &obj));
    EXPECT_EQ(obj.GetCurZone(), Map()->GetZone(2, 1));
    // Cells keep their unset coordinates.
    EXPECT_EQ(Map()->GetPosObj(9, 6)->x, -1);
}

TEST_F(GridTest, PlacingAndMovingFollowTheCellAndTheZone)
{
    TestObj obj(m_World);
    obj.ChangePos(5, 5); // from the unset position: only added
    EXPECT_TRUE(CellLists(5, 5, &obj));
    EXPECT_TRUE(ZoneLists(1, 1, &obj));
    EXPECT_EQ(obj.GetCurZone(), Map()->GetZone(1, 1));
    EXPECT_EQ(Listings(&obj), 2);

    obj.ChangePos(6, 6); // inside one zone: the cell changes only
    EXPECT_TRUE(CellLists(6, 6, &obj));
    EXPECT_FALSE(CellLists(5, 5, &obj));
    EXPECT_EQ(obj.GetCurZone(), Map()->GetZone(1, 1));
    EXPECT_EQ(Listings(&obj), 2);

    obj.ChangePos(8, 6); // cell and zone change
    EXPECT_TRUE(CellLists(8, 6, &obj));
    EXPECT_TRUE(ZoneLists(2, 1, &obj));
    EXPECT_FALSE(ZoneLists(1, 1, &obj));
    EXPECT_EQ(Listings(&obj), 2);
}

TEST_F(GridTest, AMoveToAPlaceThatIsNotACellLeavesTheObjectWhereTheGridListsIt)
{
    m_Cells.SetInvalid(3, 3);
    m_Cells.SetCareless(true); // the shared data answers "valid" off the map
    TestObj obj(m_World);
    obj.ChangePos(5, 5);
    struct Case
    {
        const char* name;
        int x, y;
    };
    const Case cases[] = {
        {"an invalid cell", 3, 3},     {"left of the map", -1, 5},  {"above the map", 5, -1},
        {"right of the map", 10, 5},   {"below the map", 5, 7},     {"the unset NPC position", 65535, 65535},
        {"far away", 1000000, 1000000},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Map()->MoveObj(&obj, 5, 5, c.x, c.y)) << c.name;
        obj.ChangePos(c.x, c.y);
        EXPECT_EQ(obj.X, 5) << c.name;
        EXPECT_EQ(obj.Y, 5) << c.name;
        EXPECT_TRUE(CellLists(5, 5, &obj)) << c.name;
        EXPECT_TRUE(ZoneLists(1, 1, &obj)) << c.name;
        EXPECT_EQ(Listings(&obj), 2) << c.name;
    }
    // The grid answers no cell off the map, whatever the shared data says.
    EXPECT_EQ(Map()->GetPosObj(-1, 0), nullptr);
    EXPECT_EQ(Map()->GetPosObj(10, 0), nullptr);
    EXPECT_EQ(Map()->GetPosObj(0, 7), nullptr);
    EXPECT_EQ(Map()->GetZone(-1, 0), nullptr);
    EXPECT_EQ(Map()->GetZone(16383, 16383), nullptr);
    EXPECT_FALSE(Map()->IsValidPos(10, 0));
}

TEST_F(GridTest, AZoneWhoseFirstCellIsInvalidListsNobody)
{
    m_Cells.SetInvalid(4, 4); // the first cell of zone (1, 1)
    EXPECT_EQ(Map()->GetZone(1, 1), nullptr);
    TestObj obj(m_World);
    obj.ChangePos(5, 5);
    EXPECT_TRUE(CellLists(5, 5, &obj));
    EXPECT_EQ(obj.GetCurZone(), nullptr);
    EXPECT_EQ(Listings(&obj), 1);

    // Leaving a listed zone for such a zone leaves the listed zone too, so a
    // later move into a third zone is not refused for a stale zone.
    TestObj walker(m_World);
    walker.ChangePos(1, 1);
    EXPECT_TRUE(ZoneLists(0, 0, &walker));
    walker.ChangePos(6, 5);
    EXPECT_EQ(walker.GetCurZone(), nullptr);
    EXPECT_FALSE(ZoneLists(0, 0, &walker));
    walker.ChangePos(9, 1);
    EXPECT_TRUE(ZoneLists(2, 0, &walker));
    EXPECT_EQ(Listings(&walker), 2);
}

// The grid knows which cells list any object, valid or not, so that the
// spiral can pass over the empty ones.
TEST_F(GridTest, OccupiedCellsFollowTheCells)
{
    m_Cells.SetInvalid(4, 4); // zone (1, 1) does not exist
    auto occupied = [&] {
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 7; ++y)
                if (Map()->GetOccupiedCells().Test(x, y))
                    cells.emplace_back(x, y);
        return cells;
    };
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(occupied(), Cells{});
    auto obj = std::make_unique<TestObj>(m_World);
    TestObj other(m_World);
    obj->ChangePos(5, 5);
    other.ChangePos(5, 5);
    EXPECT_EQ(occupied(), (Cells{{5, 5}}));
    obj->ChangePos(9, 6);
    EXPECT_EQ(occupied(), (Cells{{5, 5}, {9, 6}}));
    // Zones as well: (1, 1) does not exist, (2, 1) lists obj.
    EXPECT_EQ(Map()->GetOccupiedZone(1, 1), nullptr);
    EXPECT_EQ(Map()->GetOccupiedZone(2, 1), Map()->GetZone(2, 1));
    EXPECT_EQ(Map()->GetOccupiedZone(0, 0), nullptr);
    other.RemoveFromMap();
    EXPECT_EQ(occupied(), (Cells{{9, 6}}));
    // A cell told directly counts as well.
    ASSERT_TRUE(Map()->GetPosObj(0, 0)->AddObj(&other, 0, false));
    EXPECT_EQ(occupied(), (Cells{{0, 0}, {9, 6}}));
    ASSERT_TRUE(Map()->GetPosObj(0, 0)->DeleteObj(&other, 0, false));
    obj.reset();
    EXPECT_EQ(occupied(), Cells{});
    EXPECT_EQ(Map()->GetOccupiedZone(2, 1), nullptr);
    // A new grid starts empty.
    other.ChangePos(2, 2);
    Map()->InitGrid(&m_Cells);
    EXPECT_EQ(occupied(), Cells{});
}

TEST_F(GridTest, EdgeZoneColumnOfAWidthThatIsAMultipleOfFourIsNeverReturned)
{
    FakeMapCells eight(8, 8);
    eight.SetCareless(true);
    EXPECT_EQ(Map()->InitGrid(&eight), 3);
    EXPECT_NE(Map()->GetZone(1, 1), nullptr);
    EXPECT_EQ(Map()->GetZone(2, 0), nullptr);
    EXPECT_EQ(Map()->GetZone(0, 2), nullptr);
}

TEST_F(GridTest, ZoneAndCellRefuseASecondListing)
{
    TestObj obj(m_World);
    obj.ChangePos(5, 5);
    CGameMapObj* other = Map()->GetZone(0, 0);
    {
        LogCapture log;
        EXPECT_FALSE(other->AddObj(&obj, 0, true)); // its zone is set
    }
    EXPECT_EQ(other->GetObjCount(), 0);
    EXPECT_EQ(obj.GetCurZone(), Map()->GetZone(1, 1));

    // A zone that lists the unique ID already refuses it while the object's
    // zone is not set, and leaves both as they were.
    CGameMapObj* zone = Map()->GetZone(1, 1);
    ASSERT_TRUE(zone->DeleteObj(&obj, 0, true));
    EXPECT_EQ(obj.GetCurZone(), nullptr);
    TestObj twin(m_World);
    ASSERT_TRUE(zone->AddObj(&twin, 0, true));
    EXPECT_TRUE(zone->AddObj(&obj, 0, true));
    EXPECT_FALSE(zone->AddObj(&obj, 0, true));
    EXPECT_EQ(zone->GetObjCount(), 2);

    // A cell refuses an object another cell lists.
    EXPECT_FALSE(Map()->GetPosObj(0, 0)->AddObj(&obj, 0, false));
    EXPECT_EQ(Map()->GetPosObj(0, 0)->GetObjCount(), 0);
}

TEST_F(GridTest, ACellListsItsObjectsInOrderOfTheirUniqueIDs)
{
    std::vector<std::unique_ptr<TestObj>> objs;
    for (int i = 0; i < 9; ++i)
        objs.push_back(std::make_unique<TestObj>(m_World));
    // Placed in descending order of their unique IDs, the last first.
    for (int i = 8; i >= 0; --i)
        objs[size_t(i)]->ChangePos(2, 3);
    objs[4]->ChangePos(3, 3);
    CGameMapObj* cell = Map()->GetPosObj(2, 3);
    CGameMapObj* zone = Map()->GetZone(0, 0);
    ASSERT_EQ(cell->GetObjCount(), 8);
    ASSERT_EQ(zone->GetObjCount(), 9);
    for (int i = 0, j = 0; i < 9; ++i)
    {
        EXPECT_EQ(zone->GetObjByIndex(i), objs[size_t(i)].get());
        if (i != 4)
        {
            EXPECT_EQ(cell->GetObjByIndex(j++), objs[size_t(i)].get());
        }
    }
    EXPECT_EQ(cell->GetObjByIndex(8), nullptr);
    EXPECT_EQ(cell->GetObjByIndex(-1), nullptr);
}

TEST_F(GridTest, AFailedZoneDeleteIsLogged)
{
    TestObj obj(m_World);
    LogCapture log;
    EXPECT_FALSE(Map()->GetZone(2, 1)->DeleteObj(&obj, 0, true));
    EXPECT_TRUE(log.Count("CGameMapObj::DeleteObj delete failed:GetGameObjType:0 UID " +
                             std::to_string(obj.GetUniqueID()) + " MapZone(2,1)!") > 0);
}

TEST_F(GridTest, NeitherTheGridNorAnObjectOutlivesTheOther)
{
    auto obj = std::make_unique<TestObj>(m_World);
    obj->ChangePos(5, 5);
    obj.reset(); // destroyed without leaving the map first
    EXPECT_EQ(Map()->GetPosObj(5, 5)->GetObjCount(), 0);
    EXPECT_EQ(Map()->GetZone(1, 1)->GetObjCount(), 0);

    TestObj stays(m_World);
    stays.ChangePos(2, 2);
    FakeMapCells other(10, 7);
    Map()->InitGrid(&other); // the former layers go
    EXPECT_EQ(stays.GetCurCell(), nullptr);
    EXPECT_EQ(stays.GetCurZone(), nullptr);
    stays.ChangePos(3, 3);
    EXPECT_EQ(Map()->GetPosObj(3, 3)->GetObjCount(), 1);
}

TEST_F(GridTest, RemoveFromMapUnlistsTheObject)
{
    TestObj obj(m_World);
    obj.ChangePos(5, 5);
    obj.RemoveFromMap();
    EXPECT_EQ(Listings(&obj), 0);
    obj.ChangePos(6, 6);
    EXPECT_EQ(Listings(&obj), 2);
    Map()->DeleteObj(&obj);
    EXPECT_EQ(Listings(&obj), 0);
}

TEST_F(GridTest, EffectAreasCoverTheirValidWalkableSquare)
{
    m_Cells.SetBlocked(2, 2);
    IPY_ZorvEffectRefreshData corner{};
    corner.ID = 7;
    corner.PosX = 0;
    corner.PosY = 0;
    corner.Radius = 1;
    Map()->AddEffectArea(&corner);
    int covered = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 7; ++y)
            covered += Map()->GetPosObj(x, y)->HaveEffect(7);
    EXPECT_EQ(covered, 4);
    for (auto [x, y] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        EXPECT_TRUE(Map()->GetPosObj(x, y)->HaveEffect(7));

    // Kept by ascending ID, once each; unwalkable cells are left out.
    IPY_ZorvEffectRefreshData nine{};
    nine.ID = 9;
    nine.PosX = 2;
    nine.PosY = 2;
    nine.Radius = 1;
    IPY_ZorvEffectRefreshData four = nine;
    four.ID = 4;
    Map()->AddEffectArea(&nine);
    Map()->AddEffectArea(&four);
    Map()->AddEffectArea(&nine);
    CGameMapObj* cell = Map()->GetPosObj(3, 3);
    ASSERT_EQ(cell->GetEffectCount(), 2);
    EXPECT_EQ(cell->GetEffectID(0), 4);
    EXPECT_EQ(cell->GetEffectID(1), 9);
    EXPECT_EQ(Map()->GetPosObj(2, 2)->GetEffectCount(), 0);

    // A radius far larger than the map stays on the map.
    IPY_ZorvEffectRefreshData huge{};
    huge.ID = 11;
    huge.PosX = 5;
    huge.PosY = 5;
    huge.Radius = 2000000000;
    Map()->AddEffectArea(&huge);
    EXPECT_TRUE(Map()->GetPosObj(9, 6)->HaveEffect(11));
    EXPECT_FALSE(Map()->GetPosObj(2, 2)->HaveEffect(11));
}

TEST_F(GridTest, EffectIDOutsideTheListIsLoggedAndZero)
{
    CGameMapObj* cell = Map()->GetPosObj(1, 1);
    for (int index : {-1, 0, 1})
    {
        LogCapture log;
        EXPECT_EQ(cell->GetEffectID(index), 0);
        EXPECT_TRUE(log.Count("CGameMapObj::GetEffectID index = " + std::to_string(index) + " out of bound!") > 0);
    }
}

TEST_F(GridTest, MapQueriesForwardToTheCells)
{
    EXPECT_TRUE(Map()->CanLineTo(1, 2, 3, 4));
    EXPECT_FALSE(Map()->CanLineTo(1, 2, 3, 5));
    EXPECT_TRUE(Map()->CanJump(2, 3, 5));
    EXPECT_TRUE(Map()->CanJumpTo(4, 0, 0, 0, 4));
    EXPECT_EQ(Map()->GetExtendPos(1, 2, 0, 0, 5, 0).X, 6);
    EXPECT_EQ(Map()->LineNearToPos(0, 0, 9, 4, 2).X, 7);
    m_Cells.SetBlocked(4, 4);
    EXPECT_FALSE(Map()->CanMove(4, 4));
    EXPECT_TRUE(Map()->CanMove(4, 5));
}

namespace
{
class MapTable : public IMapInfoTable
{
public:
    bool Exists(int mapID) override { return Find(mapID) != nullptr; }
    const IMapInfo* Find(int mapID) override { return mapID == Info.MapID ? &Info : nullptr; }
    IMapInfo Info;
};
} // namespace

TEST_F(GridTest, MapValuesComeFromTheMapRecordAndAreZeroWithoutOne)
{
    MapTable table;
    table.Info.MapID = m_Manager->GetRealMapID();
    table.Info.Country = 3;
    table.Info.MapFBType = 2;
    table.Info.RebornMapX = 17;
    table.Info.AttackModels = 9;
    Map()->InitGrid(&m_Cells, &table);
    EXPECT_EQ(Map()->GetCountry(), 3);
    EXPECT_EQ(Map()->GetMapFBType(), 2);
    EXPECT_EQ(Map()->GetRebornMapX(), 17);
    EXPECT_EQ(Map()->GetAttackModels(), 9);
    EXPECT_EQ(Map()->GetCountryByMapID(table.Info.MapID), 3);
    EXPECT_EQ(Map()->GetMapFBTypeByMapID(table.Info.MapID + 1), 0);

    MapTable empty;
    empty.Info.MapID = m_Manager->GetRealMapID() + 1;
    Map()->InitGrid(&m_Cells, &empty);
    EXPECT_EQ(Map()->GetCountry(), 0);
    EXPECT_EQ(Map()->GetLocalReborn(), 0);
}

namespace
{
// A map tall enough that a zone column's occupied flags span several words.
class TallGridTest : public SightWorld
{
protected:
    TallGridTest() : SightWorld(12, 600) {}

    CGameMap* Map() { return m_World->GetMap(); }
};
} // namespace

TEST_F(TallGridTest, OccupiedZoneWalkVisitsWhatTheZonesHoldInOrder)
{
    // 3 x 150 zones; the zone (1, 70) has an invalid first cell, so it is
    // never handed out: an object beside that cell is listed by its cell alone.
    m_Cells.SetInvalid(4, 280);
    Map()->InitGrid(&m_Cells);
    std::vector<std::unique_ptr<TestObj>> objs;
    // Zones at the edges of the flag words (rows 0, 63, 64, 127, 128, 149),
    // two objects in one zone, and one beside the invalid cell.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 252}, {5, 256}, {6, 257}, {9, 508}, {10, 512}, {2, 599}, {8, 599}, {5, 281}})
    {
        objs.push_back(std::make_unique<TestObj>(m_World));
        objs.back()->ChangePos(x, y);
    }
    using Visits = std::vector<std::pair<int, int>>;
    // What GetOccupiedZone gives over the block, zx outer, zy inner.
    auto expected = [&](int zx0, int zx1, int zy0, int zy1) {
        Visits v;
        for (int zx = std::max(zx0, 0); zx <= zx1; ++zx)
            for (int zy = std::max(zy0, 0); zy <= zy1; ++zy)
                if (CGameMapObj* zone = Map()->GetOccupiedZone(zx, zy))
                {
                    EXPECT_EQ(zone, Map()->GetZone(zx, zy));
                    v.emplace_back(zx, zy);
                }
        return v;
    };
    struct Case
    {
        int Zx0, Zx1, Zy0, Zy1;
        Visits Want;
    };
    const std::vector<Case> cases = {
        {0, 2, 0, 149, {{0, 0}, {0, 63}, {0, 149}, {1, 64}, {2, 127}, {2, 128}, {2, 149}}},
        {-5, 9, -5, 400, {{0, 0}, {0, 63}, {0, 149}, {1, 64}, {2, 127}, {2, 128}, {2, 149}}},
        {0, 0, 63, 64, {{0, 63}}},
        {1, 1, 63, 64, {{1, 64}}},
        {2, 2, 64, 127, {{2, 127}}},
        {2, 2, 128, 128, {{2, 128}}},
        {0, 2, 65, 126, {}},
        {1, 1, 70, 70, {}},
        {2, 0, 0, 149, {}},
        {0, 2, 149, 0, {}},
    };
    for (const Case& c : cases)
    {
        Visits got;
        Map()->ForEachOccupiedZone(c.Zx0, c.Zx1, c.Zy0, c.Zy1, [&](CGameMapObj* zone, int zx, int zy) {
            EXPECT_EQ(zone, Map()->GetZone(zx, zy));
            got.emplace_back(zx, zy);
        });
        // Two objects in one zone make one visit.
        EXPECT_EQ(got, c.Want) << c.Zx0 << ".." << c.Zx1 << " x " << c.Zy0 << ".." << c.Zy1;
        EXPECT_EQ(got, expected(c.Zx0, std::min(c.Zx1, 2), c.Zy0, std::min(c.Zy1, 149)));
    }
    // A zone that empties leaves the walk.
    objs[1]->RemoveFromMap();
    Visits got;
    Map()->ForEachOccupiedZone(0, 0, 0, 149, [&](CGameMapObj*, int zx, int zy) { got.emplace_back(zx, zy); });
    EXPECT_EQ(got, (Visits{{0, 0}, {0, 149}}));
}
