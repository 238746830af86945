#pragma once
// The game data of the shared-data library (Brindlemoor.so): the map's cells and
// the static tables (NPC types, skills, items, shops, refresh points, effect
// areas, repeat events, map records, flying-object types). Reached through
// GameData_GetGameDataPtr (GameDataLib.h). Game-logic thread only.
#include "BaseType.h"
#include "GameDataTables.h"

class IGameData
{
public:
    // Drops the static tables (the cells stay); the next AddSysData or
    // PrepareData loads them again.
    virtual void Clear() = 0;
    // Loads the static tables from the system data that the game server sends
    // (a table bundle, data/FORMATS.md); a table the bundle does not carry is read
    // from its file in the folder GameData beside the program. All tables are
    // replaced together or not at all; a failure is logged with the table and
    // line. Refused once the map has started, since the world then points into
    // the tables. Shares the loaded tables with the other map servers of the
    // machine and marks the system data loaded there.
    virtual bool AddSysData(const BYTE* data, DWORD length) = 0;
    // Before the map starts: a map server that did not receive the system data
    // itself takes the tables that another map server of the machine shared.
    // True when the tables are loaded (now or before); false when the shared
    // data do not read (logged with the table and line).
    virtual bool PrepareData() = 0;
    // After a reload of the item tables: the checksum of the data now in force.
    virtual void OnReload(DWORD checksum) = 0;
    // The map has started; from now on the static tables are not replaced.
    virtual void OnMapStart() = 0;
    // The data map whose refresh points and effect areas the tables answer.
    virtual void SetCurMap(int dataMapID) = 0;

    virtual IDBStoreItemTable* GetDBStoreItemTable() = 0;
    virtual INPCTable* GetNPCTable() = 0;
    virtual ISkillTable* GetSkillTable() = 0;
    virtual IRefreshPointTable* GetRefreshPointTable() = 0;
    virtual IEffectAreaTable* GetEffectAreaTable() = 0;
    virtual IRepeatEventTable* GetRepeatEventTable() = 0;
    virtual IMapInfoTable* GetMapTable() = 0;
    virtual IMapCellData* GetMapCellData() = 0;
    virtual IItemTable* GetItemTable() = 0;
    virtual IShopItemTable* GetShopItemTable() = 0;
    virtual IFlyObjTypeTable* GetFlyObjTypeTable() = 0;

protected:
    virtual ~IGameData() = default;
};
