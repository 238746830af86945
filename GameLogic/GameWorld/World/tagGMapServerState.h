#pragma once
// The state of one copy for the GameServer (group 8, type 5): 10 bytes, the
// inner record of a typed string of type 39.
#include <string>

#include "foundation/BaseType.h"

struct tagGMapServerState
{
    static constexpr int Length = 10;
    static constexpr BYTE StringType = 39;
    static constexpr BYTE Cmd = 8;
    static constexpr BYTE SubCmd = 5;

    WORD MapID = 0;   // the data map ID
    BYTE LineID = 0;
    WORD PlayerCount = 0;
    WORD MaxPlayerCount = 0;   // the capacity of one copy

    std::string GetBuffer() const;
};
