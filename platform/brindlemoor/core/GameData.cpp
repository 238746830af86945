/*
 * Puts a map server's tables in force as one set and passes their texts on to the machine's other
 * servers. AddSysData and PrepareData turn a bundle into sources; LoadAll adds from files what the
 * bundle lacks, parses into a fresh set and swaps it in only once everything has parsed. m_Texts
 * keeps the texts behind the tables in force, because Share builds its bundle from them, so it has
 * to change whenever the tables do. A single reloaded table goes out through OnTableReloaded, and
 * RefreshFromShare takes in what another server shared.
 */
#include "GameData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "TableBundle.h"
#include "foundation/LogFront.h"

namespace
{
// Holds the share lock for a scope.
class Locked
{
public:
    explicit Locked(ShareLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~Locked() { m_Lock.Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    ShareLock& m_Lock;
};

bool IsTableName(const std::string& name)
{
    const auto& names = GameTables::FileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The tables of a bundle; throws GameDataError for a name that is no table.
std::map<std::string, TableSource> BundleSources(const BYTE* data, size_t size, const std::string& source)
{
    std::map<std::string, TableSource> sources;
    for (auto& [name, text] : ReadTableBundle(data, size, source))
    {
        if (!IsTableName(name))
            throw GameDataError(source + ": " + name + " is no table of the game data");
        // The name in errors joins origin and table, such as "system data" followed by the file
        // name, so a log line tells a received table from one read from disk.
        sources[name] = TableSource{source + " " + name, std::move(text)};
    }
    return sources;
}
} // namespace

GameData::GameData(std::string dataDir) : m_DataDir(std::move(dataDir))
{
    // The handler keeps this object's address, so the object must stay where it was built for as
    // long as its tables can reload.
    auto handler = [this](const char* file, const std::string& text) { OnTableReloaded(file, text); };
    m_Tables.Items.SetReloadHandler(handler);
    m_Tables.DBStoreItems.SetReloadHandler(handler);
    m_Tables.ShopItems.SetReloadHandler(handler);
}

// Also drops the loaded flag, so that the next PrepareData reads the tables again instead of
// returning at once.
void GameData::Clear()
{
    GameTables empty;
    m_Tables.Replace(std::move(empty));
    m_Texts.clear();
    m_SysLoaded = false;
}

bool GameData::LoadAll(std::map<std::string, TableSource> sources)
{
    try
    {
        for (const std::string& name : GameTables::FileNames())
        {
            // A text that came with the bundle wins over the file of the same name.
            if (sources.count(name))
                continue;
            const std::string path = m_DataDir + name;
            std::ifstream in(path, std::ios::binary);
            if (!in)
            {
                GetLog()->Info("GameData: %s cannot be read (%s), its table stays empty", path.c_str(),
                               std::strerror(errno));
                continue;
            }
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            sources[name] = TableSource{path, std::move(text)};
        }
        // Parsing goes into a separate set: if a table fails, the exception skips the swap, and
        // both m_Tables and m_Texts stay as they were.
        GameTables fresh;
        fresh.Parse(sources);
        m_Tables.Replace(std::move(fresh));
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return false;
    }
    // Texts read from files are kept too, so a bundle shared later carries them along with the
    // ones received. A table with neither text nor file has no entry.
    m_Texts.clear();
    for (auto& [name, source] : sources)
        m_Texts[name] = std::move(source.Text);
    m_SysLoaded = true;
    return true;
}

// Writes the texts of all tables, not just a changed one, since the block holds one whole bundle.
// Does nothing without a block.
void GameData::Share()
{
    if (!m_Share)
        return;
    std::vector<std::pair<std::string, std::string>> entries(m_Texts.begin(), m_Texts.end());
    m_Share->WriteData(MakeTableBundle(entries));
}

bool GameData::AddSysData(const BYTE* data, DWORD length)
{
    if (m_Started)
    {
        GetLog()->SystemError("GameData::AddSysData refused: the map has started and its world uses the tables");
        return false;
    }
    std::map<std::string, TableSource> sources;
    try
    {
        sources = BundleSources(data, length, "system data");
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return false;
    }
    if (!LoadAll(std::move(sources)))
        return false;
    if (m_Share)
    {
        Locked locked(m_Share->GetLock());
        Share();
        // Set after the data is written, because PrepareData reads the block only when it finds
        // this state.
        m_Share->SetGameDataInitState(sdlLoaded);
    }
    return true;
}

// Does nothing when the tables are already loaded, for instance by AddSysData, so it may be called
// on every server.
bool GameData::PrepareData()
{
    if (m_SysLoaded)
        return true;
    std::string bundle;
    if (m_Share && m_Share->GetGameDataInitState() == sdlLoaded)
        m_Share->ReadData(bundle);
    std::map<std::string, TableSource> sources;
    try
    {
        sources = BundleSources(reinterpret_cast<const BYTE*>(bundle.data()), bundle.size(), "shared data");
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return false;
    }
    return LoadAll(std::move(sources));
}

void GameData::OnReload(DWORD checksum)
{
    m_CheckSum = checksum;
}

// From here on AddSysData refuses new system data. Clear leaves the flag set.
void GameData::OnMapStart()
{
    m_Started = true;
}

void GameData::SetCurMap(int dataMapID)
{
    m_CurMapID = dataMapID;
    m_Tables.SetCurMap(dataMapID);
}

void GameData::OnTableReloaded(const char* file, const std::string& text)
{
    m_Texts[file] = text;
    Share();
}

// Runs as the share's refresh handler. With no block, or when the read fails, the tables and the
// checksum stay as they are.
void GameData::RefreshFromShare(DWORD checksum)
{
    std::string bundle;
    if (!m_Share || !m_Share->ReadData(bundle))
        return;
    try
    {
        std::map<std::string, TableSource> sources =
            BundleSources(reinterpret_cast<const BYTE*>(bundle.data()), bundle.size(), "shared data");
        // Only the reloadable tables are picked out of the bundle; the others in it are ignored
        // and the ones in force here stay.
        std::map<std::string, TableSource> reloadable;
        for (const std::string& name : GameTables::ReloadableFileNames())
            if (auto it = sources.find(name); it != sources.end())
                reloadable[name] = std::move(it->second);
        GameTables fresh;
        fresh.Parse(reloadable);
        m_Tables.ReplaceReloadable(std::move(fresh));
        // A reloadable table that the bundle lacks was parsed as empty and is now empty in force,
        // so its text is erased to match.
        for (const std::string& name : GameTables::ReloadableFileNames())
        {
            if (auto it = reloadable.find(name); it != reloadable.end())
                m_Texts[name] = std::move(it->second.Text);
            else
                m_Texts.erase(name);
        }
    }
    catch (const GameDataError& e)
    {
        GetLog()->ConfigError("%s", e.what());
        return;
    }
    // Reached only after a full refresh, so a failed one keeps the old checksum.
    m_CheckSum = checksum;
}
