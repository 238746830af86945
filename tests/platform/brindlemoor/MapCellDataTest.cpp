#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/brindlemoor/core/MapCellData.h"
#include "tests/common/LogCapture.h"

namespace
{
// A 5 x 4 map, written out byte by byte:
//   y0  walk walk walk walk walk
//   y1  walk wall walk pond walk     wall: 0x21, a jump of height 2 crosses it
//   y2  walk wall walk walk walk     pond: 0x01, part of the map, never crossed
//   y3  ---- walk walk walk ----     ----: not part of the map
const unsigned char kCells[] = {
    'M',  'C',  'O',  'L',                   // signature
    0x05, 0x00, 0x00, 0x00,                  // width 5
    0x04, 0x00, 0x00, 0x00,                  // height 4
    0x03, 0x03, 0x03, 0x03, 0x03,            // y 0
    0x03, 0x21, 0x03, 0x01, 0x03,            // y 1
    0x03, 0x21, 0x03, 0x03, 0x03,            // y 2
    0x00, 0x03, 0x03, 0x03, 0x00,            // y 3
};

std::string Bytes(const unsigned char* p, size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), n);
}

class MapCellDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Dir.Write("Test.col", Bytes(kCells, sizeof kCells));
        ASSERT_TRUE(m_Cells.LoadCells(m_Path, 0));
    }

    TempDir m_Dir;
    std::string m_Path;
    MapCellData m_Cells;
    LogCapture m_Log;
};

TEST_F(MapCellDataTest, ReadsSizeAndCellFlags)
{
    EXPECT_EQ(m_Cells.GetWidth(), 5);
    EXPECT_EQ(m_Cells.GetHeight(), 4);
    struct Case
    {
        int x, y;
        bool valid, walkable;
    };
    const Case cases[] = {
        {0, 0, true, true},   {4, 0, true, true},    {1, 1, true, false},  {3, 1, true, false},
        {2, 1, true, true},   {0, 3, false, false},  {4, 3, false, false}, {1, 3, true, true},
        {-1, 0, false, false}, {0, -1, false, false}, {5, 0, false, false}, {0, 4, false, false},
        {INT32_MIN, INT32_MIN, false, false}, {INT32_MAX, 0, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Cells.IsValidPos(c.x, c.y), c.valid) << c.x << "," << c.y;
        EXPECT_EQ(m_Cells.CanMove(c.x, c.y), c.walkable) << c.x << "," << c.y;
    }
}

TEST_F(MapCellDataTest, LineAndJumpTests)
{
    EXPECT_TRUE(m_Cells.CanLineTo(0, 0, 4, 0));
    EXPECT_TRUE(m_Cells.CanLineTo(0, 0, 0, 2));
    EXPECT_TRUE(m_Cells.CanLineTo(2, 0, 2, 3));
    EXPECT_FALSE(m_Cells.CanLineTo(0, 1, 4, 1)); // wall at (1, 1)
    EXPECT_FALSE(m_Cells.CanLineTo(0, 0, 0, 3)); // ends off the map
    EXPECT_FALSE(m_Cells.CanLineTo(-5, 0, 4, 0));
    EXPECT_FALSE(m_Cells.CanLineTo(0, 0, INT32_MAX, INT32_MAX));

    EXPECT_TRUE(m_Cells.CanJump(2, 1, 0)); // walkable
    EXPECT_TRUE(m_Cells.CanJump(1, 1, 2)); // the wall needs height 2
    EXPECT_FALSE(m_Cells.CanJump(1, 1, 1));
    EXPECT_FALSE(m_Cells.CanJump(3, 1, 15)); // the pond is never crossed
    EXPECT_FALSE(m_Cells.CanJump(4, 3, 15)); // off the map
    EXPECT_FALSE(m_Cells.CanJump(0xFFFFFFFFu, 0, 15));

    EXPECT_TRUE(m_Cells.CanJumpTo(0, 1, 2, 1, 2));
    EXPECT_FALSE(m_Cells.CanJumpTo(0, 1, 2, 1, 1));
    EXPECT_FALSE(m_Cells.CanJumpTo(2, 1, 4, 1, 9)); // crosses the pond
    EXPECT_FALSE(m_Cells.CanJumpTo(0, 2, 1, 2, 9)); // lands on the wall
    EXPECT_FALSE(m_Cells.CanJumpTo(0, 0, 0, 3, 9)); // lands off the map
}

