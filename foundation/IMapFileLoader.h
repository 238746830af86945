#pragma once
// The map list "MapID.txt" in the folder Map beside the program, as the
// shared-data library reads it (format: data/FORMATS.md). Reached through
// GameData_GetMapFileLoader (GameDataLib.h).
#include <string>
#include <vector>

#include "BaseType.h"

// One map of the list.
struct tagMapListRecord
{
    int32_t MapID = 0;       // the real map ID
    std::string MapName;     // the name the server is started with; its cell file is <name>.col
    int32_t DataMapID = 0;   // the map whose cells, refresh points and effect areas it uses
    int32_t CopyCount = 0;   // world copies (lines and dungeon copies) of one map server
    int32_t MaxFbCount = 0;  // the most dungeon copies of this map
    int32_t FirstLineID = 0; // the line ID of copy 0; copy n is line FirstLineID + n

    int GetMapID() const { return MapID; }
    const std::string& GetMapName() const { return MapName; }
    int GetDataMapID() const { return DataMapID; }
    int GetCopyCount() const { return CopyCount; }
    int GetMaxFbCount() const { return MaxFbCount; }
    int GetFirstLineID() const { return FirstLineID; }
};

// One line of a data map: a copy of a map of the list that uses the data map.
struct tagMapLine
{
    const tagMapListRecord* Map = nullptr; // the map that serves the line
    int32_t CopyMapID = 0;                 // the copy of that map
    int32_t LineID = 0;                    // its line ID: the map's FirstLineID + CopyMapID
};

class IMapFileLoader
{
public:
    // The line ID of a copy of a map; 0 for a map the list lacks or a copy
    // outside 0 .. CopyCount - 1.
    virtual int GetLineID(int mapID, int copyMapID) = 0;
    virtual const tagMapListRecord* FindByID(int mapID) = 0;
    // The first map of the list that uses the data map.
    virtual const tagMapListRecord* FindByDataMapID(int dataMapID) = 0;
    virtual const tagMapListRecord* FindByName(const std::string& mapName) = 0;
    // Reads the list. number is the map-list number of the command line; our
    // list file holds the one list that serves every number. On failure the list
    // read before stays in force and a ConfigError line names the file and line.
    virtual bool LoadMapList(const std::string& path, int number) = 0;
    // The list in file order; null outside 0 .. count - 1.
    virtual int GetMapListCount() = 0;
    virtual const tagMapListRecord* GetMapListEntry(int index) = 0;
    // The loader's answer about a map server's map, which the registration at
    // the GameServer carries: 1 when the list holds the real map on that data
    // map, else 0.
    virtual BYTE QueryMap(int dataMapID, int realMapID) = 0;
    // The lines of a data map: every copy of every map of the list that uses
    // it, by line ID (maps that share a line ID in list order). Empty for a
    // data map that no map of the list uses.
    virtual std::vector<tagMapLine> GetDataMapLines(int dataMapID) = 0;

protected:
    virtual ~IMapFileLoader() = default;
};
