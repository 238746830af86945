#pragma once
// One buff gone from an actor, for the players that see the actor: 10 bytes,
// group 6, type 6.
#include <string>

#include "foundation/BaseType.h"

struct tagObjDelBuff
{
    static constexpr int Length = 10;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x06;

    BYTE ObjType = 0;
    DWORD ObjID = 0;
    BYTE BuffType = 0;
    WORD SkillID = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
