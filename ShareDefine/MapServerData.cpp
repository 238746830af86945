/*
 * Maps the shared block of one hosted map under the name that BaseName and BlockName build, and
 * hands out the block's data from GetData.
 */
#include "MapServerData.h"

#include "foundation/LogFront.h"
#include "foundation/TextHelpers.h"

namespace
{
std::string BaseName(const std::string& mapName, int32_t realMapID)
{
    return FormatStr("%s_%d", mapName.c_str(), realMapID);
}
} // namespace

std::string MapServerData::BlockName(const std::string& mapName, int32_t realMapID)
{
    return BaseName(mapName, realMapID) + "_Config";
}

MapServerData::MapServerData(const std::string& mapName, int32_t realMapID)
    : m_MapName(mapName), m_RealMapID(realMapID), m_BaseName(BaseName(mapName, realMapID))
{
    // BlockName appends the same suffix, so the two must change together: map "town" with ID 5
    // gives "town_5_Config" in both.
    m_MapServerConfig = std::make_unique<AShareStructObj<tagMapServerData>>(m_BaseName + "_Config");
}

MapServerData::~MapServerData() = default;

tagMapServerData* MapServerData::GetData() const
{
    if (!m_MapServerConfig)
    {
        GetLog()->Error("assert fail: (%s)", "m_MapServerConfig");
        return nullptr;
    }
    return m_MapServerConfig->GetData();
}
