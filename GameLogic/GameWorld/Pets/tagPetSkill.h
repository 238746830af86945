#pragma once
// One learnt skill of a pet as its owner's save data holds it: 18 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPetSkill
{
    static constexpr int Length = 18;

    DWORD PetID = 0;
    DWORD PlayerID = 0;
    WORD SkillID = 0;
    DWORD RemainTime = 0;
    // 4 reserved bytes: written 0, not kept.

    int GetLength() const { return Length; }
    // Reads 18 bytes from at most `avail`. A `length` given and not 18 is
    // logged with the given bytes; fewer than 18 bytes to read refuse the
    // record with its error line (0, the record as it was).
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
