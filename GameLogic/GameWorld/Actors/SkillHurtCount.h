#pragma once
// The check that a skill notice's list of hit objects fits the record: its
// count field (16 bits) cannot say more, and a list cut to it would tell the
// clients of fewer hits than the scripts computed. A list too long is refused
// whole with an error line; the caller then sends nothing and changes nothing.
#include <cstddef>

#include "foundation/LogFront.h"

// Whether `count` entries fit a count of at most `max`; when not, logged as
// "<call> <kind> id = <id> hurt count = <count> is more than <max>".
inline bool SkillHurtCountFits(const char* call, const char* kind, int id, size_t count, int max)
{
    if (count <= static_cast<size_t>(max))
        return true;
    GetLog()->Error("%s %s id = %d hurt count = %zu is more than %d", call, kind, id, count, max);
    return false;
}
