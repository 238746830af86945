#pragma once
// One battle formation of a player as the save data holds it: 35 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagBattleFormation
{
    static constexpr int Length = 35;

    DWORD FormationID;
    DWORD PlayerID;   // the owning player's object ID
    BYTE IsActive;
    WORD LV;
    DWORD Pos1;
    DWORD Pos2;
    DWORD Pos3;
    DWORD Pos4;
    DWORD Pos5;
    BYTE Reserved[4];   // 0 in a new formation, written back as loaded

    tagBattleFormation();
    void Clear();
    int GetLength() const { return Length; }
    // As every fixed record: a nonzero `length` below 35 refuses (0); another
    // mismatch is logged with the given bytes. `avail` bounds what is read:
    // fewer than 35 bytes there refuse the record too. The record is zeroed
    // first, so a refused record stays zero. Returns 35, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
