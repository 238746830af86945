#pragma once
// One buff added to an actor or refreshed, for the players that see the
// actor: 32 bytes, group 6, type 5.
#include <string>

#include "foundation/BaseType.h"

struct tagObjAddBuff
{
    static constexpr int Length = 32;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x05;

    BYTE ObjType = 0;
    DWORD ObjID = 0;
    BYTE BuffType = 0;
    WORD SkillID = 0;
    DWORD RemainTime = 0;
    DWORD Value = 0;
    DWORD Value1 = 0;
    DWORD Value2 = 0;
    BYTE Layer = 0;
    DWORD OwnerID = 0;
    BYTE OwnerType = 0;

    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
