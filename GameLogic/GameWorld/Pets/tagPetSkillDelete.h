#pragma once
// A pet forgot a skill, told to its owner's client (0x16, 0x0C): 10 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPetSkillDelete
{
    static constexpr int Length = 10;
    static constexpr BYTE Cmd = 0x16;
    static constexpr BYTE SubCmd = 0x0C;

    DWORD PetID = 0;
    DWORD SkillID = 0;

    void Write(std::string& out) const;
};
