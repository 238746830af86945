/*
 * Translates rows of the text tables into the server's record types, one Open and Read pair for
 * each type. Open builds the table and so fixes which columns a file must or may have; Read then
 * fills one record from one row and checks each value's range. KeyedTable::Parse and
 * MapFilteredTable::Parse drive them: Open once, then Read on a new record for each row, then the
 * check for duplicate keys. Any bad value throws GameDataError, which ends the whole parse. A
 * column added to a format has to be added to both halves of its pair.
 */
#include "RecordFormats.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// The bounds handed to Number for 32-bit fields; they make the narrowing casts from int64_t below
// lossless.
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

int32_t Int(const GameTextTable& t, size_t row, const char* column)
{
    return static_cast<int32_t>(t.Number(row, column, kIntMin, kIntMax));
}

// An ID: 1 and above (0 stands for "none" wherever the server passes IDs).
int32_t Id(const GameTextTable& t, size_t row, const char* column)
{
    return static_cast<int32_t>(t.Number(row, column, 1, kIntMax));
}

BYTE Byte(const GameTextTable& t, size_t row, const char* column)
{
    // The range is that of the returned type, so 256 stops the load with an error instead of
    // wrapping to 0. Word does the same at 65536.
    return static_cast<BYTE>(t.Number(row, column, 0, 255));
}

WORD Word(const GameTextTable& t, size_t row, const char* column)
{
    return static_cast<WORD>(t.Number(row, column, 0, 65535));
}

BYTE Flag(const GameTextTable& t, size_t row, const char* column)
{
    // Stricter than Byte: a 2 is an error here rather than another way to say yes.
    return static_cast<BYTE>(t.Number(row, column, 0, 1));
}

// An optional column of any 32-bit value; 0 in every row when the file leaves
// it out.
int32_t OptionalInt(const GameTextTable& t, size_t row, const char* column)
{
    return static_cast<int32_t>(t.Number(row, column, kIntMin, kIntMax, 0));
}

// A list of effect IDs.
std::vector<IPY_ZorvEffect> Effects(const GameTextTable& t, size_t row, const char* column)
{
    std::vector<IPY_ZorvEffect> effects;
    // An empty field gives no effects. The loop keeps the order of the list, and an ID of 0 is
    // refused by the lower bound.
    for (int64_t id : t.NumberList(row, column, 1, kIntMax))
        effects.push_back(IPY_ZorvEffect{static_cast<int32_t>(id)});
    return effects;
}
} // namespace

// All of these columns are required, since no optional list is given. Their order is free because
// Read looks them up by name, but the spelling is part of the format: BasePoisionAtk and
// BaseSuperHiteRate must be written this way in the file, here and in Read.
GameTextTable RecordFormat<tagZorvNPC>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text,
                         {"NPCID",          "Type",           "FunctionType",   "Name",
                          "LV",             "Country",        "BaseMinAtk",     "BaseMaxAtk",
                          "BaseDef",        "BaseMAtkMin",    "BaseMAtkMax",    "BaseMDef",
                          "BasePoisionAtk", "BaseFireAtk",    "BaseIceAtk",     "BaseThunderAtk",
                          "BaseWindAtk",    "BasePoisionDef", "BaseFireDef",    "BaseIceDef",
                          "BaseThunderDef", "BaseWindDef",    "BaseAtkInterval", "BaseHit",
                          "BaseMissRate",   "BaseSuperHiteRate", "BaseOrgSpeed", "MoveType",
                          "AtkDist",        "Skills",         "AtkType",        "Sight",
                          "MoveArea",       "BaseMaxHP",      "BaseMaxHPEx",    "BaseHPRestore",
                          "AttentionRefreshID", "EventArea",  "IsBoss",         "Exp",
                          "SP",             "AIType",         "HurtType",       "CanAttack"});
}

