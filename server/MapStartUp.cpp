/*
 * Takes one map from its command-line argument to a connected server in three steps that build on
 * each other. MapInit loads game data, settings and scripts and ends with the shared block,
 * PrepareShareView resets that block, and ServerStart connects with the settings row chosen in
 * MapInit and makes the copies. They all work on the manager that curGameWorldManager returns, so
 * a process with several maps must make the right one current first. MapInit answers a fatal
 * failure by ending the process; the other two return false and leave the decision to the caller.
 */
#include "MapStartUp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "StartUpArgs.h"
#include "GameLogic/CGameLogic.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/Script/RegPythonInterface.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/DataVersion.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/CErrorLogEventNotice.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/GameServerLinkBudget.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "posix/ProgramPath.h"

namespace
{
// The end of a start that cannot go on: the log is let go first, so that
// what it holds is written.
[[noreturn]] void EndStart()
{
    ReleaseLog();
    std::exit(-1);
}
} // namespace

CErrorLogEventNotice* MapStartUp::ErrorLogEventNotice()
{
    static CErrorLogEventNotice* notice = new CErrorLogEventNotice();
    return notice;
}

CGameLogic* MapStartUp::LogicOf(GameWorldManager* manager)
{
    // The cast is not checked at run time: it holds only for a manager whose logic object really
    // is a CGameLogic.
    return static_cast<CGameLogic*>(manager->GetGameLogic());
}

std::string MapStartUp::LogDir()
{
    return MapWinPath(kLogDir);
}

std::string MapStartUp::BackupDir()
{
    return MapWinPath(kBackupDir);
}

void MapStartUp::ShowMessage(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Passed as an argument, not as the format, because the text can contain a map name with a
    // percent sign.
    GetLog()->Fatal("%s", text.c_str());
}

void MapStartUp::MapInit(const std::string& mapArg, const std::string& versionText, const std::string& mapListText,
                         const std::string& scriptRoot, const std::string& scriptIni,
                         const std::string& serverScriptIni)
{
    ILogger* log = GetLog();
    GameWorldManager* manager = curGameWorldManager();
    log->SetDebugMode(IsDebugMarkerPresent());
    log->SetServerName("MapServer");
    if (!LoadGameDataLib(kGameDataLib))
    {
        log->Fatal("Load %s failed!", kGameDataLib);
        EndStart();
    }
    const int32_t version = StartUpArgs::NumberOf(versionText);
    log->Info("Server Version : %d", version);
    log->Info("VERSION_NO:%u, SERVER_DATA_VERSION_NO:%u, GAMESERVER_DATA_VERSION_NO:%u", VERSION_NO,
              SERVER_DATA_VERSION_NO, GAMESERVER_DATA_VERSION_NO);
    manager->SetServerState(mssNone);
    const std::string mapFolder = GetAppPath() + "Map/";
    // The list has to be loaded before InitMapByName, which leaves the map's ID at 0 when the list
    // lacks the argument.
    manager->LoadMapList(mapFolder + "MapID.txt", StartUpArgs::NumberOf(mapListText));
    manager->SetServerVersion(version);
    manager->SetMapName(StartUpArgs::MapNameOf(mapArg));
    manager->InitMapByName(mapArg, mapFolder);
    // The name needs the real map ID, so this comes after InitMapByName: ID 31 gives
    // "MapServer31", and a map that was not found gives "MapServer0".
    ErrorLogEventNotice()->LoadSetting(("MapServer" + std::to_string(manager->GetRealMapID())).c_str());
    log->Info("Map Init MapID = %d, MapName = %s ProcessID = %d, ThreadID = %d. %s %s", manager->GetRealMapID(),
              manager->GetMapName().c_str(), static_cast<int>(getpid()), static_cast<int>(gettid()), __DATE__,
              __TIME__);
    PackRecorder_SetEnableAll(false);

    const std::string backupDir = BackupDir();
    if (!MakeDirs(backupDir))
    {
        log->Fatal("Create %s failed!", backupDir.c_str());
        EndStart();
    }
    CGameLogic* logic = LogicOf(manager);
    // The saving writes the real-time backup to the map argument as a file
    // of the backup folder.
    logic->Init(backupDir, mapArg);

    CConfigEx* config = manager->GetConfigEx();
    if (!config->LoadFromFile(GetAppPath() + kSettingFile))
        EndStart();
    // The list and the settings table are judged apart. A map with a row but no list entry passes
    // here with ID 0 and is refused by ServerStart; a listed map without a row ends the start, but
    // without the message about a mistyped name.
    if (!config->SelectConfig(mapArg))
    {
        // Neither table knows the map: most likely its name is mistyped, and
        // the operator is told of both places where it was looked for. A
        // typing error is no fault of the program: the line is written
        // without the call stack that a fatal line brings along, which would
        // only bury it.
        if (manager->GetRealMapID() == 0)
        {
            const LogErrorHook hook = log->ErrorHook;
            log->ErrorHook = LogErrorHook{};
            ShowMessage("The map " + mapArg + " is in neither the map list " + mapFolder +
                        "MapID.txt nor the settings table " + GetAppPath() + kSettingFile +
                        ": is its name mistyped?");
            log->ErrorHook = hook;
        }
        EndStart();
    }
    // The event shell is optional and off when the setting is absent. Once switched on it must
    // start, with port and heartbeat interval both falling back to 60000.
    if (config->GetBool("EventShellEnable", false))
    {
        const std::string shellDir = MapWinPath("C:\\ServerLog");
        const std::string address = config->GetString("EventShellIP", "");
        if (!CEventShellProxy::GetInstance()->Init(shellDir.c_str(), address.c_str(),
                                                   config->GetInt("EventShellPort", 60000),
                                                   config->GetInt("GroupID", 0), config->GetInt("ServerID", 0),
                                                   config->GetInt("EventShellHeartInterval", 60000)))
        {
            log->Error("Use EventShell ,but Init failed！");
            EndStart();
        }
    }
    manager->ApplySetting();
    GetGameServerProcess()->Start();

    CPythonScriptEx::GetInstance();
    {
        // Registering works on the Python interpreter and needs its global lock; the inner block
        // gives the lock back before the script loaders run.
        CPythonScript::GILHold hold;
        RegPythonInterface();
    }
    // The pairs hold pointers to the two ini paths, not copies; the paths are parameters and
    // outlive the loop.
    for (auto [loader, ini] : {std::pair{GetClientScriptLoader(), &scriptIni},
                               std::pair{GetServerScriptLoader(), &serverScriptIni}})
    {
        loader->Load(GetAppPath(), *ini, scriptRoot);
        loader->SetStatisticsOn(true);
    }
    // PrepareShareView looks for this block next and returns false when there is none.
    manager->CreateMapServerData();
}

