#pragma once
// The plain copy of a pet record that the scripts read and write: 123 bytes,
// the fields of tagRolePet without HP, HPEx, LV and the reserved bytes, the
// narrow ones widened without sign (and narrowed, low bytes kept, on the way
// back). Kept by hand, beside the record tables: the scripts fill it field by
// field, no peer reads it, and its conversions to and from tagRolePet are its
// own.
#include <string>

#include "tagRolePet.h"
#include "foundation/BaseType.h"

struct tagIPY_RolePet
{
    static constexpr int Length = 123;

    int PetID = 0;
    int PlayerID = 0;
    int NPCID = 0;
    char Name[24] = {};
    int Friendliness = 0;
    int Exp = 0;
    int HPTalent = 0;
    int MPTalent = 0;
    int PhysicAtkTalent = 0;
    int MagicAtkTalent = 0;
    int PhysicDefTalent = 0;
    int MagicDefTalent = 0;
    int BindType = 0;
    int STR = 0;
    int PNE = 0;
    int PHY = 0;
    int CON = 0;
    int Pos = 0;
    int DailyTrainCnt = 0;
    int RemainTrainTime = 0;
    int UseCreatorDrugCnt = 0;
    int LeftPoints = 0;
    BYTE AIMode = 0;
    BYTE IsBattle = 0;
    DWORD BattlePower = 0;
    int IncreateSkillCnt = 0;
    int TrainType = 0;
    BYTE PetIndex = 0;

    // Field by field from a pet record.
    static tagIPY_RolePet FromRolePet(const tagRolePet& record);
    // Every field 0.
    void Clear() { *this = tagIPY_RolePet(); }
    // A zeroed pet record with the 28 fields narrowed into it.
    tagRolePet ToRolePet() const;
    std::string GetBuffer() const;
};
