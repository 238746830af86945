#pragma once
// One named integer of a mission, a variable that only the scripts interpret.
#include <cstdint>
#include <string>

struct tagMissionProperty
{
    std::string PropertyKey;
    int32_t PropertyValue = 0;
};
