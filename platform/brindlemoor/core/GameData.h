#pragma once
// The game data of one map server: the hosted map's cells and the static tables.
// The tables come from the system data that the game server sends (a table
// bundle), from the table files in the data folder for tables the bundle does
// not carry, or, on a map server that did not receive them itself, from the
// bundle that another map server of the machine shared.
#include <map>
#include <string>

#include "GameTables.h"
#include "MapCellData.h"
#include "SysTableShareData.h"
#include "foundation/IGameData.h"

class GameData : public IGameData
{
public:
    // dataDir: the folder of the table files, ending in "/".
    explicit GameData(std::string dataDir);

    // The block shared with the machine's other map servers, or null.
    void SetShare(SysTableShareData* share) { m_Share = share; }

    void Clear() override;
    bool AddSysData(const BYTE* data, DWORD length) override;
    bool PrepareData() override;
    void OnReload(DWORD checksum) override;
    void OnMapStart() override;
    void SetCurMap(int dataMapID) override;

    IDBStoreItemTable* GetDBStoreItemTable() override { return &m_Tables.DBStoreItems; }
    INPCTable* GetNPCTable() override { return &m_Tables.NPCs; }
    ISkillTable* GetSkillTable() override { return &m_Tables.Skills; }
    IRefreshPointTable* GetRefreshPointTable() override { return &m_Tables.RefreshPoints; }
    IEffectAreaTable* GetEffectAreaTable() override { return &m_Tables.EffectAreas; }
    IRepeatEventTable* GetRepeatEventTable() override { return &m_Tables.RepeatEvents; }
    IMapInfoTable* GetMapTable() override { return &m_Tables.Maps; }
    IMapCellData* GetMapCellData() override { return &m_Cells; }
    IItemTable* GetItemTable() override { return &m_Tables.Items; }
    IShopItemTable* GetShopItemTable() override { return &m_Tables.ShopItems; }
    IFlyObjTypeTable* GetFlyObjTypeTable() override { return &m_Tables.FlyObjTypes; }

    // Another map server reloaded the shared item tables: take them.
    void RefreshFromShare(DWORD checksum);

    bool IsSysDataLoaded() const { return m_SysLoaded; }
    DWORD GetCheckSum() const { return m_CheckSum; }

private:
    // Reads every table from sources (a missing one from its file), puts the set
    // in force and shares it. False with a ConfigError line.
    bool LoadAll(std::map<std::string, TableSource> sources);
    void OnTableReloaded(const char* file, const std::string& text);
    void Share();

    std::string m_DataDir;
    GameTables m_Tables;
    MapCellData m_Cells;
    std::map<std::string, std::string> m_Texts; // the table texts in force, by file name
    SysTableShareData* m_Share = nullptr;
    bool m_SysLoaded = false;
    bool m_Started = false;
    int m_CurMapID = 0;
    DWORD m_CheckSum = 0;
};
