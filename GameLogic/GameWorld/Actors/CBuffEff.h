#pragma once
// One effect entry of a buff list: an effect of a skill record of the game
// data (not owned) with the values the scripts keep beside it. Entries are
// neither saved nor shown to clients.
#include "foundation/BaseType.h"

struct IPY_ZorvEffect;

struct CBuffEff
{
    const IPY_ZorvEffect* Effect = nullptr;
    int32_t PlusValue = 0;
    int32_t FromSkillID = 0;
    int32_t OwnerID = 0;
    int32_t OwnerType = 0;
};
