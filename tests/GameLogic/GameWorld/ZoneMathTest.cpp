#include <gtest/gtest.h>

#include "GameLogic/GameWorld/Sight/ZoneMath.h"

TEST(ZoneMath, CellToZoneDividesTowardZeroAndKeepsTheUnsetCoordinate)
{
    struct Case
    {
        int cell;
        int zone;
    };
    const Case cases[] = {
        {-1, -1}, // the unset position stays unset
        {-2, 0},  {-3, 0}, // division toward zero
        {-4, -1}, {-5, -1},
        {0, 0},   {3, 0},  {4, 1}, {7, 1}, {8, 2}, {9, 2},
        {65535, 16383},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneMath::CellToZone(c.cell), c.zone) << "cell " << c.cell;
}

TEST(ZoneMath, ZoneLayerHasOneMoreColumnThanWholeZones)
{
    struct Case
    {
        int cells;
        int zones;
    };
    // A side that is a multiple of 4 gets an edge zone that starts outside the map.
    const Case cases[] = {{10, 3}, {7, 2}, {8, 3}, {4, 2}, {3, 1}, {1, 1}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ZoneMath::ZoneCount(c.cells), c.zones) << c.cells << " cells";
    EXPECT_EQ(ZoneMath::ZoneFirstCell(2), 8);
    // A map of 10 x 7: 3 x 2 zones, and its last cell (9, 6) lies in zone (2, 1).
    EXPECT_EQ(ZoneMath::CellToZone(9), 2);
    EXPECT_EQ(ZoneMath::CellToZone(6), 1);
    // With width 8 the edge zone column 2 starts at x = 8, outside the map.
    EXPECT_FALSE(ZoneMath::InMap(ZoneMath::ZoneFirstCell(2), 0, 8, 8));
}

TEST(ZoneMath, ClampKeepsCoordinatesOnTheMap)
{
    struct Case
    {
        int coord;
        int size;
        int clamped;
    };
    const Case cases[] = {
        {-5, 100, 0}, {0, 100, 0}, {50, 100, 50}, {99, 100, 99}, {100, 100, 99}, {150, 100, 99},
        {-1, 1, 0},   {5, 1, 0},
        {0, 0, -1}, // a side without cells has no cell to clamp to
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneMath::Clamp(c.coord, c.size), c.clamped) << c.coord << " in " << c.size;
}

TEST(ZoneMath, SightZoneSpanCoversTheClampedSightBox)
{
    struct Case
    {
        int centre;
        int sight;
        int size;
        int low;
        int high;
    };
    const Case cases[] = {
        {50, 16, 100, 8, 16},  // 34 .. 66
        {0, 16, 100, 0, 4},    // -16 .. 16, clamped to 0
        {99, 16, 100, 20, 24}, // 83 .. 115, clamped to 99
        {150, 16, 100, 24, 24}, // a centre beyond the edge sees the edge
        {5, 0, 100, 1, 1},
        {5, 2000000000, 100, 0, 24}, // no overflow for a huge sight
        {-2000000000, 2000000000, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        ZoneMath::ZoneSpan span = ZoneMath::SightZoneSpan(c.centre, c.sight, c.size);
        EXPECT_EQ(span.Low, c.low) << c.centre << " sight " << c.sight;
        EXPECT_EQ(span.High, c.high) << c.centre << " sight " << c.sight;
    }
}
