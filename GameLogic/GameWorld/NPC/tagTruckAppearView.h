#pragma once
// An escort truck comes into a player's sight (4, 0x16): its object and NPC
// IDs, its refresh point's appear value, its HP words, whether it is alive,
// its place and country, its name behind a two-byte length, then its speed and
// its owner; 36 + n bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagTruckAppearView
{
    static constexpr int FixedLength = 36;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x16;
    // The name's length is one 16-bit word.
    static constexpr int MaxNameLength = 0xFFFF;

    DWORD ObjID = 0;
    DWORD NPCID = 0;
    WORD Appear = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    BYTE IsAlive = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    BYTE Country = 0;
    // At most MaxNameLength bytes go out.
    std::string Name;
    WORD Speed = 0;
    DWORD OwnerID = 0;

    int GetNameLength() const;
    int GetLength() const { return FixedLength + GetNameLength(); }
    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
