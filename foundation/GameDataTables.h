#pragma once
// The tables of the shared game data, reached through IGameData. Lookups return
// null for an ID the table does not hold; indexes outside 0 .. Count() - 1 give
// null.
#include <memory>
#include <string>

#include "BaseType.h"
#include "GameDataRecords.h"

// The tables that the game server can send again while the map runs. Load reads
// the table in its transfer form (data/FORMATS.md) from at most size bytes and
// answers the bytes it used; 0 when the data are malformed, and the table then
// keeps its records.
//
// A reload of several tables puts all of them in force or none: each is read
// with Stage, which keeps the new records aside and leaves the table as it
// is (the bytes used, or 0 when malformed: nothing is then kept aside); once
// every table has read, Commit puts each staged table in force, and Discard
// drops what was staged when one did not read.
class IReloadableTable
{
public:
    virtual DWORD Load(const BYTE* data, DWORD size) = 0;
    virtual DWORD Stage(const BYTE* data, DWORD size) = 0;
    // Puts the staged records in force; nothing when none are staged.
    virtual void Commit() = 0;
    virtual void Discard() = 0;

protected:
    virtual ~IReloadableTable() = default;
};

class IDBStoreItemTable : public IReloadableTable
{
public:
    virtual const tagZorvDBStoreItem* Find(int itemID) = 0;
    // The store of the four keys, compared in full; null when no item names
    // them.
    virtual const tagZorvDBStore* FindStore(int key1, int key2, int key3, int key4) = 0;
};

class INPCTable
{
public:
    virtual const tagZorvNPC* Find(int npcID) = 0;

protected:
    virtual ~INPCTable() = default;
};

class ISkillTable
{
public:
    virtual const IPY_ZorvSkill* FindByType(int skillTypeID, int level) = 0;
    virtual const IPY_ZorvSkill* Find(int skillID) = 0;

protected:
    virtual ~ISkillTable() = default;
};

// The refresh points of the current data map, in file order.
class IRefreshPointTable
{
public:
    virtual int Count() = 0;
    virtual tagZorvRefreshPoint* At(int index) = 0;

protected:
    virtual ~IRefreshPointTable() = default;
};

// The effect areas of the current data map, in file order.
class IEffectAreaTable
{
public:
    virtual int Count() = 0;
    virtual const IPY_ZorvEffectRefreshData* At(int index) = 0;

protected:
    virtual ~IEffectAreaTable() = default;
};

class IRepeatEventTable
{
public:
    virtual const tagZorvRepeatEvent* Find(int eventID) = 0;

protected:
    virtual ~IRepeatEventTable() = default;
};

class IMapInfoTable
{
public:
    virtual bool Exists(int mapID) = 0;
    virtual const IMapInfo* Find(int mapID) = 0;

protected:
    virtual ~IMapInfoTable() = default;
};

// The cells of the hosted map. Every position outside 0 .. width - 1 and
// 0 .. height - 1 is invalid, so callers may index their own arrays by any
// position that IsValidPos accepts.
class IMapCellData
{
public:
    // Reads a cell file (data/FORMATS.md); flags must be 0. On failure the cells
    // loaded before stay in force and a ConfigError line names the file.
    virtual bool LoadCells(const std::string& path, int flags) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual bool CanMove(int x, int y) = 0;
    virtual bool IsValidPos(int x, int y) = 0;
    // Every cell of the straight line from (x1, y1) to (x2, y2) is walkable.
    virtual bool CanLineTo(int x1, int y1, int x2, int y2) = 0;
    // A jump of the given height crosses the cell (x, y).
    virtual bool CanJump(DWORD x, DWORD y, int height) = 0;
    // A jump of the given height from (x1, y1) crosses every cell of the line and
    // lands on the walkable cell (x2, y2).
    virtual bool CanJumpTo(int x1, int y1, int x2, int y2, int height) = 0;
    // The walkable cell reached by going dist cells beyond (x2, y2), away from
    // (x1, y1), without crossing a cell that a jump of the given height cannot
    // cross (height 0: walking); (x2, y2) when nothing further is reached.
    virtual TPoint GetExtendPos(int x1, int y1, int x2, int y2, int dist, int height) = 0;
    // Walking the line from (x1, y1) toward (x2, y2): the first cell within dist
    // cells of (x2, y2), or the last walkable cell before the line is blocked.
    virtual TPoint LineNearToPos(int x1, int y1, int x2, int y2, int dist) = 0;

protected:
    virtual ~IMapCellData() = default;
};

class IItemTable : public IReloadableTable
{
public:
    virtual const IPY_Item* Find(int itemTypeID) = 0;
    // The record and a share in it: a reload of the table does not free it
    // while the share is held (an item holds its item type this way).
    virtual std::shared_ptr<const IPY_Item> FindShared(int itemTypeID) = 0;
};

class IShopItemTable : public IReloadableTable
{
public:
    // The items of one NPC's shop, in file order.
    virtual int GetShopItemCount(int npcID) = 0;
    virtual const tagZorvShopItem* GetShopItemAt(int npcID, int index) = 0;
};

class IFlyObjTypeTable
{
public:
    virtual const tagZorvFlyObjType* Find(int typeID) = 0;

protected:
    virtual ~IFlyObjTypeTable() = default;
};
