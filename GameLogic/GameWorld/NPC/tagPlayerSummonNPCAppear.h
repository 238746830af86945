#pragma once
// A player's summon comes into a player's sight (4, 8): its owner, country,
// object and NPC IDs, place, both HP word pairs, speed, level and the owner's
// name behind a one-byte length; 40 + n bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagPlayerSummonNPCAppear
{
    static constexpr int FixedLength = 40;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x08;
    // The name's length is one byte.
    static constexpr int MaxNameLength = 0xFF;

    DWORD OwnerID = 0;
    BYTE Country = 0;
    DWORD ObjID = 0;
    DWORD NPCID = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    DWORD MaxHP = 0;
    DWORD MaxHPEx = 0;
    WORD Speed = 0;
    WORD LV = 0;
    // The owner's name; at most MaxNameLength bytes go out.
    std::string OwnerName;

    int GetNameLength() const;
    int GetLength() const { return FixedLength + GetNameLength(); }
    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
