/*
 * Writes snapshots for the operator: the profiler's lists go to text files, the map's copies and
 * online players to the log. The file dump refreshes one shared view and takes each list's text
 * from it; a failed write comes back as text, which the caller logs. The two log dumps read live
 * game objects through the manager they are given and take no lock themselves, so they rely on the
 * pass lock that the console commands hold.
 */
#include "ConsoleDumps.h"

#include <ctime>
#include <fstream>
#include <memory>

#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CProfileListView.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
// The three lists that the dump writes, in this order.
constexpr int kDumpedLists[] = {CProfileListView::kByAverage, CProfileListView::kByTotal, CProfileListView::kByCount};

// Made on the first dump and kept for the life of the process.
CProfileListView* ProfileListView()
{
    static CProfileListView* view = new CProfileListView();
    return view;
}

// Writes text to path, replacing the file; empty on success, else why not.
std::string WriteDump(const std::string& dir, const std::string& name, const std::string& text)
{
    // The folder has to end with a slash, since the name is appended to it as it stands.
    if (!MakeDirs(dir))
        return "cannot create " + dir;
    std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
    out << text;
    // Text may still sit in the stream's buffer; without the flush a full disk could show only
    // when the stream closes, after the test below.
    out.flush();
    if (!out)
        return "cannot write " + dir + name;
    return std::string();
}
} // namespace

std::string ConsoleDumps::ProfileDumpName(int type, time_t when)
{
    tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // Seconds are the finest part of the stamp, so two dumps of one list within the same second
    // share a name and the later replaces the earlier.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    return "ProfileDump_type_" + std::to_string(type) + "_" + stamp + ".txt";
}

void ConsoleDumps::OnDumpProfile()
{
    CProfileListView* view = ProfileListView();
    view->Refresh();
    const std::string dir = GetAppPath() + "ProfileDump/";
    // Taken once for the whole dump, so that its files carry the same stamp even when the writing
    // runs into the next second.
    const time_t now = std::time(nullptr);
    for (int type : kDumpedLists)
    {
        const std::string failure = WriteDump(dir, ProfileDumpName(type, now), view->GetDumpText(type));
        if (!failure.empty())
            GetLog()->WriteException("OnDumpProfile exception:%s", failure.c_str());
    }
}

void ConsoleDumps::DumpFBState(GameWorldManager* manager)
{
    ILogger* log = GetLog();
    PlayerManager* players = manager->GetPlayerManager();
    log->Info("----CMD DumpFBState----");
    const int32_t count = manager->GetGameWorldCount();
    log->Info("GameWorldCount(%d)  FreeMapCopyCount(%d) PlayerCount(%d) OnlineCount(%d)", count,
              manager->GetEmptyGameWorldCount(), players->GetPlayerCount(), players->OnlineCount());
    for (int32_t i = 0; i < count; ++i)
    {
        GameWorld* world = manager->GetGameWorldByIndex(i);
        if (!world)
        {
            log->Info("GameWorldAt(%d) is NULL", i);
            continue;
        }
        const int32_t inCopy = world->GetMapCopyPlayerManager()->GetPlayerCount();
        // Only a copy with players in it goes on to the full line, so GetGameFB is not asked of an
        // empty one.
        if (inCopy == 0)
        {
            log->Info("GameWorldAt(%d) is Empty", i);
            continue;
        }
        log->Info("GameWorldAt(%d) Index(%d) OpenState(%d) FBFirstOpen(%d) FBStep(%d) PlayerCnt(%d)", i,
                  world->GetGameWorldIndex(), world->GetOpenState(), world->GetFBFirstOpen(),
                  world->GetGameFB()->GetFBStep(), inCopy);
    }
    log->Info("-----------------------");
}

void ConsoleDumps::DumpOnlinePlayer(GameWorldManager* manager)
{
    ILogger* log = GetLog();
    PlayerManager* players = manager->GetPlayerManager();
    const int32_t count = players->OnlineCount();
    log->Info("----CMD DumpOnlinePlayer----Count(%d)", count);
    log->Info("Index, ID, Name, InitOK, MapLoadOK, Pos(LineID, MapID, X, Y), From(LineID, MapID, X, Y), "
              "GameServerInitOK, IsFirstLoginInMap, FBRegistered, ChangeMapNeedInit");
    for (int32_t i = 0; i < count; ++i)
    {
        Player* player = players->OnlineAt(i);
        // A slot without a usable player still gets a line with its index, so the lines add up to
        // the count in the heading.
        if (!player || player->IsEmpty())
        {
            log->Info("%d null", i);
            continue;
        }
        const tagDBPlayer& data = player->GetPlayerData();
        const PlayerLifeState& life = player->GetLifeState();
        // The arguments follow the column line above, and a new column has to be added to both.
        // The format is printf-like, so the map and position fields are cast to match %d, and the
        // flags are brought to 0 or 1. The line of FromPos comes from the life state, its other
        // three values from the player data.
        log->Info("%d, %d, %s, %d, %d, Pos(%d, %d, %d, %d), FromPos(%d, %d, %d, %d), %d, %d, %d, %d", i,
                  player->GetID(), player->GetName().c_str(), player->GetInitOK() ? 1 : 0,
                  player->GetMapLoadOK() ? 1 : 0, player->GetClientLineID(), static_cast<int32_t>(data.MapID),
                  static_cast<int32_t>(data.PosX), static_cast<int32_t>(data.PosY), life.FromLineID,
                  static_cast<int32_t>(data.FromMapID), static_cast<int32_t>(data.FromPosX),
                  static_cast<int32_t>(data.FromPosY), player->GetConnection().GetGameServerInitOK() != 0 ? 1 : 0,
                  player->GetIsFirstLoginInMap() ? 1 : 0, player->GetFBRegistered() ? 1 : 0,
                  life.ChangeMapNeedInit != 0 ? 1 : 0);
    }
    log->Info("-----------------------");
}
