#pragma once
// A map of our own for the grid and sight tests: every cell of width x height
// is valid and walkable unless a test says otherwise. It answers any position
// it is asked about, also outside the map, as a careless library might: the
// grid must not rely on it to keep its arrays safe.
#include <set>
#include <utility>

#include "foundation/GameDataTables.h"

class FakeMapCells : public IMapCellData
{
public:
    FakeMapCells(int width, int height) : m_Width(width), m_Height(height) {}

    void SetInvalid(int x, int y) { m_Invalid.emplace(x, y); }
    void SetBlocked(int x, int y) { m_Blocked.emplace(x, y); }
    // Answer "valid" for positions outside the map as well.
    void SetCareless(bool careless) { m_Careless = careless; }

    bool LoadCells(const std::string&, int) override { return true; }
    int GetWidth() override { return m_Width; }
    int GetHeight() override { return m_Height; }
    bool CanMove(int x, int y) override { return IsValidPos(x, y) && !m_Blocked.count({x, y}); }
    bool IsValidPos(int x, int y) override
    {
        const bool inside = x >= 0 && y >= 0 && x < m_Width && y < m_Height;
        return (inside || m_Careless) && !m_Invalid.count({x, y});
    }
    bool CanLineTo(int x1, int y1, int x2, int y2) override { return x1 + y1 + x2 + y2 == 10; }
    bool CanJump(DWORD x, DWORD y, int height) override { return x + y == DWORD(height); }
    bool CanJumpTo(int x1, int, int, int, int height) override { return x1 == height; }
    TPoint GetExtendPos(int x1, int y1, int, int, int dist, int) override { return TPoint{x1 + dist, y1}; }
    TPoint LineNearToPos(int, int, int x2, int y2, int dist) override { return TPoint{x2 - dist, y2}; }

private:
    int m_Width;
    int m_Height;
    bool m_Careless = false;
    std::set<std::pair<int, int>> m_Invalid;
    std::set<std::pair<int, int>> m_Blocked;
};
