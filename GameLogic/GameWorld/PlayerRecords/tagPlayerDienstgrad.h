#pragma once
// One rank or title of a player in its save data: 25 bytes. Loaded and
// written back as one byte image: the reserved bytes it came with stay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagPlayerDienstgrad
{
    static constexpr int Length = 25;

    DWORD PlayerID;
    DWORD GradID;
    double CreateTime;   // date-time: days since 1899-12-30
    BYTE State;   // bit 0: the rank shown; bit 1: the rank in use
    DWORD ExpireTime;   // the scripts' value
    BYTE Reserved[4];

    // Zero-filled.
    tagPlayerDienstgrad();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 25 refuses the record,
    // one above is logged with "Error in tagPlayerDienstgrad : %s "; `avail` bounds
    // what is read. Returns 25, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 25 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagPlayerDienstgrad) == tagPlayerDienstgrad::Length, "tagPlayerDienstgrad is 25 bytes on the wire");
static_assert(offsetof(tagPlayerDienstgrad, State) == 16 && offsetof(tagPlayerDienstgrad, Reserved) == 21);
