#pragma once
// Every buff of one kind gone from an actor, for the players that see the
// actor: 8 bytes, group 6, type 0x12.
#include <string>

#include "foundation/BaseType.h"

struct tagObjClearBuff
{
    static constexpr int Length = 8;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x12;

    BYTE ObjType = 0;
    DWORD ObjID = 0;
    BYTE BuffType = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
