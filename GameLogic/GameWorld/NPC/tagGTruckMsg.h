#pragma once
// A truck's message to the GameServer (3, 3): 7 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGTruckMsg
{
    static constexpr int Length = 7;
    static constexpr BYTE Cmd = 0x03;
    static constexpr BYTE SubCmd = 0x03;

    DWORD TruckID = 0;
    BYTE Msg = 0;

    void Write(std::string& out) const;
};
