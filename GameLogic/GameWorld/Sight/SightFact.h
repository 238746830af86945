#pragma once
// The bits of what admission reads of an object as a candidate, beside its
// type, ID, position, visibility and sight level. Each object keeps them of
// itself (GameObj::RenewSightFacts), renewed at every change.
#include "foundation/BaseType.h"

enum SightFact : BYTE
{
    FactEmpty = 1,
    // An NPC that is not alive.
    FactDead = 2,
    // The NPC kinds and the NPC type that admission asks about.
    FactNormalNPC = 4,
    FactPetNPC = 8,
    FactFunctionNPC = 16,
};
