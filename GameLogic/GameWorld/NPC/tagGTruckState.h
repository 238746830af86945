#pragma once
// A truck's state, told to the GameServer (3, 2): 11 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGTruckState
{
    static constexpr int Length = 11;
    static constexpr BYTE Cmd = 0x03;
    static constexpr BYTE SubCmd = 0x02;

    DWORD TruckID = 0;
    DWORD MapID = 0;
    BYTE State = 0;

    void Write(std::string& out) const;
};
