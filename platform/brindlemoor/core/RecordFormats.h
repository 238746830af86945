/*
 * Ties a record type at compile time to the static functions that turn its table text into
 * records. ShopItemTable::Parse and SkillTable::Parse first call Open with the whole text, then
 * Read once per row on the GameTextTable it returns, filling a record they have made themselves.
 * The specializations hold constants and static functions but no state, so the rows stay in that
 * GameTextTable and the records in the tables. Where a specialization has kKey, its Key returns
 * the field of that name, so the two change together.
 */
#pragma once
// How each record of the game data is written in its table file: the file name,
// the columns, and the reading of one row (data/FORMATS.md). Every reader throws
// GameDataError naming the file and line.
#include <string>

#include "GameTextTable.h"
#include "foundation/GameDataRecords.h"

// Declared but left undefined, so code that uses a record type with no specialization below fails
// to compile instead of failing at run time.
template <class Record>
struct RecordFormat;

template <>
struct RecordFormat<tagZorvNPC>
{
    static constexpr const char* kFile = "NPC.txt";
    static constexpr const char* kKey = "NPCID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvNPC& r);
    static int Key(const tagZorvNPC& r) { return r.NPCID; }
};

template <>
struct RecordFormat<IPY_ZorvSkill>
{
    static constexpr const char* kFile = "Skill.txt";
    static constexpr const char* kKey = "SkillID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    // SkillTable::Parse passes rows from 0 to RowCount() - 1 and a fresh record each time.
    static void Read(const GameTextTable& t, size_t row, IPY_ZorvSkill& r);
    static int Key(const IPY_ZorvSkill& r) { return r.SkillID; }
};

template <>
struct RecordFormat<tagZorvRefreshPoint>
{
    static constexpr const char* kFile = "RefreshPoint.txt";
    static constexpr const char* kKey = "RefreshID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvRefreshPoint& r);
    static int Key(const tagZorvRefreshPoint& r) { return r.RefreshID; }
};

template <>
struct RecordFormat<IPY_ZorvEffectRefreshData>
{
    static constexpr const char* kFile = "EffectArea.txt";
    static constexpr const char* kKey = "ID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, IPY_ZorvEffectRefreshData& r);
    static int Key(const IPY_ZorvEffectRefreshData& r) { return r.ID; }
};

template <>
struct RecordFormat<IMapInfo>
{
    static constexpr const char* kFile = "MapInfo.txt";
    static constexpr const char* kKey = "MapID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, IMapInfo& r);
    static int Key(const IMapInfo& r) { return r.MapID; }
};

template <>
struct RecordFormat<IPY_Item>
{
    static constexpr const char* kFile = "Item.txt";
    static constexpr const char* kKey = "ItemTypeID";
    // The source is a label and need not be a path: for a reload, ReloadableTable::Stage puts
    // "reloaded " before kFile, which gives "reloaded Item.txt" here.
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, IPY_Item& r);
    static int Key(const IPY_Item& r) { return r.ItemTypeID; }
};

template <>
struct RecordFormat<tagZorvDBStoreItem>
{
    static constexpr const char* kFile = "DBStoreItem.txt";
    static constexpr const char* kKey = "ItemID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvDBStoreItem& r);
    static int Key(const tagZorvDBStoreItem& r) { return r.ItemID; }
};

// There is no kKey or Key here, because an ItemID may recur under another NPCID and
// ShopItemTable::Parse refuses only a repeated pair. Generic code that calls Key does not compile
// for this record.
template <>
struct RecordFormat<tagZorvShopItem>
{
    // ReloadableTable also hands this name to its reload handler and to ReadTableTransfer, which
    // puts it in its error text.
    static constexpr const char* kFile = "ShopItem.txt";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvShopItem& r);
};

template <>
struct RecordFormat<tagZorvRepeatEvent>
{
    static constexpr const char* kFile = "RepeatEvent.txt";
    static constexpr const char* kKey = "EventID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvRepeatEvent& r);
    static int Key(const tagZorvRepeatEvent& r) { return r.EventID; }
};

template <>
struct RecordFormat<tagZorvFlyObjType>
{
    static constexpr const char* kFile = "FlyObjType.txt";
    static constexpr const char* kKey = "TypeID";
    static GameTextTable Open(const std::string& source, const std::string& text);
    static void Read(const GameTextTable& t, size_t row, tagZorvFlyObjType& r);
    static int Key(const tagZorvFlyObjType& r) { return r.TypeID; }
};
