#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/Objects/OccupiedCells.h"
#include "GameLogic/GameWorld/Sight/SightSpiral.h"

namespace
{
using Cell = std::pair<int, int>;

std::vector<Cell> Walk(int cx, int cy, int sight, int width, int height)
{
    std::vector<Cell> cells;
    SightSpiral::Walk(cx, cy, sight, width, height, [&](int x, int y) { cells.emplace_back(x, y); });
    return cells;
}

// The spiral written the other way: one step x + 1, one step y + 1, two steps
// x - 1, two steps y - 1, three steps x + 1, ... for (2s + 1)^2 - 1 steps.
std::vector<Cell> StepSpiral(int cx, int cy, int sight)
{
    std::vector<Cell> cells{{cx, cy}};
    const int total = (2 * sight + 1) * (2 * sight + 1);
    const int dx[4] = {1, 0, -1, 0};
    const int dy[4] = {0, 1, 0, -1};
    int x = cx;
    int y = cy;
    for (int run = 1, dir = 0; int(cells.size()) < total; ++run)
        for (int twice = 0; twice < 2; ++twice, dir = (dir + 1) % 4)
            for (int s = 0; s < run && int(cells.size()) < total; ++s)
            {
                x += dx[dir];
                y += dy[dir];
                cells.emplace_back(x, y);
            }
    return cells;
}

std::vector<Cell> OnMap(const std::vector<Cell>& cells, int width, int height)
{
    std::vector<Cell> kept;
    for (const Cell& c : cells)
        if (c.first >= 0 && c.second >= 0 && c.first < width && c.second < height)
            kept.push_back(c);
    return kept;
}
} // namespace

TEST(SightSpiral, SightOneVisitsTheNineCellsInRingOrder)
{
    const std::vector<Cell> expected = {{10, 10}, {11, 10}, {11, 11}, {10, 11}, {9, 11},
                                        {9, 10},  {9, 9},   {10, 9},  {11, 9}};
    EXPECT_EQ(Walk(10, 10, 1, 100, 100), expected);
}

TEST(SightSpiral, SightTwoVisitsTwentyFiveCells)
{
    std::vector<Cell> cells = Walk(10, 10, 2, 100, 100);
    ASSERT_EQ(cells.size(), 25u);
    EXPECT_EQ(cells[9], Cell(12, 9));   // the 10th: (cx + 2, cy - 1)
    EXPECT_EQ(cells[24], Cell(12, 8));  // the 25th: (cx + 2, cy - 2)
}

TEST(SightSpiral, RingWalkEqualsTheStepRuleWithCellsOffTheMapSkipped)
{
    struct Case
    {
        const char* name;
        int cx, cy, sight, width, height;
    };
    const Case cases[] = {
        {"middle, default sight", 50, 50, 16, 100, 100},
        {"corner (0, 0)", 0, 0, 16, 100, 100},
        {"far corner", 99, 99, 5, 100, 100},
        {"top edge", 40, 0, 7, 100, 60},
        {"left edge", 0, 30, 7, 100, 60},
        {"map narrower than sight", 3, 3, 16, 5, 9},
        {"one-cell map", 0, 0, 3, 1, 1},
        {"sight 0: the centre only", 7, 7, 0, 20, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.cx, c.cy, c.sight, c.width, c.height),
                  OnMap(StepSpiral(c.cx, c.cy, c.sight), c.width, c.height))
            << c.name;
}

TEST(SightSpiral, HugeSightVisitsEveryCellOnceAndStops)
{
    std::vector<Cell> cells = Walk(2, 5, 1000000, 7, 9);
    EXPECT_EQ(cells.size(), 63u);
    EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), 63u);
    EXPECT_EQ(cells, OnMap(StepSpiral(2, 5, 9), 7, 9));
}

TEST(SightSpiral, CentreOffTheMapVisitsNothing)
{
    // The collectors clamp the centre first; an unclamped one is refused.
    EXPECT_TRUE(Walk(-1, 5, 3, 10, 10).empty());
    EXPECT_TRUE(Walk(10, 5, 3, 10, 10).empty());
    EXPECT_TRUE(Walk(0, 0, 3, 0, 0).empty());
}

TEST(SightSpiral, TheWalkOverOccupiedCellsKeepsTheirOrder)
{
    struct Case
    {
        const char* name;
        int cx, cy, sight, width, height;
    };
    const Case cases[] = {
        {"middle", 50, 50, 16, 100, 100},      {"corner", 0, 0, 16, 100, 100},   {"far corner", 99, 99, 16, 100, 100},
        {"odd map", 37, 22, 9, 61, 41},        {"tiny map", 1, 2, 16, 3, 5},     {"sight 1", 8, 8, 1, 20, 20},
        {"word-sized columns", 30, 64, 40, 64, 128}, {"one row", 40, 0, 50, 130, 1},
    };
    std::mt19937 random(7);
    for (const Case& c : cases)
        for (int fill : {0, 3, 30, 100})
        {
            OccupiedCells occupied;
            occupied.Init(c.width, c.height);
            std::set<Cell> cells;
            for (int x = 0; x < c.width; ++x)
                for (int y = 0; y < c.height; ++y)
                    if (int(random() % 100) < fill)
                    {
                        occupied.Set(x, y, true);
                        cells.emplace(x, y);
                    }
            // Cells marked and then emptied again are empty.
            occupied.Set(c.width - 1, c.height - 1, true);
            occupied.Set(c.width - 1, c.height - 1, cells.count({c.width - 1, c.height - 1}) == 1);
            std::vector<Cell> walked;
            SightSpiral::WalkOccupied(c.cx, c.cy, c.sight, c.width, c.height, occupied,
                                      [&](int x, int y) { walked.emplace_back(x, y); });
            std::vector<Cell> expected;
            for (const Cell& cell : Walk(c.cx, c.cy, c.sight, c.width, c.height))
                if (cells.count(cell))
                    expected.push_back(cell);
            EXPECT_EQ(walked, expected) << c.name << ", " << fill << "% occupied";
        }
}
