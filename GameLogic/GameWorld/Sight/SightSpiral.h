#pragma once
// The order in which the spiral sight collection visits the cells around its
// centre: the centre, then ring after ring outward, each ring r starting at
// (cx + r, cy - r + 1), going down its right column to (cx + r, cy + r), left
// along its bottom row to (cx - r, cy + r), up its left column to
// (cx - r, cy - r) and right along its top row to (cx + r, cy - r). Nearer
// rings come first, so a capped sight list fills from the centre outward.
//
// Cells outside the map are never handed out; the parts of a ring that lie
// outside are skipped whole, and rings that lie wholly outside end the walk, so
// a huge sight costs no more than the map itself.
#include <algorithm>

class SightSpiral
{
public:
    // Calls visit(x, y) for every cell of the square of side 2 * sight + 1
    // around (cx, cy) that lies inside a map of width x height cells, in
    // spiral order. A sight below 1 visits the centre only. visit returns
    // nothing.
    template <class Visit>
    static void Walk(int cx, int cy, int sight, int width, int height, Visit&& visit)
    {
        WalkOccupied(cx, cy, sight, width, height, EveryCell{}, visit);
    }

    // The same walk over the occupied cells only, as occupied (an
    // OccupiedCells) tells them: the cells it visits come in the same order,
    // and each stretch of a ring is searched a word of cells at a time. Each
    // ring goes down its right column, left along its bottom row, up its left
    // column and right along its top row.
    template <class Occupied, class Visit>
    static void WalkOccupied(int cx, int cy, int sight, int width, int height, const Occupied& occupied, Visit&& visit)
    {
        if (cx < 0 || cy < 0 || cx >= width || cy >= height)
            return;
        if (occupied.Test(cx, cy))
            visit(cx, cy);
        const int reach = std::max(std::max(cx, width - 1 - cx), std::max(cy, height - 1 - cy));
        const int rings = std::min(sight, reach);
        const int maxX = width - 1;
        const int maxY = height - 1;
        for (int r = 1; r <= rings; ++r)
        {
            const int left = cx - r;
            const int right = cx + r;
            const int top = cy - r;
            const int bottom = cy + r;
            if (right <= maxX)
                Column(occupied, right, std::max(top + 1, 0), std::min(bottom, maxY), false, visit);
            if (bottom <= maxY)
                Row(occupied, bottom, std::max(left, 0), std::min(right - 1, maxX), true, visit);
            if (left >= 0)
                Column(occupied, left, std::max(top, 0), std::min(bottom - 1, maxY), true, visit);
            if (top >= 0)
                Row(occupied, top, std::max(left + 1, 0), std::min(right, maxX), false, visit);
        }
    }

private:
    // Every cell counts as occupied: the plain walk.
    struct EveryCell
    {
        static bool Test(int, int) { return true; }
        template <class F>
        static void ForColumn(int, int y0, int y1, bool descending, F&& f)
        {
            if (descending)
                for (int y = y1; y >= y0; --y)
                    f(y);
            else
                for (int y = y0; y <= y1; ++y)
                    f(y);
        }
        template <class F>
        static void ForRow(int, int x0, int x1, bool descending, F&& f)
        {
            ForColumn(0, x0, x1, descending, f);
        }
    };

    template <class Occupied, class Visit>
    static void Column(const Occupied& occupied, int x, int y0, int y1, bool descending, Visit& visit)
    {
        if (y0 <= y1)
            occupied.ForColumn(x, y0, y1, descending, [&](int y) { visit(x, y); });
    }
    template <class Occupied, class Visit>
    static void Row(const Occupied& occupied, int y, int x0, int x1, bool descending, Visit& visit)
    {
        if (x0 <= x1)
            occupied.ForRow(y, x0, x1, descending, [&](int x) { visit(x, y); });
    }
};
