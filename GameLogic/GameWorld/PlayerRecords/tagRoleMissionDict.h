#pragma once
// One named integer property of a mission in a player's save data: 46 bytes;
// the key keeps at most 29 characters across a load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagRoleMissionDict
{
    static constexpr int Length = 46;

    DWORD PlayerID;
    DWORD MissionID;
    char DictName[30];
    int32_t DictValue;
    BYTE Reserved[4];

    // Zero-filled.
    tagRoleMissionDict();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 46 refuses the record,
    // one above is logged with "Error in tagRoleMissionDict : %s "; `avail` bounds
    // what is read. Returns 46, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 46 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagRoleMissionDict) == tagRoleMissionDict::Length, "tagRoleMissionDict is 46 bytes on the wire");
static_assert(offsetof(tagRoleMissionDict, DictName) == 8 && offsetof(tagRoleMissionDict, Reserved) == 42);