void RecordFormat<tagZorvNPC>::Read(const GameTextTable& t, size_t row, tagZorvNPC& r)
{
    // Clears the whole struct bytewise, which is only allowed while it holds plain data; a
    // std::string or vector member would be destroyed by it. The zeros also serve later steps:
    // they end the name and mark unused skill slots.
    std::memset(&r, 0, sizeof r);
    r.NPCID = Id(t, row, "NPCID");
    r.Type = Byte(t, row, "Type");
    r.FunctionType = Int(t, row, "FunctionType");
    const std::string& name = t.Text(row, "Name");
    // Equal length is refused as well, to keep one byte for the terminating zero. The limit counts
    // bytes, so a name in a multi-byte encoding may have fewer characters than that.
    if (name.size() >= sizeof r.Name)
        t.Fail(row, "Name is longer than " + std::to_string(sizeof r.Name - 1) + " bytes");
    // Copies no terminator; the zero after the name comes from the memset above.
    std::memcpy(r.Name, name.data(), name.size());
    r.LV = Word(t, row, "LV");
    r.Country = Byte(t, row, "Country");
    r.BaseMinAtk = Int(t, row, "BaseMinAtk");
    r.BaseMaxAtk = Int(t, row, "BaseMaxAtk");
    r.BaseDef = Int(t, row, "BaseDef");
    r.BaseMAtkMin = Int(t, row, "BaseMAtkMin");
    r.BaseMAtkMax = Int(t, row, "BaseMAtkMax");
    r.BaseMDef = Int(t, row, "BaseMDef");
    r.BasePoisionAtk = Int(t, row, "BasePoisionAtk");
    r.BaseFireAtk = Int(t, row, "BaseFireAtk");
    r.BaseIceAtk = Int(t, row, "BaseIceAtk");
    r.BaseThunderAtk = Int(t, row, "BaseThunderAtk");
    r.BaseWindAtk = Int(t, row, "BaseWindAtk");
    r.BasePoisionDef = Int(t, row, "BasePoisionDef");
    r.BaseFireDef = Int(t, row, "BaseFireDef");
    r.BaseIceDef = Int(t, row, "BaseIceDef");
    r.BaseThunderDef = Int(t, row, "BaseThunderDef");
    r.BaseWindDef = Int(t, row, "BaseWindDef");
    r.BaseAtkInterval = Word(t, row, "BaseAtkInterval");
    r.BaseHit = Int(t, row, "BaseHit");
    r.BaseMissRate = Int(t, row, "BaseMissRate");
    r.BaseSuperHiteRate = Word(t, row, "BaseSuperHiteRate");
    r.BaseOrgSpeed = Word(t, row, "BaseOrgSpeed");
    r.MoveType = Byte(t, row, "MoveType");
    r.AtkDist = Byte(t, row, "AtkDist");
    std::vector<int64_t> skills = t.NumberList(row, "Skills", 1, 65535);
    // Has to come before the copy below, which trusts the count and writes straight into the fixed
    // array. The list admits no 0, so a slot left at 0 is told apart from a skill.
    if (skills.size() > 8)
        t.Fail(row, "Skills lists " + std::to_string(skills.size()) + " skills, at most 8 fit");
    for (size_t i = 0; i < skills.size(); ++i)
        r.Skill[i] = static_cast<WORD>(skills[i]);
    r.AtkType = Byte(t, row, "AtkType");
    r.Sight = Byte(t, row, "Sight");
    r.MoveArea = Word(t, row, "MoveArea");
    r.BaseMaxHP = Int(t, row, "BaseMaxHP");
    r.BaseMaxHPEx = Int(t, row, "BaseMaxHPEx");
    r.BaseHPRestore = Word(t, row, "BaseHPRestore");
    r.AttentionRefreshID = Word(t, row, "AttentionRefreshID");
    r.EventArea = Word(t, row, "EventArea");
    // Any value up to 255 is taken here, whereas CanAttack below accepts only 0 and 1.
    r.IsBoss = Byte(t, row, "IsBoss");
    r.Exp = Int(t, row, "Exp");
    r.SP = Int(t, row, "SP");
    r.AIType = Byte(t, row, "AIType");
    r.HurtType = Byte(t, row, "HurtType");
    r.CanAttack = Flag(t, row, "CanAttack");
}

