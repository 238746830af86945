#pragma once
// One dungeon copy's family war as the GameServer assigns it: an entry of
// tagMInitFamilyWarFB, 76 bytes, without a head of its own.
#include "foundation/BaseType.h"

struct tagMFamilyWarFB
{
    static constexpr int Length = 76;
    static constexpr int NameSize = 33;

    DWORD FamilyID;
    BYTE FamilyLV;
    char FamilyName[NameSize];
    DWORD VSFamilyID;
    BYTE VSFamilyLV;
    char VSFamilyName[NameSize];

    tagMFamilyWarFB();
    void Clear();
    // Reads one entry at `pos` of a buffer of `size` bytes and moves past it.
    // The last byte of each name field is forced to 0, so a name is at most 32
    // bytes. Throws CursorOverrun, reading nothing, when fewer than 76 bytes
    // are left.
    void Read(const BYTE* data, int& pos, int size);
};
