#include "tagPetInfo.h"

#include <algorithm>

#include "foundation/ByteCursor.h"

int tagPetInfo::GetNameLength() const
{
    return static_cast<int>(std::min(Name.size(), static_cast<size_t>(MaxNameLength)));
}

int tagPetInfo::GetSkillCount() const
{
    return static_cast<int>(std::min(SkillList.size(), static_cast<size_t>(MaxSkillCount)));
}

void tagPetInfo::Write(std::string& out) const
{
    const int length = GetLength();
    std::string bytes(static_cast<size_t>(length), '\0');
    BYTE* b = reinterpret_cast<BYTE*>(bytes.data());
    int p = 0;
    WriteDWORD(b, p, length, PetID);
    WriteDWORD(b, p, length, PlayerID);
    WriteDWORD(b, p, length, NPCID);
    const int nameLength = GetNameLength();
    WriteBYTE(b, p, length, static_cast<BYTE>(nameLength));
    WriteBuffer(b, p, length, Name.data(), nameLength);
    WriteBYTE(b, p, length, BindType);
    WriteWORD(b, p, length, LV);
    WriteDWORD(b, p, length, Exp);
    WriteDWORD(b, p, length, Grade);
    WriteWORD(b, p, length, Friendliness);
    for (DWORD v : {STR, PNE, PHY, CON})
        WriteDWORD(b, p, length, v);
    WriteWORD(b, p, length, LeftPoints);
    for (DWORD v : {HP, HPEx, MaxHP, MaxHPEx, PhysicAtk, PhysicDef, MagicAtk, MagicDef})
        WriteDWORD(b, p, length, v);
    const int skills = GetSkillCount();
    WriteBYTE(b, p, length, static_cast<BYTE>(skills));
    for (int i = 0; i < skills; ++i)
    {
        WriteDWORD(b, p, length, SkillList[static_cast<size_t>(i)].SkillID);
        WriteDWORD(b, p, length, SkillList[static_cast<size_t>(i)].RemainTime);
    }
    WriteBYTE(b, p, length, UseCreatorDrugCnt);
    WriteBYTE(b, p, length, DailyTrainCnt);
    for (WORD v : {HPTalent, MPTalent, PhysicAtkTalent, MagicAtkTalent, PhysicDefTalent, MagicDefTalent})
        WriteWORD(b, p, length, v);
    for (DWORD v : {WindAtk, WindDef, FireAtk, FireDef, ThunderAtk, ThunderDef, IceAtk, IceDef, PoisionAtk, PoisionDef,
                    QualityLV})
        WriteDWORD(b, p, length, v);
    WriteBYTE(b, p, length, AIMode);
    WriteDWORD(b, p, length, BattlePower);
    WriteBYTE(b, p, length, IncreateSkillCnt);
    for (DWORD v : {SkillAtkRate, LuckyHitRate, LuckyHitVal, GreatHitRate, GreatHitVal, KillBackHP, KillBackMP,
                    DamageReduceRate, DamageBackRate, GoldFoundRate, IgnoreDefRate, BattleValEx1, BattleValEx2,
                    BattleValEx3, BattleValEx4, BattleValEx5})
        WriteDWORD(b, p, length, v);
    WriteBYTE(b, p, length, PetIndex);
    out += bytes;
}
