#pragma once
// An NPC shows itself to the players that see it: its object ID, NPC type,
// both HP word pairs, level, place and speed. 34 bytes on the wire, group 4,
// type 6.
#include <string>

#include "foundation/BaseType.h"

struct tagNPCAppear
{
    static constexpr int Length = 34;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x06;

    DWORD ObjID = 0;
    DWORD NPCID = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    DWORD MaxHP = 0;
    DWORD MaxHPEx = 0;
    WORD LV = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    WORD Speed = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
