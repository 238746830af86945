#pragma once
// The end of a copy's family war, reported to the GameServer (8, 3): the
// script's value and the two families that fought. 14 bytes.
#include <string>

#include "foundation/BaseType.h"

struct tagGMapFamilyWarEnd
{
    static constexpr int Length = 14;
    static constexpr BYTE Cmd = 8;
    static constexpr BYTE SubCmd = 3;

    DWORD Value = 0;
    DWORD FamilyID = 0;
    DWORD VSFamilyID = 0;

    std::string GetBuffer() const;
};
