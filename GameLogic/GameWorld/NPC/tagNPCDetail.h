#pragma once
// The buffs shown with an appearing actor: group 4, type 0x17, the actor's
// object ID, a one-byte count, then 7 bytes per buff.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

struct tagNPCDetailBuff
{
    static constexpr int Length = 7;

    BYTE BuffType = 0;
    WORD SkillID = 0;
    DWORD RemainTime = 0;
};

struct tagNPCDetail
{
    static constexpr int HeadLength = 7;
    // The count is one byte: no more items than it can say.
    static constexpr int MaxCount = 255;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x17;

    DWORD ObjID = 0;
    std::vector<tagNPCDetailBuff> Buffs;

    // The items that go out: the first MaxCount.
    int GetCount() const { return Buffs.size() < static_cast<size_t>(MaxCount) ? static_cast<int>(Buffs.size()) : MaxCount; }
    int GetLength() const { return HeadLength + tagNPCDetailBuff::Length * GetCount(); }
    // Appends the record's bytes, head first, to `out`: the count and the
    // first GetCount items.
    void Write(std::string& out) const;
};
