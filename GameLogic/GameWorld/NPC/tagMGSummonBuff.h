#pragma once
// One buff of a summon or a pet that follows its owner to another map: 16
// bytes, the kind of the list that holds it, its skill, remaining time and
// value, and its caster.
#include <string>

#include "foundation/BaseType.h"

struct tagMGSummonBuff
{
    static constexpr int Length = 16;

    BYTE BuffType = 0;  // TBuffType of the list that holds the buff
    WORD SkillID = 0;
    DWORD RemainTime = 0;
    DWORD Value = 0;
    DWORD OwnerID = 0;  // the caster's object ID
    BYTE OwnerType = 0; // the caster's object type

    // Reads the 16 bytes at `pos` of a buffer of `size` bytes and moves `pos`
    // past them; false (nothing read, `pos` kept) when they do not fit.
    bool Read(const BYTE* data, int& pos, int size);
    void Write(std::string& out) const;
};
