#pragma once
// An NPC shouts, for the players that see it: its object ID and a value of
// the scripts'. 10 bytes on the wire, group 4, type 0x38.
#include <string>

#include "foundation/BaseType.h"

struct tagNPCShout
{
    static constexpr int Length = 10;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x38;

    DWORD ObjID = 0;
    DWORD Value = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
