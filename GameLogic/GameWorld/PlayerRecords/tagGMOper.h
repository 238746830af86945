#pragma once
// One GM operation imposed on a player, in its save data: 190 bytes. Loaded
// and written back as one byte image: the reserved bytes it came with stay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagGMOper
{
    static constexpr int Length = 190;

    DWORD PlayerID;
    BYTE Oper;
    double StartTime;   // date-time: days since 1899-12-30
    double EndTime;
    char GMAccID[65];
    char Msg[100];
    BYTE Reserved[4];

    // Zero-filled.
    tagGMOper();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 190 refuses the record,
    // one above is logged with "Error in tagGMOper : %s "; `avail` bounds
    // what is read. Returns 190, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 190 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagGMOper) == tagGMOper::Length, "tagGMOper is 190 bytes on the wire");
static_assert(offsetof(tagGMOper, EndTime) == 13 && offsetof(tagGMOper, Reserved) == 186);
