#pragma once
// The king and the information of one country, as the scripts keep them for
// the map: made on the first write for the country.
#include <cstdint>
#include <string>

#include "tagGameWorldDict.h"

struct tagGameWorldKingInfo
{
    int32_t Country = 0;
    int32_t KingID = 0;
    std::string KingName;
    int32_t Revenue = 10000;
    int32_t GateState = 0;
    // Named integers of the country, owned.
    GameWorldDictStore CountryInfo{true};
};
