/*
 * Loads a map's cell flags from a binary file and answers movement questions from them: whether a
 * cell can be entered, whether a straight walk or jump is open, and how far one gets along a line.
 * LoadCells has to succeed first; until then the map is 0 x 0 and every position lies outside it.
 * The line questions share WalkLine, which hands them one cell at a time, and judge each cell
 * through Cell or Passable, where the bounds are checked.
 */
#include "MapCellData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/ByteCursor.h"
#include "foundation/LogFront.h"

namespace
{
const char kMagic[4] = {'M', 'C', 'O', 'L'};
constexpr size_t kHeaderSize = 12;

// Visits the cells of the straight line from (x1, y1) to (x2, y2), both ends
// included, until visit returns false.
template <class Visit>
void WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Visit visit)
{
    // Integer line stepping: dx is kept positive and dy negative, so err alone tells which axis is
    // due. From (0,0) to (3,1) err starts at 2 and the cells are (0,0), (1,0), (2,1), (3,1).
    const int64_t dx = std::llabs(x2 - x1);
    const int64_t dy = -std::llabs(y2 - y1);
    const int64_t sx = x1 < x2 ? 1 : -1;
    const int64_t sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x1;
    int64_t y = y1;
    for (;;)
    {
        if (!visit(x, y) || (x == x2 && y == y2))
            return;
        // Taken once, before err changes, because both tests must judge the same state. When both
        // hold the step is diagonal, and the two cells beside it are not visited. Ties depend on
        // the direction: (0,0) to (2,1) passes (1,1), the way back passes (1,0).
        const int64_t e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

// A diagonal step counts as one, as it does in WalkLine: (0,0) to (3,1) is 3.
int64_t Chebyshev(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return std::max(std::llabs(x2 - x1), std::llabs(y2 - y1));
}

TPoint Point(int64_t x, int64_t y)
{
    return TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

bool Fail(const std::string& text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a path is harmless.
    GetLog()->ConfigError("%s", text.c_str());
    return false;
}
} // namespace

bool MapCellData::LoadCells(const std::string& path, int flags)
{
    const std::string where = "Cell file " + path;
    if (flags != 0)
        return Fail(where + ": load flags " + std::to_string(flags) + " unknown, only 0 is");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(where + " cannot be opened: " + std::strerror(errno));
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(where + " cannot be read: " + std::strerror(errno));
    if (bytes.size() < kHeaderSize)
        return Fail(where + " is cut short: " + std::to_string(bytes.size()) + " bytes, its head needs " +
                    std::to_string(kHeaderSize));
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Fail(where + " is no cell file: it does not begin with MCOL");
    int pos = 4;
    const DWORD width = ReadDWORD(bytes.data(), pos, static_cast<int>(kHeaderSize));
    const DWORD height = ReadDWORD(bytes.data(), pos, static_cast<int>(kHeaderSize));
    // The side limits alone would let 65535 x 65535 through, over four billion cells; the product
    // is therefore limited too, and 4096 x 4096 just fits.
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide ||
        static_cast<uint64_t>(width) * height > kMaxCells)
        return Fail(where + ": " + std::to_string(width) + " x " + std::to_string(height) +
                    " cells; each side must be 1 .. 65535 and the map at most " + std::to_string(kMaxCells) +
                    " cells");
    const size_t expected = kHeaderSize + static_cast<size_t>(width) * height;
    // Missing and surplus bytes are both refused: 3 x 2 cells need exactly 12 + 6 = 18 bytes. Cell
    // relies on this when it indexes without a further check.
    if (bytes.size() != expected)
        return Fail(where + ": " + std::to_string(bytes.size()) + " bytes, " + std::to_string(width) + " x " +
                    std::to_string(height) + " cells need " + std::to_string(expected));
    for (size_t i = kHeaderSize; i < bytes.size(); ++i)
    {
        // Sample cells: 0x03 is walkable, 0x01 is on the map but closed, 0x31 is crossed by a jump
        // of height 3. Refused are 0x02, walkable yet off the map, and 0x33, walkable yet with a
        // jump height.
        const BYTE f = bytes[i];
        const bool valid = f & kValid;
        const bool walkable = f & kWalkable;
        const bool hasHeight = (f >> kHeightShift) != 0;
        // Bits 2 and 3 are unused; walkable cells belong to the map; only a cell
        // of the map that cannot be walked has a jump height.
        if ((f & 0x0C) || (walkable && !valid) || (hasHeight && (!valid || walkable)))
        {
            const size_t cell = i - kHeaderSize;
            char text[160];
            std::snprintf(text, sizeof text, ": byte %zu (cell %zu,%zu) holds flags 0x%02X that no cell may have", i,
                          cell % width, cell / width, f);
            return Fail(where + text);
        }
    }
    // The members change only after every check has passed, so a failed load leaves the former map
    // in use.
    m_Width = static_cast<int>(width);
    m_Height = static_cast<int>(height);
    m_Cells.assign(bytes.begin() + kHeaderSize, bytes.end());
    return true;
}

BYTE MapCellData::Cell(int64_t x, int64_t y) const
{
    // Answering 0 here makes a position outside the map neither valid nor walkable, which also
    // ends the walks of the line methods at the map's edge.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return 0;
    return m_Cells[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
}

bool MapCellData::Passable(int64_t x, int64_t y, int height) const
{
    const BYTE f = Cell(x, y);
    if (!(f & kValid))
        return false;
    if (f & kWalkable)
        return true;
    // Flags 0x31 need height 3: a jump of 3 crosses, one of 2 does not. A need of 0 blocks jumps
    // of any height.
    const int need = f >> kHeightShift;
    return need > 0 && height >= need;
}

bool MapCellData::IsValidPos(int x, int y)
{
    return Cell(x, y) & kValid;
}

bool MapCellData::CanMove(int x, int y)
{
    return Cell(x, y) & kWalkable;
}

bool MapCellData::CanLineTo(int x1, int y1, int x2, int y2)
{
    // Both ends lie on the line; checking them first also bounds the walk by the map.
    if (!CanMove(x1, y1) || !CanMove(x2, y2))
        return false;
    bool ok = true;
    // The assignment inside the return is intended: ok keeps the verdict on the last cell visited,
    // and a false one stops the walk.
    WalkLine(x1, y1, x2, y2, [&](int64_t x, int64_t y) { return ok = (Cell(x, y) & kWalkable) != 0; });
    return ok;
}

bool MapCellData::CanJump(DWORD x, DWORD y, int height)
{
    return Passable(x, y, height);
}

bool MapCellData::CanJumpTo(int x1, int y1, int x2, int y2, int height)
{
    // The start may be a cell that only a jump of this height crosses, but the landing cell must
    // be walkable.
    if (!Passable(x1, y1, height) || !CanMove(x2, y2))
        return false;
    bool ok = true;
    WalkLine(x1, y1, x2, y2, [&](int64_t x, int64_t y) { return ok = Passable(x, y, height); });
    return ok;
}

TPoint MapCellData::GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height)
{
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    const int64_t len = std::max(std::llabs(dx), std::llabs(dy));
    // Equal points give no direction, and len is a divisor below. The target comes back without a
    // look at its cell.
    if (len == 0 || dist <= 0)
        return Point(x2, y2);
    // Past twice the largest side every line has left the map.
    const int64_t d = std::min<int64_t>(dist, 2 * (kMaxSide + 1));
    auto extend = [&](int64_t delta) {
        // Scales delta to d steps along the longer axis, rounding halves away from zero. For a
        // move of (4,2) and d = 3 the results are 12/4 = 3 and 6/4 = 1.5, taken as 2.
        int64_t twice = 2 * delta * d + (delta < 0 ? -len : len);
        return twice / (2 * len);
    };
    const int64_t tx = x2 + extend(dx);
    const int64_t ty = y2 + extend(dy);
    TPoint result = Point(x2, y2);
    bool first = true;
    WalkLine(x2, y2, tx, ty, [&](int64_t x, int64_t y) {
        if (first)
        {
            first = false;
            return true;
        }
        if (!Passable(x, y, height))
            return false;
        // Cells that only the jump height crosses are passed over but never become the result, so
        // the jump ends on the last walkable cell before the first barrier, or stays at (x2, y2).
        if (Cell(x, y) & kWalkable)
            result = Point(x, y);
        return true;
    });
    return result;
}

TPoint MapCellData::LineNearToPos(int x1, int y1, int x2, int y2, int dist)
{
    TPoint result = Point(x1, y1);
    if (Chebyshev(x1, y1, x2, y2) <= dist)
        return result;
    bool first = true;
    WalkLine(x1, y1, x2, y2, [&](int64_t x, int64_t y) {
        if (first)
        {
            first = false;
            return true;
        }
        if (!(Cell(x, y) & kWalkable))
            return false;
        result = Point(x, y);
        // Stops at the first cell within dist: from (0,0) to (10,0) with dist 3 that is (7,0). If
        // (5,0) is blocked, the answer is (4,0), still farther away than asked.
        return Chebyshev(x, y, x2, y2) > dist;
    });
    return result;
}
