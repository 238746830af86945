#pragma once
// A map's initialisation notice for the GameServer (group 8, type 4): 7 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGSubjectMapInit
{
    static constexpr int Length = 7;
    static constexpr BYTE Cmd = 8;
    static constexpr BYTE SubCmd = 4;

    DWORD Value = 0;

    std::string GetBuffer() const;
};
