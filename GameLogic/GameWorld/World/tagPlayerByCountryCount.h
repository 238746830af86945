#pragma once
// The number of players of one country, as the scripts keep it for the map.
#include <cstdint>

struct tagPlayerByCountryCount
{
    int32_t Country = 0;
    int32_t Count = 0;
};
