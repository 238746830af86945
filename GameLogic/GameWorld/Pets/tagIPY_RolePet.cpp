#include "tagIPY_RolePet.h"

#include <cstring>

#include "foundation/ByteCursor.h"

tagIPY_RolePet tagIPY_RolePet::FromRolePet(const tagRolePet& r)
{
    tagIPY_RolePet out;
    out.PetID = r.PetID;
    out.PlayerID = r.PlayerID;
    out.NPCID = r.NPCID;
    std::memcpy(out.Name, r.Name, sizeof out.Name);
    out.Friendliness = r.Friendliness;
    out.Exp = r.Exp;
    out.HPTalent = r.HPTalent;
    out.MPTalent = r.MPTalent;
    out.PhysicAtkTalent = r.PhysicAtkTalent;
    out.MagicAtkTalent = r.MagicAtkTalent;
    out.PhysicDefTalent = r.PhysicDefTalent;
    out.MagicDefTalent = r.MagicDefTalent;
    out.BindType = r.BindType;
    out.STR = r.STR;
    out.PNE = r.PNE;
    out.PHY = r.PHY;
    out.CON = r.CON;
    out.Pos = r.Pos;
    out.DailyTrainCnt = r.DailyTrainCnt;
    out.RemainTrainTime = r.RemainTrainTime;
    out.UseCreatorDrugCnt = r.UseCreatorDrugCnt;
    out.LeftPoints = r.LeftPoints;
    out.AIMode = r.AIMode;
    out.IsBattle = r.IsBattle;
    out.BattlePower = r.BattlePower;
    out.IncreateSkillCnt = r.IncreateSkillCnt;
    out.TrainType = r.TrainType;
    out.PetIndex = r.PetIndex;
    return out;
}

tagRolePet tagIPY_RolePet::ToRolePet() const
{
    tagRolePet r;
    r.PetID = PetID;
    r.PlayerID = PlayerID;
    r.NPCID = NPCID;
    std::memcpy(r.Name, Name, sizeof r.Name);
    r.Friendliness = WORD(Friendliness);
    r.Exp = Exp;
    r.HPTalent = WORD(HPTalent);
    r.MPTalent = WORD(MPTalent);
    r.PhysicAtkTalent = WORD(PhysicAtkTalent);
    r.MagicAtkTalent = WORD(MagicAtkTalent);
    r.PhysicDefTalent = WORD(PhysicDefTalent);
    r.MagicDefTalent = WORD(MagicDefTalent);
    r.BindType = BYTE(BindType);
    r.STR = STR;
    r.PNE = PNE;
    r.PHY = PHY;
    r.CON = CON;
    r.Pos = BYTE(Pos);
    r.DailyTrainCnt = BYTE(DailyTrainCnt);
    r.RemainTrainTime = RemainTrainTime;
    r.UseCreatorDrugCnt = BYTE(UseCreatorDrugCnt);
    r.LeftPoints = WORD(LeftPoints);
    r.AIMode = AIMode;
    r.IsBattle = IsBattle;
    r.BattlePower = BattlePower;
    r.IncreateSkillCnt = BYTE(IncreateSkillCnt);
    r.TrainType = BYTE(TrainType);
    r.PetIndex = PetIndex;
    return r;
}

std::string tagIPY_RolePet::GetBuffer() const
{
    std::string out(Length, '\0');
    BYTE* b = reinterpret_cast<BYTE*>(out.data());
    int p = 0;
    for (int v : {PetID, PlayerID, NPCID})
        WriteDWORD(b, p, Length, v);
    WriteBuffer(b, p, Length, Name, sizeof Name);
    for (int v : {Friendliness, Exp, HPTalent, MPTalent, PhysicAtkTalent, MagicAtkTalent, PhysicDefTalent,
                    MagicDefTalent, BindType, STR, PNE, PHY, CON, Pos, DailyTrainCnt, RemainTrainTime,
                    UseCreatorDrugCnt, LeftPoints})
        WriteDWORD(b, p, Length, v);
    WriteBYTE(b, p, Length, AIMode);
    WriteBYTE(b, p, Length, IsBattle);
    for (DWORD v : {BattlePower, DWORD(IncreateSkillCnt), DWORD(TrainType)})
        WriteDWORD(b, p, Length, v);
    WriteBYTE(b, p, Length, PetIndex);
    return out;
}
