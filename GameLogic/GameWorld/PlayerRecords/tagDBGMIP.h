#pragma once
// One address from which a player may act as GM, in its save data: 89 bytes.
// Loaded and written back as one byte image: the reserved bytes it came with
// stay, and the account text is kept unread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagDBGMIP
{
    static constexpr int Length = 89;

    char AccID[65];
    char IP[20];   // the permitted address as text
    BYTE Reserved[4];

    // Zero-filled.
    tagDBGMIP();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 89 refuses the record,
    // one above is logged with "Error in tagDBGMIP : %s "; `avail` bounds
    // what is read. Returns 89, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 89 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagDBGMIP) == tagDBGMIP::Length, "tagDBGMIP is 89 bytes on the wire");
static_assert(offsetof(tagDBGMIP, IP) == 65 && offsetof(tagDBGMIP, Reserved) == 85);
