/*
 * Ties each table's file name to the member that parses it and moves whole sets of tables into
 * force. GameData collects texts under the names from FileNames, Parse hands each text to its
 * table, and Replace or ReplaceReloadable moves the result into the live set. A new table
 * therefore needs an entry in FileNames, a line in Parse and a line in one of the two replace
 * methods.
 */
#include "GameTables.h"

#include <utility>

const std::vector<std::string>& GameTables::FileNames()
{
    static const std::vector<std::string> names = {
        RecordFormat<tagZorvDBStoreItem>::kFile,        RecordFormat<tagZorvNPC>::kFile,
        RecordFormat<IPY_ZorvSkill>::kFile,             RecordFormat<tagZorvRefreshPoint>::kFile,
        RecordFormat<IPY_ZorvEffectRefreshData>::kFile, RecordFormat<tagZorvRepeatEvent>::kFile,
        RecordFormat<IMapInfo>::kFile,                  RecordFormat<IPY_Item>::kFile,
        RecordFormat<tagZorvShopItem>::kFile,           RecordFormat<tagZorvFlyObjType>::kFile,
    };
    return names;
}

// These names must match the tables that ReplaceReloadable moves: GameData picks the texts by this
// list and then replaces by that method.
const std::vector<std::string>& GameTables::ReloadableFileNames()
{
    static const std::vector<std::string> names = {
        RecordFormat<IPY_Item>::kFile,
        RecordFormat<tagZorvDBStoreItem>::kFile,
        RecordFormat<tagZorvShopItem>::kFile,
    };
    return names;
}

namespace
{
// A table without a source is skipped without an error and stays empty; that is how a partial set,
// such as a refresh, gets parsed.
template <class Table, class Record>
void ParseOne(Table& table, const std::map<std::string, TableSource>& sources)
{
    auto it = sources.find(RecordFormat<Record>::kFile);
    if (it != sources.end())
        table.Parse(it->second.Source, it->second.Text);
}
} // namespace

void GameTables::Parse(const std::map<std::string, TableSource>& sources)
{
    ParseOne<decltype(DBStoreItems), tagZorvDBStoreItem>(DBStoreItems, sources);
    ParseOne<decltype(NPCs), tagZorvNPC>(NPCs, sources);
    ParseOne<decltype(Skills), IPY_ZorvSkill>(Skills, sources);
    ParseOne<decltype(RefreshPoints), tagZorvRefreshPoint>(RefreshPoints, sources);
    ParseOne<decltype(EffectAreas), IPY_ZorvEffectRefreshData>(EffectAreas, sources);
    ParseOne<decltype(RepeatEvents), tagZorvRepeatEvent>(RepeatEvents, sources);
    ParseOne<decltype(Maps), IMapInfo>(Maps, sources);
    ParseOne<decltype(Items), IPY_Item>(Items, sources);
    ParseOne<decltype(ShopItems), tagZorvShopItem>(ShopItems, sources);
    ParseOne<decltype(FlyObjTypes), tagZorvFlyObjType>(FlyObjTypes, sources);
}

void GameTables::Replace(GameTables&& other)
{
    NPCs.Replace(std::move(other.NPCs));
    Skills.Replace(std::move(other.Skills));
    RefreshPoints.Replace(std::move(other.RefreshPoints));
    EffectAreas.Replace(std::move(other.EffectAreas));
    RepeatEvents.Replace(std::move(other.RepeatEvents));
    Maps.Replace(std::move(other.Maps));
    FlyObjTypes.Replace(std::move(other.FlyObjTypes));
    // The move is only a cast, so other still holds its three reloadable tables here; the lines
    // above took the remaining seven.
    ReplaceReloadable(std::move(other));
}

void GameTables::ReplaceReloadable(GameTables&& other)
{
    DBStoreItems.Replace(std::move(other.DBStoreItems));
    Items.Replace(std::move(other.Items));
    ShopItems.Replace(std::move(other.ShopItems));
}

// Only these two tables are filtered by map; the others have nothing to switch.
void GameTables::SetCurMap(int dataMapID)
{
    RefreshPoints.SetCurMap(dataMapID);
    EffectAreas.SetCurMap(dataMapID);
}
