#pragma once
// A pet's learnt skills, told to its owner's client (0x16, 5): 7 bytes and 8
// per skill behind a one-byte count.
#include <string>
#include <vector>

#include "tagPetSkillInfo.h"
#include "foundation/BaseType.h"

struct tagRefreshPetSkill
{
    static constexpr int FixedLength = 7;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x05;
    // The count is one byte.
    static constexpr int MaxSkillCount = 0xFF;

    DWORD PetID = 0;
    // At most MaxSkillCount go out.
    std::vector<tagPetSkillInfo> Skills;

    int GetSkillCount() const;
    int GetLength() const { return FixedLength + tagPetSkillInfo::Length * GetSkillCount(); }
    void Write(std::string& out) const;
};
