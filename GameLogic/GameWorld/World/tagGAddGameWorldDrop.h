#pragma once
// A drop to be added to the game world, for the GameServer (group 4, type 2):
// 9 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGAddGameWorldDrop
{
    static constexpr int Length = 9;
    static constexpr BYTE Cmd = 4;
    static constexpr BYTE SubCmd = 2;

    DWORD Value1 = 0;
    WORD Value2 = 0;
    BYTE Value3 = 0;

    std::string GetBuffer() const;
};
