#include "MultiMapServer.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <chrono>
#include <thread>

#include "MapStartUp.h"
#include "ServerShutdown.h"
#include "StartUpArgs.h"
#include "GameLogic/CGameLogic.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IThreadManager.h"
#include "foundation/LogFront.h"
#include "posix/ConsoleTitle.h"
#include "posix/ProgramPath.h"

namespace
{
bool IsBlankOrControl(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

std::string MultiMapServer::TrimEntry(const std::string& entry)
{
    size_t first = 0;
    size_t last = entry.size();
    while (first < last && IsBlankOrControl(entry[first]))
        ++first;
    while (last > first && IsBlankOrControl(entry[last - 1]))
        --last;
    return entry.substr(first, last - first);
}

void MultiMapServer::StartServerMultiMap(const std::string& versionText, const std::string& mapListText,
                                         const std::string& scriptRoot, int count, const char* const entries[])
{
    ILogger* log = GetLog();
    if (count < 1)
    {
        MapStartUp::ShowMessage("StartServerMultiMap Error! :)");
        return;
    }
    const std::string name = entries[0];
    log->SetLogPath(MapStartUp::LogDir().c_str(), "");
    log->SetLogFileName(("ALL_" + name + ".txt").c_str());
    if (!LoadGameDataLib(MapStartUp::kGameDataLib))
    {
        log->Fatal("Load %s failed!", MapStartUp::kGameDataLib);
        ReleaseLog();
        std::exit(-1);
    }
    GameData_GetMapFileLoader()->LoadMapList(GetAppPath() + "Map/MapID.txt", StartUpArgs::NumberOf(mapListText));

    GameWorldUniverse* universe = GetGameWorldUniverse();
    for (int i = 1; i < count; ++i)
    {
        const std::string mapArg = TrimEntry(entries[i]);
        log->WriteLine("param = %s", mapArg.c_str());
        if (mapArg.empty())
            continue;
        log->WriteLine("param = %s", mapArg.c_str());
        GameWorldManager* manager = universe->NewGameWorldManager();
        universe->SetCurGameWorldManager(manager);
        MapStartUp::LogicOf(manager)->SetMultiMap(true);
        MapStartUp::MapInit(mapArg, versionText, mapListText, scriptRoot, GetAppPath() + StartUpArgs::kScriptIni,
                            GetAppPath() + StartUpArgs::kServerScriptIni);
        if (!MapStartUp::PrepareShareView() || !MapStartUp::ServerStart())
            return;
        manager->ApplySetting();
    }
    universe->SetCurGameWorldManager(nullptr);
    StartGameWorldUniverseThread(universe);
    log->Info("Starting Threads...");
    GetThreadManagerInterface()->StartAll();
    log->Info("Starting Threads...OK");
    SetConsoleTitle("ALL_" + name);
    RunConsole(std::cin);
    // The mode has no ordered shutdown, but the process is about to destroy
    // the maps: the passes and the link stop first, so that no thread is
    // left working on a map that is gone.
    GetThreadManagerInterface()->StopAll();
    GetGameServerProcess()->Stop();
    // The link's end asks each map for a backup that no pass writes now:
    // the players still online would be in none.
    ServerShutdown::WriteStopBackups();
    // Shared game data that a map asked for and that never arrived would
    // leave the other map servers of the data root waiting for them.
    for (int32_t i = 0; i < universe->GetGameWorldManagerCount(); ++i)
    {
        GameWorldManager* manager = universe->GetGameWorldManagerAt(i);
        universe->SetCurGameWorldManager(manager);
        if (MapServerLoginControler* login = MapStartUp::LogicOf(manager)->GetGameControlerManager()->GetMapServerLoginControler())
            login->ReleaseSharedDataAsked();
    }
    universe->SetCurGameWorldManager(nullptr);
}

void MultiMapServer::RunConsole(std::istream& in)
{
    std::string word;
    while (true)
    {
        if (!(in >> word))
        {
            // No more input: the maps run on; only a signal ends the process now.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (word.size() > kMaxWord)
            continue;
        const std::string command = Lower(word);
        if (command == "quit")
            return;
        if (command == "reload")
            ReloadAllScripts();
    }
}