GameTextTable RecordFormat<IPY_ZorvSkill>::Open(const std::string& source, const std::string& text)
{
    // The property macro calls MS_SKILL_COLUMN once for each property, which turns the column's
    // name into a string and ignores the getter. Each string brings its own leading comma, so the
    // list needs a literal such as SkillName in front of it.
    return GameTextTable(source, text, {"SkillID", "SkillTypeID", "SkillLV", "LastTime", "ClientEffectType", "EffectIDs"},
                         {"SkillName"
#define MS_SKILL_COLUMN(getter, column) , #column
                          MS_SKILL_PROPERTIES(MS_SKILL_COLUMN)
#undef MS_SKILL_COLUMN
                         });
}

void RecordFormat<IPY_ZorvSkill>::Read(const GameTextTable& t, size_t row, IPY_ZorvSkill& r)
{
    // Zero is refused and the upper bound is the largest WORD, so the cast loses nothing.
    r.SkillID = static_cast<WORD>(t.Number(row, "SkillID", 1, 65535));
    r.SkillTypeID = static_cast<WORD>(t.Number(row, "SkillTypeID", 1, 65535));
    // Level and LastTime may be 0 but not negative, unlike ClientEffectType, which takes any
    // signed 32-bit number.
    r.SkillLV = static_cast<int32_t>(t.Number(row, "SkillLV", 0, kIntMax));
    r.LastTime = static_cast<int32_t>(t.Number(row, "LastTime", 0, kIntMax));
    r.ClientEffectType = Int(t, row, "ClientEffectType");
    r.Effects = Effects(t, row, "EffectIDs");
    r.SkillName = t.Text(row, "SkillName");
// Becomes one assignment for each property, with the same word as field and as column name. A
// property added to the shared list is therefore accepted by Open and read here without further
// edits, provided the record has a field of that name.
#define MS_SKILL_READ(getter, column) r.column = OptionalInt(t, row, #column);
    MS_SKILL_PROPERTIES(MS_SKILL_READ)
#undef MS_SKILL_READ
}

// No column is optional here, not even the two position lists.
GameTextTable RecordFormat<tagZorvRefreshPoint>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text,
                         {"RefreshID", "MapID", "NPCID", "RefreshType", "RefreshTotal", "RefreshCount",
                          "RefreshTime", "StartTime", "EndTime", "MinStopTime", "MaxStopTime", "RefreshMark",
                          "RefreshTimeType", "Appear", "RefreshPos", "PatrolPos"});
}

void RecordFormat<tagZorvRefreshPoint>::Read(const GameTextTable& t, size_t row, tagZorvRefreshPoint& r)
{
    r.RefreshID = Id(t, row, "RefreshID");
    // MapFilteredTable selects by this field and starts with current map 0. As an ID begins at 1,
    // no record is selected before SetCurMap names a map.
    r.MapID = Id(t, row, "MapID");
    // Read with its own lower bound because 0 is accepted here, which Id would refuse.
    r.NPCID = static_cast<int32_t>(t.Number(row, "NPCID", 0, kIntMax));
    r.RefreshType = Int(t, row, "RefreshType");
    r.RefreshTotal = Word(t, row, "RefreshTotal");
    r.RefreshCount = Word(t, row, "RefreshCount");
    r.RefreshTime = Int(t, row, "RefreshTime");
    r.StartTime = Int(t, row, "StartTime");
    r.EndTime = Int(t, row, "EndTime");
    r.MinStopTime = Int(t, row, "MinStopTime");
    r.MaxStopTime = Int(t, row, "MaxStopTime");
    r.RefreshMark = Int(t, row, "RefreshMark");
    r.RefreshTimeType = Byte(t, row, "RefreshTimeType");
    r.Appear = Byte(t, row, "Appear");
    // Appends without clearing first, so Read counts on a new record, which both Parse methods
    // supply. PointList has already limited each coordinate to 0 .. 65534.
    for (auto& p : t.PointList(row, "RefreshPos"))
        r.RefreshPos.push_back(IPY_ZvRefreshPos{p.first, p.second});
    for (auto& p : t.PointList(row, "PatrolPos"))
        r.PatrolPos.push_back(IPY_ZvPatrolPos{p.first, p.second});
}

