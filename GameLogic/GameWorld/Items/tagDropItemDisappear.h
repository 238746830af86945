#pragma once
// Items on the ground left a player's sight (7, 2): the map-item IDs, each in
// 16 bits, behind a 16-bit count.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagDropItemDisappear
{
    static constexpr int FixedLength = 4;
    static constexpr BYTE Cmd = 0x07;
    static constexpr BYTE SubCmd = 0x02;
    // The count is one 16-bit word.
    static constexpr int MaxCount = 0xFFFF;

    // Written as the count; the record carries at most MaxCount of them.
    std::vector<WORD> MapItemIDs;

    int GetCount() const;
    int GetLength() const { return FixedLength + 2 * GetCount(); }
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;
};
