#pragma once
// One map-server info record: 44 bytes, zeroed when made. It is also the data
// that a save sends to the database server in a typed string of type 38.
#include <string>

#include "foundation/BaseType.h"

struct tagDBMapServerInfo
{
    static constexpr int Length = 44;
    static constexpr BYTE StringType = 38;

    DWORD LogIndex = 0;
    DWORD LogID = 0;
    char Msg[20] = {};   // zero-padded, not terminated when full
    DWORD Value = 0;
    double Time = 0;

    std::string GetBuffer() const;
};
