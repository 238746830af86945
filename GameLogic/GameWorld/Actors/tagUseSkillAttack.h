#pragma once
// An NPC's skill attack, for the players that see it: its object ID and type,
// the skill, three values of the scripts' and one entry per object the skill
// hit, in the order the scripts listed them. Group 6, type 4; 17 + 22 x count
// bytes.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

// One object hit: its type and ID, the kind of hit, the damage and the HP
// left, each HP value as its two words.
struct tagSkillHurtObj
{
    static constexpr int Length = 22;

    BYTE ObjType = 0;
    DWORD ObjID = 0;
    BYTE AttackType = 0;
    DWORD HurtHP = 0;
    DWORD HurtHPEx = 0;
    DWORD CurHP = 0;
    DWORD CurHPEx = 0;
};

struct tagUseSkillAttack
{
    static constexpr int HeadLength = 17;
    // The count is two bytes: no more entries than it can say.
    static constexpr int MaxCount = 0xFFFF;
    static constexpr BYTE Cmd = 0x06;
    static constexpr BYTE SubCmd = 0x04;

    DWORD ObjID = 0;
    BYTE ObjType = 0;
    BYTE A2 = 0;
    WORD SkillID = 0;
    DWORD A3 = 0;
    BYTE A4 = 0;
    std::vector<tagSkillHurtObj> Hurts;

    // The entries that go out: the first MaxCount.
    int GetCount() const { return Hurts.size() < static_cast<size_t>(MaxCount) ? static_cast<int>(Hurts.size()) : MaxCount; }
    int GetLength() const { return HeadLength + tagSkillHurtObj::Length * GetCount(); }
    // Appends the record's bytes, head first, to `out`: the count and the
    // first GetCount entries.
    void Write(std::string& out) const;
};
