#pragma once
// A player's escort truck in its save data: 27 bytes; a player has at most one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

#pragma pack(push, 1)
struct tagPlayerHorseTable
{
    static constexpr int Length = 27;

    DWORD PlayerID;
    DWORD TruckID;
    DWORD TruckEventID;
    BYTE HorseLV;
    DWORD TruckRemainTime;
    BYTE TruckState;
    DWORD TruckMoney;
    BYTE TruckMoneyType;
    BYTE Reserved[4];

    // Zero-filled.
    tagPlayerHorseTable();
    void Clear();
    int GetLength() const { return Length; }
    // FixedRecordCodec.h: a nonzero `length` below 27 refuses the record,
    // one above is logged with "Error in tagPlayerHorseTable : %s "; `avail` bounds
    // what is read. Returns 27, or 0 when refused.
    int ReadData(const BYTE* data, int length, int avail);
    // The record's 27 bytes.
    std::string GetBuffer() const;
};
#pragma pack(pop)

static_assert(sizeof(tagPlayerHorseTable) == tagPlayerHorseTable::Length, "tagPlayerHorseTable is 27 bytes on the wire");
static_assert(offsetof(tagPlayerHorseTable, TruckRemainTime) == 13 && offsetof(tagPlayerHorseTable, Reserved) == 23);
