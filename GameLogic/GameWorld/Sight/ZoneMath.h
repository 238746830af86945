#pragma once
// The one home of the zone grid's coordinate arithmetic. Every other piece of
// the world (the grid itself, the sight collectors, the reborn refresh) asks
// here how a cell maps to its 4 x 4 zone, how large the zone layer is, and how
// a coordinate is clamped into the map.
#include <cstdint>

class ZoneMath
{
public:
    // Cells per zone side.
    static constexpr int ZoneSize = 4;
    // The unset coordinate of an object that stands nowhere.
    static constexpr int Unset = -1;

    // The zone coordinate of a cell coordinate: division toward zero, except
    // that the unset coordinate -1 stays -1 (so -2 and -3 fall into zone 0).
    static constexpr int CellToZone(int cell)
    {
        return cell == Unset ? Unset : cell / ZoneSize;
    }

    // The first cell coordinate of a zone.
    static constexpr int ZoneFirstCell(int zone) { return zone * ZoneSize; }

    // Zone columns (or rows) of a map side: one more than the whole zones, so a
    // side that is a multiple of 4 has a last zone that starts outside the map.
    static constexpr int ZoneCount(int cells) { return cells / ZoneSize + 1; }

    // Clamps a coordinate into 0 .. size - 1: negative gives 0, beyond the edge
    // the last cell. A side of 0 cells has no cell: -1 (which no grid accepts).
    static constexpr int Clamp(int coord, int size)
    {
        if (coord >= size)
            return size - 1;
        return coord < 0 ? 0 : coord;
    }

    // Whether a cell coordinate pair lies inside a map of width x height cells.
    static constexpr bool InMap(int x, int y, int width, int height)
    {
        return x >= 0 && y >= 0 && x < width && y < height;
    }

    // The zones that a sight box around a centre covers on one axis: from the
    // zone of the clamped low edge to the zone of the clamped high edge.
    struct ZoneSpan
    {
        int Low;
        int High;
    };
    static constexpr ZoneSpan SightZoneSpan(int centre, int sight, int size)
    {
        // 64-bit so that a huge sight set by a script cannot overflow the edges.
        int64_t low = int64_t(centre) - sight;
        int64_t high = int64_t(centre) + sight;
        return {CellToZone(Clamp64(low, size)), CellToZone(Clamp64(high, size))};
    }

private:
    static constexpr int Clamp64(int64_t coord, int size)
    {
        if (coord >= size)
            return size - 1;
        return coord < 0 ? 0 : int(coord);
    }
};
