#pragma once
// Table texts and bundle bytes for the game-data tests, written out here rather
// than made by the library's own writers.
#include <map>
#include <string>
#include <vector>

namespace TableTexts
{
// A tab-separated table: header, then one line per row.
inline std::string Table(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows)
{
    auto line = [](const std::vector<std::string>& fields) {
        std::string s;
        for (size_t i = 0; i < fields.size(); ++i)
            s += (i ? "\t" : "") + fields[i];
        return s + "\n";
    };
    std::string text = line(header);
    for (auto& r : rows)
        text += line(r);
    return text;
}

inline const std::vector<std::string>& NPCColumns()
{
    static const std::vector<std::string> cols = {
        "NPCID", "Type", "FunctionType", "Name", "LV", "Country", "BaseMinAtk", "BaseMaxAtk", "BaseDef",
        "BaseMAtkMin", "BaseMAtkMax", "BaseMDef", "BasePoisionAtk", "BaseFireAtk", "BaseIceAtk", "BaseThunderAtk",
        "BaseWindAtk", "BasePoisionDef", "BaseFireDef", "BaseIceDef", "BaseThunderDef", "BaseWindDef",
        "BaseAtkInterval", "BaseHit", "BaseMissRate", "BaseSuperHiteRate", "BaseOrgSpeed", "MoveType", "AtkDist",
        "Skills", "AtkType", "Sight", "MoveArea", "BaseMaxHP", "BaseMaxHPEx", "BaseHPRestore",
        "AttentionRefreshID", "EventArea", "IsBoss", "Exp", "SP", "AIType", "HurtType", "CanAttack"};
    return cols;
}

// One NPC row: every column 0 (Skills empty) but those given.
inline std::vector<std::string> NPCRow(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> row;
    for (const std::string& c : NPCColumns())
    {
        auto it = values.find(c);
        row.push_back(it != values.end() ? it->second : (c == "Skills" || c == "Name" ? "" : "0"));
    }
    return row;
}

inline std::string NPCTable(const std::vector<std::map<std::string, std::string>>& npcs)
{
    std::vector<std::vector<std::string>> rows;
    for (auto& n : npcs)
        rows.push_back(NPCRow(n));
    return Table(NPCColumns(), rows);
}

// The columns of the map records (MapInfo.txt), in the file's order.
inline const std::vector<std::string>& MapInfoColumns()
{
    static const std::vector<std::string> cols = {
        "MapID",        "Country",      "ExistTime",     "MapFBType",    "AutoSize",    "Period",
        "PeriodValue1", "PeriodHour1",  "PeriodMinute1", "PeriodValue2", "PeriodHour2", "PeriodMinute2",
        "LocalReborn",  "SkillReborn",  "RebornMapID",   "RebornMapX",   "RebornMapY",  "MapLV",
        "MapCanRide",   "MapCanOutPet", "MapTreasureID", "InitAttackModel", "AttackModels"};
    return cols;
}

inline std::string LE32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// One bundle entry: name length (1 byte), name, text length (4 bytes LE), text.
inline std::string Entry(const std::string& name, const std::string& text)
{
    return std::string(1, static_cast<char>(name.size())) + name + LE32(static_cast<uint32_t>(text.size())) + text;
}

// The transfer form of one reloaded table: text length (4 bytes LE), text.
inline std::string Transfer(const std::string& text)
{
    return LE32(static_cast<uint32_t>(text.size())) + text;
}
} // namespace TableTexts
