#pragma once
// A world object put at a place at once, for the players that see it: its
// object ID and type, the place and a value of the scripts'. 15 bytes on the
// wire, group 4, type 0x29.
#include <string>

#include "foundation/BaseType.h"

struct tagObjResetPos
{
    static constexpr int Length = 15;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x29;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    DWORD Value = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
