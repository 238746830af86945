#pragma once
// An NPC's plain attack, for the players that see it: its object ID and type
// and eight values of the scripts', whose meaning is theirs. The bytes do not
// follow the order of the values: the third comes first. 30 bytes on the
// wire, group 6, type 2.
#include <string>

#include "foundation/BaseType.h"

struct tagNPCBaseAttack
{
    static constexpr int Length = 30;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x02;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    BYTE A3 = 0;
    DWORD A1 = 0;
    BYTE A2 = 0;
    BYTE A4 = 0;
    DWORD A5 = 0;
    DWORD A6 = 0;
    DWORD A7 = 0;
    DWORD A8 = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
