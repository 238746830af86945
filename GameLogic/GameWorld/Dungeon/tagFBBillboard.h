#pragma once
// The billboard of a dungeon as one player's client sees it (3, 33): the
// receiver's own place and points, then the ranked players, best first.
#include <string>
#include <vector>

#include "foundation/BaseType.h"
#include "tagFBBillboardPlayer.h"

struct tagFBBillboard
{
    static constexpr int FixedLength = 7;
    static constexpr BYTE Cmd = 3;
    static constexpr BYTE SubCmd = 33;
    // PlayerCount is one byte.
    static constexpr int MaxPlayerCount = 255;

    // The low 16 bits of the receiver's place and points.
    WORD MyBillboardIndex = 0;
    WORD MyPoint = 0;
    // Written as PlayerCount; the record carries at most MaxPlayerCount.
    std::vector<tagFBBillboardPlayer> Players;

    int GetPlayerCount() const;
    int GetLength() const;
    // Appends the record's bytes to `out`.
    void Write(std::string& out) const;
};
