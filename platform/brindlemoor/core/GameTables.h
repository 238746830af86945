#pragma once
// The static tables of the game data as one set: read together, put in force
// together, so that a failed read never leaves some tables new and others old.
#include <map>
#include <string>
#include <vector>

#include "DBStoreItemTable.h"
#include "KeyedTable.h"
#include "MapFilteredTable.h"
#include "ReloadableTable.h"
#include "ShopItemTable.h"
#include "SkillTable.h"
#include "foundation/GameDataTables.h"

class MapInfoTable : public KeyedTable<IMapInfo, IMapInfoTable>
{
public:
    bool Exists(int mapID) override { return Find(mapID) != nullptr; }
};

// Items keep a share in their item-type record, so that a reload of the table
// while items exist frees no record that an item still reads.
class ItemTable : public KeyedTable<IPY_Item, IItemTable>
{
public:
    std::shared_ptr<const IPY_Item> FindShared(int itemTypeID) override { return Hold(itemTypeID); }
};

// One table's text and the name its errors give for it.
struct TableSource
{
    std::string Source;
    std::string Text;
};

class GameTables
{
public:
    ReloadableTable<DBStoreItemTable, tagZorvDBStoreItem> DBStoreItems;
    KeyedTable<tagZorvNPC, INPCTable> NPCs;
    SkillTable Skills;
    MapFilteredTable<tagZorvRefreshPoint, IRefreshPointTable, tagZorvRefreshPoint*> RefreshPoints;
    MapFilteredTable<IPY_ZorvEffectRefreshData, IEffectAreaTable, const IPY_ZorvEffectRefreshData*> EffectAreas;
    KeyedTable<tagZorvRepeatEvent, IRepeatEventTable> RepeatEvents;
    MapInfoTable Maps;
    ReloadableTable<ItemTable, IPY_Item> Items;
    ReloadableTable<ShopItemTable, tagZorvShopItem> ShopItems;
    KeyedTable<tagZorvFlyObjType, IFlyObjTypeTable> FlyObjTypes;

    // The file names of every table, which are also their names in a bundle.
    static const std::vector<std::string>& FileNames();
    // The tables whose texts the game server can send again while the map runs.
    static const std::vector<std::string>& ReloadableFileNames();

    // Reads the tables named in sources into this empty set (tables not named
    // stay empty). Throws GameDataError for the first table that fails.
    void Parse(const std::map<std::string, TableSource>& sources);
    // Puts every table of other in force here; record pointers stay valid.
    void Replace(GameTables&& other);
    // Puts only the reloadable tables of other in force here.
    void ReplaceReloadable(GameTables&& other);
    void SetCurMap(int dataMapID);
};
