#pragma once
// An NPC starts a skill, for the players that see it: its object ID and the
// skill ID. 8 bytes on the wire, group 6, type 0x10.
#include <string>

#include "foundation/BaseType.h"

struct tagNPCUseSkill
{
    static constexpr int Length = 8;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x10;

    DWORD ObjID = 0;
    WORD SkillID = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
