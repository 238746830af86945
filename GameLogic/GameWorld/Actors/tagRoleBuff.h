#pragma once
// One buff in a player's save data: 36 bytes. The login hands each record to
// the buff list of its kind, which makes the buff again from it.
#include <string>

#include "foundation/BaseType.h"

struct tagRoleBuff
{
    static constexpr int Length = 36;

    DWORD PlayerID;   // object ID of the actor that carries the buff
    BYTE BuffType;    // TBuffType
    WORD BuffID;      // the skill ID
    DWORD RemainTime;
    DWORD Value;
    DWORD OwnerID;    // object ID of the caster
    DWORD OwnerType;  // object type of the caster
    DWORD Value1;
    DWORD Value2;
    BYTE Layer;
    BYTE Reserved[4]; // 0 in a new buff, kept as loaded

    tagRoleBuff();
    int GetLength() const { return Length; }
    // Zeroes the record, then reads it from at most `avail` bytes. A nonzero
    // `length` below 36 refuses the record without a line (0); fewer than 36
    // bytes to read refuse it with its error line (0); either way the record
    // stays zero. A longer `length` reads the first 36 bytes and logs the
    // whole. A `length` of 0 trusts the caller's framing.
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
