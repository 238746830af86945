#pragma once
// Which cells of a map list any object: one bit per cell, kept twice, once
// column by column and once row by row, so that a walk along a stretch of a
// column or of a row finds the occupied cells a word of 64 cells at a time.
// The spiral sight collection walks such stretches; on a map of some size
// most of its cells are empty.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class OccupiedCells
{
public:
    // A map of width x height cells, every one of them empty.
    void Init(int width, int height)
    {
        m_Width = width;
        m_Height = height;
        const size_t words = (size_t(width) * size_t(height) + 63) / 64;
        m_ByColumn.assign(words, 0);
        m_ByRow.assign(words, 0);
    }

    // Marks the cell (x, y) of the map as occupied or empty.
    void Set(int x, int y, bool occupied)
    {
        SetBit(m_ByColumn, size_t(x) * size_t(m_Height) + size_t(y), occupied);
        SetBit(m_ByRow, size_t(y) * size_t(m_Width) + size_t(x), occupied);
    }

    bool Test(int x, int y) const
    {
        const size_t bit = size_t(x) * size_t(m_Height) + size_t(y);
        return (m_ByColumn[bit >> 6] >> (bit & 63)) & 1u;
    }

    // Calls visit(y) for every occupied cell (x, y) with y from y0 to y1 of
    // the map (y0 <= y1), upward in y or, with descending, downward.
    template <class Visit>
    void ForColumn(int x, int y0, int y1, bool descending, Visit&& visit) const
    {
        const size_t base = size_t(x) * size_t(m_Height);
        Scan(m_ByColumn, base + size_t(y0), base + size_t(y1), descending,
             [&](size_t bit) { visit(int(bit - base)); });
    }

    // Calls visit(x) for every occupied cell (x, y) with x from x0 to x1 of
    // the map (x0 <= x1), upward in x or, with descending, downward.
    template <class Visit>
    void ForRow(int y, int x0, int x1, bool descending, Visit&& visit) const
    {
        const size_t base = size_t(y) * size_t(m_Width);
        Scan(m_ByRow, base + size_t(x0), base + size_t(x1), descending, [&](size_t bit) { visit(int(bit - base)); });
    }

private:
    static void SetBit(std::vector<uint64_t>& bits, size_t bit, bool on)
    {
        const uint64_t mask = uint64_t(1) << (bit & 63);
        if (on)
            bits[bit >> 6] |= mask;
        else
            bits[bit >> 6] &= ~mask;
    }

    // The set bits from lo to hi (both included), in either order.
    template <class Visit>
    static void Scan(const std::vector<uint64_t>& bits, size_t lo, size_t hi, bool descending, Visit&& visit)
    {
        const size_t firstWord = lo >> 6;
        const size_t lastWord = hi >> 6;
        const uint64_t firstMask = ~uint64_t(0) << (lo & 63);
        const uint64_t lastMask = ~uint64_t(0) >> (63 - (hi & 63));
        if (!descending)
        {
            for (size_t w = firstWord; w <= lastWord; ++w)
            {
                uint64_t word = bits[w];
                if (w == firstWord)
                    word &= firstMask;
                if (w == lastWord)
                    word &= lastMask;
                for (; word != 0; word &= word - 1)
                    visit(w * 64 + size_t(std::countr_zero(word)));
            }
            return;
        }
        for (size_t w = lastWord + 1; w-- > firstWord;)
        {
            uint64_t word = bits[w];
            if (w == firstWord)
                word &= firstMask;
            if (w == lastWord)
                word &= lastMask;
            while (word != 0)
            {
                const int top = 63 - std::countl_zero(word);
                visit(w * 64 + size_t(top));
                word &= ~(uint64_t(1) << top);
            }
        }
    }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint64_t> m_ByColumn;
    std::vector<uint64_t> m_ByRow;
};