GameTextTable RecordFormat<IPY_ZorvEffectRefreshData>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text, {"ID", "MapID", "PosX", "PosY", "Radius"});
}

void RecordFormat<IPY_ZorvEffectRefreshData>::Read(const GameTextTable& t, size_t row, IPY_ZorvEffectRefreshData& r)
{
    r.ID = Id(t, row, "ID");
    r.MapID = Id(t, row, "MapID");
    // Stops at 65534 because 0xFFFF means "nowhere" as a position; PointList draws the same limit.
    r.PosX = static_cast<int32_t>(t.Number(row, "PosX", 0, 65534));
    r.PosY = static_cast<int32_t>(t.Number(row, "PosY", 0, 65534));
    r.Radius = static_cast<int32_t>(t.Number(row, "Radius", 0, 65534));
}

// The 23 columns are all required; a map without a value for one still has to state a number.
GameTextTable RecordFormat<IMapInfo>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text,
                         {"MapID",        "Country",      "ExistTime",    "MapFBType",     "AutoSize",
                          "Period",       "PeriodValue1", "PeriodHour1",  "PeriodMinute1", "PeriodValue2",
                          "PeriodHour2",  "PeriodMinute2", "LocalReborn", "SkillReborn",   "RebornMapID",
                          "RebornMapX",   "RebornMapY",   "MapLV",        "MapCanRide",    "MapCanOutPet",
                          "MapTreasureID", "InitAttackModel", "AttackModels"});
}

// Most fields go through Int and so accept negative numbers and 0; only the map's own ID and the
// times of day are held to a narrower range.
void RecordFormat<IMapInfo>::Read(const GameTextTable& t, size_t row, IMapInfo& r)
{
    r.MapID = Id(t, row, "MapID");
    r.Country = Int(t, row, "Country");
    r.ExistTime = Int(t, row, "ExistTime");
    r.MapFBType = Int(t, row, "MapFBType");
    r.AutoSize = Int(t, row, "AutoSize");
    r.Period = Int(t, row, "Period");
    r.PeriodValue1 = Int(t, row, "PeriodValue1");
    // Hours run from 0 to 23 and minutes from 0 to 59, so midnight is written 0 and 0; an hour of
    // 24 is an error. The two period times are not compared with each other, so the first may be
    // the later one.
    r.PeriodHour1 = static_cast<int32_t>(t.Number(row, "PeriodHour1", 0, 23));
    r.PeriodMinute1 = static_cast<int32_t>(t.Number(row, "PeriodMinute1", 0, 59));
    r.PeriodValue2 = Int(t, row, "PeriodValue2");
    r.PeriodHour2 = static_cast<int32_t>(t.Number(row, "PeriodHour2", 0, 23));
    r.PeriodMinute2 = static_cast<int32_t>(t.Number(row, "PeriodMinute2", 0, 59));
    r.LocalReborn = Int(t, row, "LocalReborn");
    r.SkillReborn = Int(t, row, "SkillReborn");
    // Unlike MapID this may be 0 or negative, and it is not looked up among the other maps here.
    r.RebornMapID = Int(t, row, "RebornMapID");
    r.RebornMapX = Int(t, row, "RebornMapX");
    r.RebornMapY = Int(t, row, "RebornMapY");
    r.MapLV = Int(t, row, "MapLV");
    r.MapCanRide = Int(t, row, "MapCanRide");
    r.MapCanOutPet = Int(t, row, "MapCanOutPet");
    r.MapTreasureID = Int(t, row, "MapTreasureID");
    r.InitAttackModel = Int(t, row, "InitAttackModel");
    r.AttackModels = Int(t, row, "AttackModels");
}

