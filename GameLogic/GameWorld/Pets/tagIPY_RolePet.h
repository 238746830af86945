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

    DWORD PetID = 0;
    DWORD PlayerID = 0;
    DWORD NPCID = 0;
    char Name[24] = {};
    DWORD Friendliness = 0;
    DWORD Exp = 0;
    DWORD HPTalent = 0;
    DWORD MPTalent = 0;
    DWORD PhysicAtkTalent = 0;
    DWORD MagicAtkTalent = 0;
    DWORD PhysicDefTalent = 0;
    DWORD MagicDefTalent = 0;
    DWORD BindType = 0;
    DWORD STR = 0;
    DWORD PNE = 0;
    DWORD PHY = 0;
    DWORD CON = 0;
    DWORD Pos = 0;
    DWORD DailyTrainCnt = 0;
    DWORD RemainTrainTime = 0;
    DWORD UseCreatorDrugCnt = 0;
    DWORD LeftPoints = 0;
    BYTE AIMode = 0;
    BYTE IsBattle = 0;
    DWORD BattlePower = 0;
    DWORD IncreateSkillCnt = 0;
    DWORD TrainType = 0;
    BYTE PetIndex = 0;

    // Field by field from a pet record.
    static tagIPY_RolePet FromRolePet(const tagRolePet& record);
    // A zeroed pet record with the 28 fields narrowed into it.
    tagRolePet ToRolePet() const;
    std::string GetBuffer() const;
};
