#pragma once
// A player's escort as its save data holds it: 27 bytes. The truck's
// calculation start time is not saved.
#include <string>

#include "foundation/BaseType.h"

struct tagPlayerHorseTable
{
    static constexpr int Length = 27;

    DWORD PlayerID = 0;
    DWORD TruckID = 0;
    DWORD TruckEventID = 0;
    BYTE HorseLV = 0;
    DWORD TruckRemainTime = 0;
    BYTE TruckState = 0;
    DWORD TruckMoney = 0;
    BYTE TruckMoneyType = 0;
    // 4 reserved bytes: written 0, not read.

    int GetLength() const { return Length; }
    // Reads 27 bytes from at most `avail`. A `length` given and not 27 is
    // logged with the given bytes; fewer than 27 bytes to read refuse the
    // record (0, logged, the record left zero). Returns 27 otherwise.
    int ReadData(const BYTE* data, int length, int avail);
    std::string GetBuffer() const;
};
