#pragma once
// Everything a pet's owner is shown of the pet: 206 bytes, the name behind a
// one-byte length and 8 bytes per learnt skill behind a one-byte count. The
// refresh codes (PetInfoRefresh_) number its fields from PlayerID on.
#include <string>
#include <vector>

#include "tagPetSkillInfo.h"
#include "foundation/BaseType.h"

struct tagPetInfo
{
    static constexpr int FixedLength = 206;
    // The name's length and the skill count are one byte each.
    static constexpr int MaxNameLength = 0xFF;
    static constexpr int MaxSkillCount = 0xFF;

    DWORD PetID = 0;
    DWORD PlayerID = 0;
    DWORD NPCID = 0;
    std::string Name;
    BYTE BindType = 0;
    WORD LV = 0;
    DWORD Exp = 0;
    DWORD Grade = 0;
    WORD Friendliness = 0;
    DWORD STR = 0;
    DWORD PNE = 0;
    DWORD PHY = 0;
    DWORD CON = 0;
    WORD LeftPoints = 0;
    DWORD HP = 0;
    DWORD HPEx = 0;
    DWORD MaxHP = 0;
    DWORD MaxHPEx = 0;
    DWORD PhysicAtk = 0;
    DWORD PhysicDef = 0;
    DWORD MagicAtk = 0;
    DWORD MagicDef = 0;
    std::vector<tagPetSkillInfo> SkillList;
    BYTE UseCreatorDrugCnt = 0;
    BYTE DailyTrainCnt = 0;
    WORD HPTalent = 0;
    WORD MPTalent = 0;
    WORD PhysicAtkTalent = 0;
    WORD MagicAtkTalent = 0;
    WORD PhysicDefTalent = 0;
    WORD MagicDefTalent = 0;
    DWORD WindAtk = 0;
    DWORD WindDef = 0;
    DWORD FireAtk = 0;
    DWORD FireDef = 0;
    DWORD ThunderAtk = 0;
    DWORD ThunderDef = 0;
    DWORD IceAtk = 0;
    DWORD IceDef = 0;
    DWORD PoisionAtk = 0;
    DWORD PoisionDef = 0;
    DWORD QualityLV = 0;
    BYTE AIMode = 0;
    DWORD BattlePower = 0;
    BYTE IncreateSkillCnt = 0;
    DWORD SkillAtkRate = 0;
    DWORD LuckyHitRate = 0;
    DWORD LuckyHitVal = 0;
    DWORD GreatHitRate = 0;
    DWORD GreatHitVal = 0;
    DWORD KillBackHP = 0;
    DWORD KillBackMP = 0;
    DWORD DamageReduceRate = 0;
    DWORD DamageBackRate = 0;
    DWORD GoldFoundRate = 0;
    DWORD IgnoreDefRate = 0;
    DWORD BattleValEx1 = 0;
    DWORD BattleValEx2 = 0;
    DWORD BattleValEx3 = 0;
    DWORD BattleValEx4 = 0;
    DWORD BattleValEx5 = 0;
    BYTE PetIndex = 0;

    int GetNameLength() const;
    int GetSkillCount() const;
    int GetLength() const
    {
        return FixedLength + GetNameLength() + tagPetSkillInfo::Length * GetSkillCount();
    }
    // Appends the record's bytes (no head of its own) to `out`.
    void Write(std::string& out) const;
};