TEST_F(MapCellDataTest, PointSearches)
{
    auto eq = [](TPoint p, int x, int y) { return p.X == x && p.Y == y; };
    // Beyond (1, 0), away from (0, 0).
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(0, 0, 1, 0, 2, 0), 3, 0));
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(0, 0, 1, 0, 100, 0), 4, 0)); // stops at the edge
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(0, 0, 1, 0, INT32_MAX, 0), 4, 0));
    // Westward from (3, 2): the wall stops a walk, a jump of height 2 crosses it.
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(4, 2, 3, 2, 3, 0), 2, 2));
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(4, 2, 3, 2, 3, 2), 0, 2));
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(2, 2, 2, 2, 3, 0), 2, 2)); // no direction
    EXPECT_TRUE(eq(m_Cells.GetExtendPos(0, 0, 1, 0, 0, 0), 1, 0)); // no distance

    // Toward (4, 0) until within 1 cell of it.
    EXPECT_TRUE(eq(m_Cells.LineNearToPos(0, 0, 4, 0, 1), 3, 0));
    EXPECT_TRUE(eq(m_Cells.LineNearToPos(0, 0, 4, 0, 0), 4, 0));
    EXPECT_TRUE(eq(m_Cells.LineNearToPos(0, 1, 4, 1, 0), 0, 1)); // blocked at once by the wall
    EXPECT_TRUE(eq(m_Cells.LineNearToPos(2, 0, 2, 3, 5), 2, 0)); // already near
    EXPECT_TRUE(eq(m_Cells.LineNearToPos(0, 0, INT32_MAX, 0, 0), 4, 0)); // the map ends first
}

TEST_F(MapCellDataTest, BrokenFilesAreRefusedAndTheCellsStay)
{
    auto with = [](size_t at, unsigned char value) {
        std::string b = Bytes(kCells, sizeof kCells);
        b[at] = static_cast<char>(value);
        return b;
    };
    const std::string good = Bytes(kCells, sizeof kCells);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message; // after "Cell file <path>"
    };
    const Case cases[] = {
        {"cut head", good.substr(0, 11), " is cut short: 11 bytes, its head needs 12"},
        {"signature", with(0, 'X'), " is no cell file: it does not begin with MCOL"},
        {"zero width", with(4, 0), ": 0 x 4 cells; each side must be 1 .. 65535 and the map at most 16777216 cells"},
        {"wide", with(6, 1), ": 65541 x 4 cells; each side must be 1 .. 65535 and the map at most 16777216 cells"},
        {"cut cells", good.substr(0, good.size() - 1), ": 31 bytes, 5 x 4 cells need 32"},
        {"extra byte", good + '\x03', ": 33 bytes, 5 x 4 cells need 32"},
        {"walkable off the map", with(12, 0x02), ": byte 12 (cell 0,0) holds flags 0x02 that no cell may have"},
        {"unused bit", with(13, 0x07), ": byte 13 (cell 1,0) holds flags 0x07 that no cell may have"},
        {"height on walkable", with(17, 0x23), ": byte 17 (cell 0,1) holds flags 0x23 that no cell may have"},
        {"height off the map", with(31, 0x10), ": byte 31 (cell 4,3) holds flags 0x10 that no cell may have"},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        std::string path = m_Dir.Write("Bad.col", c.bytes);
        EXPECT_FALSE(m_Cells.LoadCells(path, 0)) << c.name;
        EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Cell file " + path + c.message}) << c.name;
        EXPECT_EQ(m_Cells.GetWidth(), 5) << c.name;
        EXPECT_TRUE(m_Cells.CanJump(1, 1, 2)) << c.name;
        EXPECT_FALSE(m_Cells.IsValidPos(4, 3)) << c.name;
    }

    m_Log.Clear();
    EXPECT_FALSE(m_Cells.LoadCells(m_Dir.Path() + "/None.col", 0));
    EXPECT_FALSE(m_Cells.LoadCells(m_Path, 1));
    auto lines = m_Log.Texts(lsConfigError);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Cell file " + m_Dir.Path() + "/None.col cannot be opened: No such file or directory");
    EXPECT_EQ(lines[1], "Cell file " + m_Path + ": load flags 1 unknown, only 0 is");
    EXPECT_EQ(m_Cells.GetHeight(), 4);
}

TEST(MapCellData, NothingIsValidBeforeALoad)
{
    MapCellData cells;
    EXPECT_EQ(cells.GetWidth(), 0);
    EXPECT_FALSE(cells.IsValidPos(0, 0));
    EXPECT_FALSE(cells.CanMove(0, 0));
    EXPECT_FALSE(cells.CanLineTo(0, 0, 0, 0));
    TPoint p = cells.LineNearToPos(1, 2, 5, 5, 0);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 2);
}
} // namespace
