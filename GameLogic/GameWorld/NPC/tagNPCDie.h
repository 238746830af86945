#pragma once
// An NPC died, for the players that saw it: its object ID and three values of
// the scripts', whose meaning is theirs. 15 bytes on the wire, group 6, type 8.
#include <string>

#include "foundation/BaseType.h"

struct tagNPCDie
{
    static constexpr int Length = 15;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x08;

    DWORD ObjID = 0;
    DWORD A = 0;
    BYTE B = 0;
    DWORD C = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
