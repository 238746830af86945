#pragma once
// The map a truck stands on, told to the GameServer (3, 5): 10 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGTruckMapID
{
    static constexpr int Length = 10;
    static constexpr BYTE Cmd = 0x03;
    static constexpr BYTE SubCmd = 0x05;

    DWORD TruckID = 0;
    DWORD MapID = 0;

    void Write(std::string& out) const;
};
