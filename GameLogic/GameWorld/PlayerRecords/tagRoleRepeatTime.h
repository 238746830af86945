#pragma once
// One repeat event of a player in its save data: 12 bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagRoleRepeatTime
{
    static constexpr int Length = 12;

    DWORD PlayerID;
    WORD EventID;
    WORD TickCount;
    BYTE Reserved[4];

    // Zero-filled.
    tagRoleRepeatTime();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 12 refuses the record,
    // one above is logged with "Error in tagRoleRepeatTime : %s "; `avail` bounds
    // what is read. Returns 12, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 12 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagRoleRepeatTime) == tagRoleRepeatTime::Length, "tagRoleRepeatTime is 12 bytes on the wire");
static_assert(offsetof(tagRoleRepeatTime, TickCount) == 6 && offsetof(tagRoleRepeatTime, Reserved) == 8);
