#pragma once
// One active event of a map: the scripts' event ID.
#include <cstdint>

struct tagActiveEvent
{
    int32_t EventID = 0;
};
