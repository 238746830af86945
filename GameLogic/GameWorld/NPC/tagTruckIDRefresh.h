#pragma once
// A player's truck ID, told to its client (0x0B, 1): 11 bytes. A player
// without a truck gets zeros after its own ID.
#include <string>

#include "foundation/BaseType.h"

struct tagTruckIDRefresh
{
    static constexpr int Length = 11;
    static constexpr BYTE Cmd = 0x0B;
    static constexpr BYTE SubCmd = 0x01;

    DWORD PlayerID = 0;
    DWORD TruckID = 0;
    BYTE HaveTruck = 0;

    void Write(std::string& out) const;
};
