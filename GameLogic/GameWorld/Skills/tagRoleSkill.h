#pragma once
// One learnt skill in a player's (or a pet's) save data: 18 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagRoleSkill
{
    static constexpr int Length = 18;

    DWORD PlayerID;
    WORD SkillID;
    DWORD RemainTime;
    DWORD Proficiency;
    BYTE Reserved[4];

    tagRoleSkill();
    int GetLength() const { return Length; }
    // As every fixed record: a nonzero `length` below 18 refuses (0); another
    // mismatch is logged with the given bytes. `avail` bounds what is read.
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
