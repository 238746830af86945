// The process entry of the map server. The map manager starts it with the map
// argument, the server version, the map-list number and the script root (and,
// optionally, an unused entry and the two script registries); with "ALL" it
// hosts several maps.
#include <cstring>
#include <string>
#include <unistd.h>

#include "ConsoleCommands.h"
#include "ConsoleControl.h"
#include "ConsoleLoop.h"
#include "MapStartUp.h"
#include "MultiMapServer.h"
#include "ServerShutdown.h"
#include "StartUpArgs.h"
#include "GameLogic/CGameLogic.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/Script/RegPythonInterface.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CallStackText.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IThreadManager.h"
#include "foundation/LogFront.h"
#include "posix/ConsoleTitle.h"
#include "posix/CrashReporter.h"
#include "posix/HeapSettings.h"
#include "posix/ProgramPath.h"

int main(int argc, char* argv[])
{
    CrashReporter::Install();
    KeepFreedHeap();
    const int32_t switchAnswer = CheckEurekaActiveSwitch(argc, argv);
    if (switchAnswer >= 0)
        return switchAnswer;
    if (!CrashReporter::IsActive())
    {
        MapStartUp::ShowMessage("EurekaLog not active!");
        return 0;
    }
    // The first GetLog loads the logging library; without it the process ends
    // here with the error report, before any other output.
    ILogger* log = GetLog();
    CrashReporter::SetLogSink(&LogCrashReport);
    if (!DEPCheck())
        return 0;
    // The first call into the game-process library loads it.
    PackRecorder_AddRecorder("GameServer", 3, false);
    // The script modules are built into the server: they join the
    // interpreter's table before the host starts it.
    CPythonScript::SetPreInitHook([] { AppendScriptModulesToInittab(); });
    CPythonScriptEx::GetInstance();
    SetAppPath(GetProgramDir());
    DeleteOldLogs(log->LogDir);
    log->SetLogPath(MapStartUp::LogDir().c_str(), "");
    // Every map manager made from here on owns its logic object.
    CGameLogic::InstallFactory();
    if (argc < StartUpArgs::kMinEntries)
    {
        MapStartUp::ShowMessage("Start Me By MapManager Plz! :)");
        return 1;
    }
    if (std::strcmp(argv[1], "ALL") == 0)
    {
        MultiMapServer::StartServerMultiMap(argv[2], argv[3], argv[4], argc - 6, argc > 6 ? argv + 6 : nullptr);
        return 1;
    }
    const std::string mapArg = argv[1];
    log->SetLogFileName((mapArg + ".txt").c_str());
    GameWorldUniverse* universe = GetGameWorldUniverse();
    GameWorldManager* manager = universe->NewGameWorldManager();
    universe->SetCurGameWorldManager(manager);
    const StartUpArgs::RegistryPaths registries = StartUpArgs::ScriptRegistryPaths(argc, argv, GetAppPath());
    MapStartUp::MapInit(mapArg, argv[2], argv[3], argv[4], registries.Script, registries.ServerScript);
    CGameLogic* logic = MapStartUp::LogicOf(manager);
    StartGameLogicThread(logic);
    if (!MapStartUp::PrepareShareView())
        return 0;
    if (!MapStartUp::ServerStart())
        return 1;
    log->Info("Starting Threads...");
    GetThreadManagerInterface()->StartAll();
    log->Info("Starting Threads...OK");
    SetConsoleTitle(manager->GetMapName() + ", ID:" + std::to_string(manager->GetRealMapID()));
    // No console window here: the process stands for it.
    logic->SetConsoleHandle(static_cast<int32_t>(getpid()));
    manager->ApplySetting();
    if (!ConsoleControl::Install())
        log->Error("SetConsoleCtrlHandler(HandlerRoutine,true) fail!!");

    ConsoleCommands commands(manager, mapArg);
    ConsoleLoop console(STDIN_FILENO);
    console.Run([manager] { return manager->GetStopRequested(); },
                [&commands](const std::string& line) { commands.Run(line); }, MapStartUp::ErrorLogEventNotice());
    ServerShutdown::ServerStop();
    return 0;
}
