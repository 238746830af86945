#pragma once
// Several buffs of an actor at once, for the players that see the actor:
// group 6, type 0x17, the actor, a 32-bit count, then 25 bytes per buff.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagObjAddBuffPackItem
{
    static constexpr int Length = 25;

    BYTE BuffType = 0;
    WORD SkillID = 0;
    DWORD RemainTime = 0;
    DWORD Value = 0;
    DWORD Value1 = 0;
    DWORD Value2 = 0;
    DWORD OwnerID = 0;
    BYTE OwnerType = 0;
    BYTE Layer = 0;
};

struct tagObjAddBuffPack
{
    static constexpr int HeadLength = 11;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x17;

    BYTE ObjType = 0;
    DWORD ObjID = 0;
    std::vector<tagObjAddBuffPackItem> Items;

    int GetLength() const { return HeadLength + tagObjAddBuffPackItem::Length * static_cast<int>(Items.size()); }
    // Appends the record's bytes, head first, to `out`; the count is the
    // number of items.
    void Write(std::string& out) const;
};
