#pragma once
// The shared block of one hosted map, named after the map: "<map name>_<real
// map ID>_Config". The map's manager owns it from the end of the map's
// initialisation until the process ends.
#include <cstdint>
#include <memory>
#include <string>

#include "AShareStructObj.h"
#include "tagMapServerData.h"

class MapServerData
{
public:
    MapServerData(const std::string& mapName, int32_t realMapID);
    ~MapServerData();
    MapServerData(const MapServerData&) = delete;
    MapServerData& operator=(const MapServerData&) = delete;

    // The mapped block, or null when it could not be mapped or is no longer
    // whole (CSharedMem::GetData).
    tagMapServerData* GetData() const;
    // The block was mapped and then found no longer whole: the map went on
    // with it, only the block is no longer written.
    bool IsCut() const { return m_MapServerConfig && m_MapServerConfig->IsCut(); }
    // A process that ends without its destructors takes the block's name
    // away now where it made the block itself, as an ordered end does; a
    // block the map manager made stays.
    void RemoveOwnName()
    {
        if (m_MapServerConfig)
            m_MapServerConfig->RemoveOwnName();
    }

    const std::string& GetMapName() const { return m_MapName; }
    int32_t GetRealMapID() const { return m_RealMapID; }
    // "<map name>_<real map ID>".
    const std::string& GetBaseName() const { return m_BaseName; }
    // The block's name: the base name + "_Config".
    static std::string BlockName(const std::string& mapName, int32_t realMapID);

private:
    std::string m_MapName;
    int32_t m_RealMapID = 0;
    std::string m_BaseName;
    std::unique_ptr<AShareStructObj<tagMapServerData>> m_MapServerConfig;
};
