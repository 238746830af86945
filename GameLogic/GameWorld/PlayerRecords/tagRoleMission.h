#pragma once
// One mission of a player in its save data: 20 bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagRoleMission
{
    static constexpr int Length = 20;

    DWORD PlayerID;
    DWORD MissionID;
    DWORD State;
    WORD MissionState;
    WORD DescriptionIndex;
    BYTE Reserved[4];

    // Zero-filled.
    tagRoleMission();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 20 refuses the record,
    // one above is logged with "Error in tagRoleMission : %s "; `avail` bounds
    // what is read. Returns 20, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 20 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagRoleMission) == tagRoleMission::Length, "tagRoleMission is 20 bytes on the wire");
static_assert(offsetof(tagRoleMission, MissionState) == 12 && offsetof(tagRoleMission, Reserved) == 16);
