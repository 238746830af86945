/*
 * Reads the list of hosted maps and answers lookups by ID, name, data map and line. LoadMapList
 * builds the records and two indexes aside and installs them together; the lookups then read these
 * without changing them. The records belong to m_Maps, and the pointers handed out, also those
 * inside tagMapLine, hold only until the next successful load.
 */
#include "MapFileLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "GameTextTable.h"
#include "foundation/LogFront.h"

int MapFileLoader::GetLineID(int mapID, int copyMapID)
{
    const tagMapListRecord* map = FindByID(mapID);
    if (!map || copyMapID < 0 || copyMapID >= map->CopyCount)
        return 0;
    return map->FirstLineID + copyMapID;
}

const tagMapListRecord* MapFileLoader::GetMapListEntry(int index)
{
    if (index < 0 || index >= GetMapListCount())
        return nullptr;
    return m_Maps[static_cast<size_t>(index)].get();
}

BYTE MapFileLoader::QueryMap(int dataMapID, int realMapID)
{
    // An unknown realMapID answers 0, the same as a map that uses other data.
    const tagMapListRecord* map = FindByID(realMapID);
    return map && map->DataMapID == dataMapID ? 1 : 0;
}

const tagMapListRecord* MapFileLoader::FindByID(int mapID)
{
    auto it = m_ByID.find(mapID);
    return it == m_ByID.end() ? nullptr : it->second;
}

const tagMapListRecord* MapFileLoader::FindByDataMapID(int dataMapID)
{
    // Several maps may share a data map; the first in file order wins. GetDataMapLines is the way
    // to reach them all.
    for (auto& map : m_Maps)
        if (map->DataMapID == dataMapID)
            return map.get();
    return nullptr;
}

std::vector<tagMapLine> MapFileLoader::GetDataMapLines(int dataMapID)
{
    std::vector<tagMapLine> lines;
    for (auto& map : m_Maps)
        if (map->DataMapID == dataMapID)
            for (int copy = 0; copy < map->CopyCount; ++copy)
                lines.push_back({map.get(), copy, map->FirstLineID + copy});
    // The stable sort keeps lines with equal IDs in file order, so the result is the same on each
    // call.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const tagMapLine& a, const tagMapLine& b) { return a.LineID < b.LineID; });
    return lines;
}

const tagMapListRecord* MapFileLoader::FindByName(const std::string& mapName)
{
    auto it = m_ByName.find(mapName);
    return it == m_ByName.end() ? nullptr : it->second;
}

bool MapFileLoader::LoadMapList(const std::string& path, int /*number: one list serves every number*/)
{
    try
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw GameDataError("Map list " + path + " cannot be opened: " + std::strerror(errno));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameTextTable t(path, text, {"MapID", "MapName", "DataMapID", "CopyCount", "MaxFbCount", "FirstLineID"});

        // Everything is gathered in locals, so an error in a late row leaves the list loaded
        // before untouched.
        std::vector<std::unique_ptr<tagMapListRecord>> maps;
        std::map<int, const tagMapListRecord*> byID;
        std::map<std::string, const tagMapListRecord*> byName;
        const int64_t intMax = std::numeric_limits<int32_t>::max();
        for (size_t row = 0; row < t.RowCount(); ++row)
        {
            auto map = std::make_unique<tagMapListRecord>();
            map->MapID = static_cast<int32_t>(t.Number(row, "MapID", 1, intMax));
            map->MapName = t.Text(row, "MapName");
            if (map->MapName.empty())
                t.Fail(row, "MapName is empty");
            map->DataMapID = static_cast<int32_t>(t.Number(row, "DataMapID", 1, intMax));
            map->CopyCount = static_cast<int32_t>(t.Number(row, "CopyCount", 1, 65535));
            map->MaxFbCount = static_cast<int32_t>(t.Number(row, "MaxFbCount", 0, 65535));
            map->FirstLineID = static_cast<int32_t>(t.Number(row, "FirstLineID", 0, 65535));
            // The indexes take the raw pointer before push_back moves the ownership. Moving a
            // unique_ptr, or later the whole vector, leaves the record at its address, so these
            // pointers stay good.
            if (!byID.emplace(map->MapID, map.get()).second)
                t.Fail(row, "MapID " + std::to_string(map->MapID) + " appears twice");
            if (!byName.emplace(map->MapName, map.get()).second)
                t.Fail(row, "MapName " + map->MapName + " appears twice");
            maps.push_back(std::move(map));
        }
        m_Maps = std::move(maps);
        m_ByID = std::move(byID);
        m_ByName = std::move(byName);
        return true;
    }
    catch (const GameDataError& e)
    {
        // Only errors in the data end here, as a log entry and false; other exceptions, such as a
        // failed allocation, pass on to the caller.
        GetLog()->ConfigError("%s", e.what());
        return false;
    }
}
