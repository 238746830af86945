#pragma once
// A player's summoned pet as it follows its owner to another map: 42 bytes
// and 16 per buff. Still written by hand: its buffs are tagMGSummonBuff, which
// is not declared in a record table yet; its reader already has the name and
// the rule of a table's `read whole`.
#include <string>
#include <vector>

#include "tagMGSummonBuff.h"
#include "foundation/BaseType.h"

struct tagMGSummonPetChangeMap
{
    static constexpr int FixedLength = 42;
    // The buff count is one byte.
    static constexpr int MaxBuffCount = 0xFF;

    DWORD PetID = 0;
    DWORD MaxHP = 0;
    DWORD MaxHPEx = 0;
    DWORD MinAtk = 0;
    DWORD Def = 0;
    DWORD MAtkMin = 0;
    DWORD MDef = 0;
    DWORD LeftPoints = 0;
    DWORD Grade = 0;
    DWORD QualityLV = 0;
    BYTE IsTraining = 0;
    // At most MaxBuffCount go out; the count says how many.
    std::vector<tagMGSummonBuff> Buffs;

    int GetBuffCount() const;
    int GetLength() const { return FixedLength + tagMGSummonBuff::Length * GetBuffCount(); }
    // Reads the record at `pos` of a buffer of `size` bytes and moves `pos`
    // past it. A record whose buffs run past the buffer is refused whole with
    // its error line: false, `pos` kept, the record left as it was.
    bool ReadWhole(const BYTE* data, int& pos, int size);
    void Write(std::string& out) const;
};
