#pragma once
// A player comes into another player's sight (4, 0x34): everything the other
// client needs to draw it: name, place, level and looks, team, HP, display
// state, family, the buffs it shows, what it wears, titles and display
// attributes. 162 bytes, plus the family name, 12 per buff and 4 per worn
// item.
#include <string>
#include <vector>

#include "foundation/BaseType.h"

// A buff shown with an appearing player.
struct tagAreaPlayerBuff
{
    static constexpr int Length = 12;

    // The kind of the buff list that holds the buff.
    BYTE BuffType = 0;
    WORD SkillID = 0;
    DWORD RemainTime = 0;
    // The caster's ID and object type.
    DWORD OwnerID = 0;
    BYTE OwnerType = 0;
};

struct tagAreaPlayerAppearEx
{
    static constexpr int FixedLength = 162;
    static constexpr int NameLength = 33;
    static constexpr int EquipLength = 4;
    static constexpr BYTE Cmd = 0x04;
    static constexpr BYTE SubCmd = 0x34;
    // The family name's length and both counts are one byte each: no list
    // says more than its count can.
    static constexpr int MaxCount = 0xFF;

    DWORD PlayerID = 0;
    // Zero-padded to 33 bytes; a 33-byte name has no terminator.
    std::string PlayerName;
    BYTE IsAlive = 0;
    WORD PosX = 0;
    WORD PosY = 0;
    WORD Speed = 0;
    WORD ReincarnationLv = 0;
    WORD LV = 0;
    BYTE Job = 0;
    DWORD Face = 0;
    DWORD FacePic = 0;
    BYTE TeamLV = 0;
    DWORD TeamID = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    DWORD MaxHP = 0;
    DWORD MaxHPEx = 0;
    // The display state (the cps constants).
    BYTE PlayerState = 0;
    BYTE IsHideMask = 0;
    BYTE Country = 0;
    DWORD FamilyID = 0;
    // Written behind its length, without terminator; at most MaxCount bytes.
    std::string FamilyName;
    // At most MaxCount of each go out.
    std::vector<tagAreaPlayerBuff> Buffs;
    // The item type IDs of worn items.
    std::vector<DWORD> Equips;
    BYTE Visible = 0;
    DWORD EquipShowSwitch = 0;
    BYTE FamilyMemberLV = 0;
    BYTE Faction = 0;
    BYTE OfficialRank = 0;
    DWORD CurGradID = 0;
    DWORD ModelMark = 0;
    WORD PKValue = 0;
    BYTE GMLevel = 0;
    DWORD BattleValEx1 = 0;
    DWORD ExAttr1 = 0;
    DWORD ExAttr2 = 0;
    DWORD ExAttr3 = 0;
    DWORD ExAttr4 = 0;
    DWORD ExAttr5 = 0;
    DWORD ServerID = 0;
    BYTE State = 0;
    DWORD ExAttr15 = 0;
    DWORD ExAttr16 = 0;
    DWORD ExAttr17 = 0;
    DWORD ExAttr18 = 0;
    DWORD ExAttr19 = 0;
    DWORD ExAttr20 = 0;

    int GetFamilyNameLength() const;
    int GetBuffCount() const;
    int GetEquipCount() const;
    int GetLength() const
    {
        return FixedLength + GetFamilyNameLength() + tagAreaPlayerBuff::Length * GetBuffCount() +
               EquipLength * GetEquipCount();
    }
    // Appends the record's bytes, head first, to `out`.
    void Write(std::string& out) const;
};
