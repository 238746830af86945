#pragma once
// A general pack of the scripts for the GameServer (group 1, type 22): the
// data after its 32-bit length.
#include <string>

#include "foundation/BaseType.h"

struct tagGGeneralPack
{
    static constexpr int FixedLength = 6;
    static constexpr BYTE Cmd = 1;
    static constexpr BYTE SubCmd = 22;

    std::string Data;   // its length is DataLen

    int GetLength() const { return FixedLength + static_cast<int>(Data.size()); }
    std::string GetBuffer() const;
};
