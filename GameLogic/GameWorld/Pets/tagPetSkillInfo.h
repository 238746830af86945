#pragma once
// One learnt skill of a pet as its owner's client is shown it: the skill ID
// and its remaining time, 8 bytes. Part of tagPetInfo and tagRefreshPetSkill.
#include "foundation/BaseType.h"

struct tagPetSkillInfo
{
    static constexpr int Length = 8;

    DWORD SkillID = 0;
    DWORD RemainTime = 0;
};
