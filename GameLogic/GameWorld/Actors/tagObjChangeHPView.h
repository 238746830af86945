#pragma once
// The HP view change of an actor, for the players that see it: the actor's
// object ID and type and eight values of the scripts', whose meaning is
// theirs. 33 bytes on the wire, group 4, type 0x23.
#include <string>

#include "foundation/BaseType.h"

struct tagObjChangeHPView
{
    static constexpr int Length = 33;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x23;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
    BYTE D = 0;
    DWORD E = 0;
    BYTE F = 0;
    DWORD G = 0;
    DWORD H = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
