#pragma once
// One skill type that an actor may not use.
#include <cstdint>

struct tagForbiddenElem
{
    int32_t SkillType = 0;
};
