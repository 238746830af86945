#pragma once
// Map records written in a test: every column 0 but the map ID, its dungeon
// type, its entry period and the reborn map (101 at 5, 5).
#include <string>
#include <vector>

#include "tests/platform/brindlemoor/TableTexts.h"

namespace TestMapInfo
{
// The period: Period and its six values, missing ones 0.
inline std::vector<std::string> Row(int id, int fbType, std::vector<int> period = {})
{
    period.resize(7, 0);
    std::vector<std::string> r = {std::to_string(id), "0", "0", std::to_string(fbType), "0"};
    for (int v : period)
        r.push_back(std::to_string(v));
    for (const char* v : {"0", "0", "101", "5", "5", "1", "0", "0", "0", "0", "0"})
        r.push_back(v);
    return r;
}

// The table of the rows, as a bundle entry "MapInfo.txt".
inline std::string Bundle(const std::vector<std::vector<std::string>>& rows)
{
    return TableTexts::Entry("MapInfo.txt", TableTexts::Table(TableTexts::MapInfoColumns(), rows));
}
} // namespace TestMapInfo
