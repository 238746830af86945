#pragma once
// The map list "MapID.txt" (data/FORMATS.md): the maps a map server can host,
// their data maps, copies and line IDs.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IMapFileLoader.h"

class MapFileLoader : public IMapFileLoader
{
public:
    int GetLineID(int mapID, int copyMapID) override;
    const tagMapListRecord* FindByID(int mapID) override;
    const tagMapListRecord* FindByDataMapID(int dataMapID) override;
    const tagMapListRecord* FindByName(const std::string& mapName) override;
    bool LoadMapList(const std::string& path, int number) override;
    int GetMapListCount() override { return static_cast<int>(m_Maps.size()); }
    const tagMapListRecord* GetMapListEntry(int index) override;
    BYTE QueryMap(int dataMapID, int realMapID) override;
    std::vector<tagMapLine> GetDataMapLines(int dataMapID) override;

private:
    std::vector<std::unique_ptr<tagMapListRecord>> m_Maps; // file order
    std::map<int, const tagMapListRecord*> m_ByID;
    std::map<std::string, const tagMapListRecord*> m_ByName;
};