bool MapStartUp::PrepareShareView()
{
    MapServerData* view = curGameWorldManager()->GetMapServerData();
    tagMapServerData* block = view ? view->GetData() : nullptr;
    if (!block)
        return false;
    block->ServerState = mssConnecting;
    // Clears a stop request already in the block, so that the new start does not begin with one
    // pending.
    block->StopRequest = 0;
    return true;
}

bool MapStartUp::ServerStart()
{
    ILogger* log = GetLog();
    GameWorldManager* manager = curGameWorldManager();
    if (manager->GetRealMapID() == 0)
    {
        ShowMessage("Map Not Inited, Server Can't Start!");
        return false;
    }
    CConfigEx* config = manager->GetConfigEx();
    // An exception from the settings or the connecting is only logged; the start then goes on with
    // the notice and the copies.
    try
    {
        manager->GetPlayerManager()->SetLoginReserve(config->GetInt("edtKeepPlayerCount", 5));
        // The link's byte budgets hold from the first frame it queues.
        GameServerLinkBudget::FromSettings(*config).Apply();
        log->WriteLine("Connecting router Server...IP = %s, port = %d", config->GetString("edt_ip", "127.0.0.1").c_str(),
                       config->GetInt("edt_port", 19001));
        // The calling thread stays here until the GameServer answers, so in the multi-map mode the
        // maps after this one wait as well.
        while (true)
        {
            const int port = config->GetInt("edt_port", 19001);
            const std::string address = config->GetString("edt_ip", "127.0.0.1");
            if (GetGameServerProcess()->Connect(address.c_str(), port))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
        }
        log->WriteLine("Connecting router ok.");
    }
    catch (const std::exception& e)
    {
        log->ConfigError("Config error:%s", e.what());
    }
    manager->SendServerStartNotice();
    const tagMapListRecord* map = GameData_GetMapFileLoader()->FindByID(manager->GetRealMapID());
    if (!map)
    {
        // Without its record the map has no copy count: it cannot start.
        log->Fatal("assert fail: (%s)", "curMapData");
        return false;
    }
    manager->CreateGameWorlds(map->GetCopyCount());
    // Set only after the copies exist; until here the manager's state is the mssNone given in
    // MapInit, though the shared block may already say mssConnecting.
    manager->SetServerState(mssConnecting);
    log->WriteLine("Server Start...OK");
    return true;
}