GameTextTable RecordFormat<IPY_Item>::Open(const std::string& source, const std::string& text)
{
    // Two columns suffice for an item file; the rest are optional. The macro adds one column for
    // each item property, again with a leading comma, so it has to follow at least one literal.
    return GameTextTable(source, text, {"ItemTypeID", "Name"},
                         {"EffectIDs", "PackCount", "AddSkills"
#define MS_ITEM_TYPE_COLUMN(getter, column) , #column
                          MS_ITEM_TYPE_PROPERTIES(MS_ITEM_TYPE_COLUMN)
#undef MS_ITEM_TYPE_COLUMN
                         });
}

void RecordFormat<IPY_Item>::Read(const GameTextTable& t, size_t row, IPY_Item& r)
{
    r.ItemTypeID = Id(t, row, "ItemTypeID");
    r.Name = t.Text(row, "Name");
    // When the header leaves the column out, the field reads as empty and the item simply gets no
    // effects. AddSkills below behaves the same way.
    r.Effects = Effects(t, row, "EffectIDs");
    // A stack's count is saved in 16 bits; a type left without one stacks one.
    r.PackCount = static_cast<int32_t>(t.Number(row, "PackCount", 1, 65535, 1));
    // Skill IDs are limited to 1 .. 65535, the range that SkillID has in the skill table. The loop
    // appends, so it too needs a new record.
    for (int64_t id : t.NumberList(row, "AddSkills", 1, 65535))
        r.AddSkills.push_back(static_cast<int32_t>(id));
// Works like the macro for skills: each property fills the field that bears its column's name,
// with 0 if the header lacks that column.
#define MS_ITEM_TYPE_READ(getter, column) r.column = OptionalInt(t, row, #column);
    MS_ITEM_TYPE_PROPERTIES(MS_ITEM_TYPE_READ)
#undef MS_ITEM_TYPE_READ
}

GameTextTable RecordFormat<tagZorvDBStoreItem>::Open(const std::string& source, const std::string& text)
{
    // Only ItemID is required. The value columns begin at ItemValue2; there is no ItemValue1, and
    // StoreValue is a column of its own.
    return GameTextTable(source, text, {"ItemID"},
                         {"StoreKey1", "StoreKey2", "StoreKey3", "StoreKey4", "StoreValue", "ItemValue2", "ItemValue3",
                          "ItemValue4", "ItemValue5", "ItemValue6", "ItemValue7"});
}

void RecordFormat<tagZorvDBStoreItem>::Read(const GameTextTable& t, size_t row, tagZorvDBStoreItem& r)
{
    r.ItemID = Id(t, row, "ItemID");
    // Column numbers start at 1 and array indexes at 0, so StoreKey1 lands in StoreKeys[0] and
    // StoreKey4 in StoreKeys[3].
    r.StoreKeys[0] = OptionalInt(t, row, "StoreKey1");
    r.StoreKeys[1] = OptionalInt(t, row, "StoreKey2");
    r.StoreKeys[2] = OptionalInt(t, row, "StoreKey3");
    r.StoreKeys[3] = OptionalInt(t, row, "StoreKey4");
    // Byte and Word cannot be used for these, as they have no value for an absent column; the last
    // argument, 0, supplies it. A value that is present is still held to the range of its type.
    r.StoreValue = static_cast<BYTE>(t.Number(row, "StoreValue", 0, 255, 0));
    r.Value2 = static_cast<BYTE>(t.Number(row, "ItemValue2", 0, 255, 0));
    r.Value3 = static_cast<WORD>(t.Number(row, "ItemValue3", 0, 65535, 0));
    r.Value4 = OptionalInt(t, row, "ItemValue4");
    r.Value5 = OptionalInt(t, row, "ItemValue5");
    r.Value6 = OptionalInt(t, row, "ItemValue6");
    r.Value7 = OptionalInt(t, row, "ItemValue7");
}

GameTextTable RecordFormat<tagZorvShopItem>::Open(const std::string& source, const std::string& text)
{
    // The numbered names must agree with those Read puts together from "ShopValue" and a number. A
    // new value needs its name here, an entry in kShopValueMax and a higher kValueCount.
    return GameTextTable(source, text, {"NPCID", "ItemID"},
                         {"ShopValue1",  "ShopValue2",  "ShopValue3",  "ShopValue4",  "ShopValue5",  "ShopValue6",
                          "ShopValue7",  "ShopValue8",  "ShopValue9",  "ShopValue10", "ShopValue11", "ShopValue12",
                          "ShopValue13", "ShopValue14", "ShopValue15", "ShopValue16", "ShopValue17", "ShopValue18",
                          "ShopValue19", "ShopValue20", "ShopValue21", "ShopValue22"});
}

