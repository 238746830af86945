/*
 * Checks the whole-number and floating-point cell distances against a table, the whole-number one
 * in both directions, then with coordinates whose squares exceed 32 bits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/Geometry.h"

TEST(Geometry, DistancesBetweenCells)
{
    struct Case
    {
        int x1, y1, x2, y2;
        // The distance with its fraction dropped, not rounded: 70710.678 further down is expected
        // as 70710.
        int whole;
        double exact;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 5, 5.0},
        {0, 0, 1, 1, 1, std::sqrt(2.0)},
        {5, 5, 5, 5, 0, 0.0},
        {10, 3, 2, 9, 10, 10.0},
        {-3, 0, 0, -4, 5, 5.0},
        {0, 0, 0, 7, 7, 7.0},
        {100, 100, 101, 103, 3, std::sqrt(10.0)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetDistance(c.x1, c.y1, c.x2, c.y2), c.whole);
        EXPECT_EQ(GetDistance(c.x2, c.y2, c.x1, c.y1), c.whole);
        EXPECT_DOUBLE_EQ(CalcDistance(c.x1, c.y1, c.x2, c.y2), c.exact);
    }
}

TEST(Geometry, FarApartPointsDoNotWrap)
{
    // 50000 cells apart on both axes: the 32-bit sum of squares would wrap negative.
    EXPECT_EQ(GetDistance(0, 0, 50000, 50000), 70710);
    EXPECT_NEAR(CalcDistance(0, 0, 50000, 50000), 70710.678, 0.001);
    // The exact distance, about 6.07e9, does not fit an int, so the largest int is expected.
    EXPECT_EQ(GetDistance(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MAX);
}
