#pragma once
// One property of a world object changed, for the players that see it: the
// object's ID and type, the property code (the CDBPlayerRefresh_ constants)
// and two values. 17 bytes on the wire, group 4, type 0x18.
#include <string>

#include "foundation/BaseType.h"

struct tagObjPropertyRefresh
{
    static constexpr int Length = 17;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x18;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    WORD RefreshType = 0;
    DWORD Value = 0;
    DWORD ValueEx = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