namespace
{
// The largest value of each integer shop value, by number (1 .. 22): the
// width the client's shop list gives it; a 32-bit value takes any signed
// 32-bit number. Value 14 is the text.
constexpr int64_t kShopValueMax[tagZorvShopItem::kValueCount] = {
    255, 65535, 65535, 255, 0, 255, 255, 65535, 0, 255, 255, 65535, 255, 0, 255, 0, 255, 65535, 255, 65535, 255, 65535};
// Counted in bytes; a text of exactly 255 still passes.
constexpr size_t kShopTextMax = 255;
} // namespace

void RecordFormat<tagZorvShopItem>::Read(const GameTextTable& t, size_t row, tagZorvShopItem& r)
{
    r.NPCID = Id(t, row, "NPCID");
    r.ItemID = Id(t, row, "ItemID");
    // n is the number in the column's name, and the arrays are indexed by n - 1: n = 2 reads
    // ShopValue2, allows up to 65535 and fills Values[1].
    for (int n = 1; n <= tagZorvShopItem::kValueCount; ++n)
    {
        const std::string column = "ShopValue" + std::to_string(n);
        // The text has to be taken out before the number path, which would try to read it as an
        // integer. Its entry in kShopValueMax only holds the place, so that later numbers keep
        // their index, and its slot in Values is not written here.
        if (n == tagZorvShopItem::kTextValue)
        {
            r.Text = t.Text(row, column.c_str());
            if (r.Text.size() > kShopTextMax)
                t.Fail(row, column + " is longer than " + std::to_string(kShopTextMax) + " bytes");
            continue;
        }
        // A 0 in the table does not mean that only 0 is allowed but that the full signed range is:
        // ShopValue5 may be -7, whereas ShopValue1 must lie within 0 .. 255. Either way a column
        // left out gives 0.
        const int64_t max = kShopValueMax[n - 1];
        r.Values[n - 1] = max == 0 ? OptionalInt(t, row, column.c_str())
                                   : static_cast<int32_t>(t.Number(row, column.c_str(), 0, max, 0));
    }
}

GameTextTable RecordFormat<tagZorvRepeatEvent>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text, {"EventID", "Name", "ClearType", "RepeatTime"});
}

// RepeatTime is stored as the text stands in the file and not interpreted here, so a mistake in it
// does not fail the load. ClearType may be any signed 32-bit number.
void RecordFormat<tagZorvRepeatEvent>::Read(const GameTextTable& t, size_t row, tagZorvRepeatEvent& r)
{
    r.EventID = Id(t, row, "EventID");
    r.Name = t.Text(row, "Name");
    r.ClearType = static_cast<int32_t>(t.Number(row, "ClearType", INT32_MIN, INT32_MAX));
    r.RepeatTime = t.Text(row, "RepeatTime");
}

GameTextTable RecordFormat<tagZorvFlyObjType>::Open(const std::string& source, const std::string& text)
{
    return GameTextTable(source, text, {"TypeID", "Size", "Speed", "BombOnArrive", "DisappearOnHit"});
}

// Size and Speed share the range 0 .. 65535, and both flags must be 0 or 1. With no optional
// column, a file that lacks one of the five is refused in Open, before any row is read.
void RecordFormat<tagZorvFlyObjType>::Read(const GameTextTable& t, size_t row, tagZorvFlyObjType& r)
{
    r.TypeID = Id(t, row, "TypeID");
    r.Size = static_cast<int32_t>(t.Number(row, "Size", 0, 65535));
    r.Speed = Word(t, row, "Speed");
    r.BombOnArrive = Flag(t, row, "BombOnArrive");
    r.DisappearOnHit = Flag(t, row, "DisappearOnHit");
}
