#pragma once
// The cells of the hosted map, read from its cell file (data/FORMATS.md): for
// every cell whether it belongs to the map, whether it can be walked, and how
// high a jump must be to cross it.
#include <string>
#include <vector>

#include "foundation/GameDataTables.h"

class MapCellData : public IMapCellData
{
public:
    // Cell flags of the file.
    static constexpr BYTE kValid = 0x01;
    static constexpr BYTE kWalkable = 0x02;
    static constexpr BYTE kHeightShift = 4; // bits 4-7: height a jump needs, 0 = cannot be crossed
    static constexpr int kMaxSide = 65535;  // positions are 16-bit, 0xFFFF meaning "nowhere"
    static constexpr size_t kMaxCells = 16u * 1024u * 1024u;

    bool LoadCells(const std::string& path, int flags) override;
    int GetWidth() override { return m_Width; }
    int GetHeight() override { return m_Height; }
    bool CanMove(int x, int y) override;
    bool IsValidPos(int x, int y) override;
    bool CanLineTo(int x1, int y1, int x2, int y2) override;
    bool CanJump(DWORD x, DWORD y, int height) override;
    bool CanJumpTo(int x1, int y1, int x2, int y2, int height) override;
    TPoint GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height) override;
    TPoint LineNearToPos(int x1, int y1, int x2, int y2, int dist) override;

private:
    // The flags of (x, y), 0 outside the map.
    BYTE Cell(int64_t x, int64_t y) const;
    // A jump of that height crosses (x, y); height 0 crosses walkable cells only.
    bool Passable(int64_t x, int64_t y, int height) const;

    int m_Width = 0;
    int m_Height = 0;
    std::vector<BYTE> m_Cells; // row by row: index y * width + x
};
