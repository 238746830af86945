#pragma once
// One entry of the text-keyed value stores that scripts keep on world copies,
// world objects and dungeon states: a missing key reads as 0, a set inserts or
// overwrites.
#include <cstdint>
#include <string>

struct tagGameWorldDict
{
    std::string Key;
    int32_t Value = 0;
};
