#pragma once
// A player's summon as it follows its owner to another map: 27 bytes and 16
// per buff. Its lifetime travels as what is left of it.
#include <string>
#include <vector>

#include "tagMGSummonBuff.h"
#include "foundation/BaseType.h"

struct tagMGSummonChangeMap
{
    static constexpr int FixedLength = 27;
    // The buff count is one byte.
    static constexpr int MaxBuffCount = 0xFF;

    DWORD ID = 0;
    DWORD NPCID = 0;
    WORD AIType = 0;
    DWORD LV = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    DWORD LeftTime = 0; // ms of lifetime left
    // At most MaxBuffCount go out; the count says how many.
    std::vector<tagMGSummonBuff> Buffs;

    int GetBuffCount() const;
    int GetLength() const { return FixedLength + tagMGSummonBuff::Length * GetBuffCount(); }
    // Reads the record at `pos` of a buffer of `size` bytes and moves `pos`
    // past it. A record whose buffs run past the buffer is refused whole with
    // its error line: false, `pos` kept, the record left as it was.
    bool Read(const BYTE* data, int& pos, int size);
    void Write(std::string& out) const;
};
