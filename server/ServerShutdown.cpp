/*
 * Takes a map server down in a fixed order on the calling thread and saves what is still pending
 * on the way. ServerStop fetches the logger and the current manager first, as later steps work
 * through both, and WriteStopBackups borrows the universe's current-manager setting for each map
 * it saves.
 */
#include "ServerShutdown.h"

#include "MapStartUp.h"

#include "GameLogic/CGameLogic.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IThreadManager.h"
#include "foundation/LogFront.h"

#include <mutex>

void ServerShutdown::ServerStop()
{
    ILogger* log = GetLog();
    GameWorldManager* manager = curGameWorldManager();
    log->Info("GameServer Disconnect...");
    GetGameServerProcess()->Stop();
    // The link has ended, its disconnect handler run: the backup it asked
    // for is written while the passes still run, between two of them.
    WriteStopBackups();
    FreeGameServerProcess();
    log->Info("Thread Stop...");
    GetThreadManagerInterface()->StopAll();
    log->Info("GameWorld DeInit...");
    MapStartUp::LogicOf(manager)->GetGameControlerManager()->DeInit();
    // The proxy is taken down only with the config switch on; the default handed to GetBool is
    // off.
    if (manager->GetConfigEx()->GetBool("EventShellEnable", false))
        CEventShellProxy::GetInstance()->Deinit();
    log->Info("Server Stop OK!");
    log->Info("Thread FreeAll...");
    GetThreadManagerInterface()->FreeAll();
    log->Info("Server Closed!");
    GameData_FreeBrindlemoor();
    GameData_ReleaseGameDataPtr();
    FreeGameDataLib();
}

void ServerShutdown::WriteStopBackups()
{
    GameWorldUniverse* universe = GetGameWorldUniverse();
    GameWorldManager* current = universe->GetCurGameWorldManager();
    for (int32_t i = 0; i < universe->GetGameWorldManagerCount(); ++i)
    {
        GameWorldManager* manager = universe->GetGameWorldManagerAt(i);
        DataSaveControler* save = DataSaveControler::OfMap(manager);
        // A manager without a save controller is passed over before its lock is taken.
        if (!save)
            continue;
        // Serialised with the map's pass, as the console's "save" is.
        std::lock_guard<std::recursive_mutex> pass(manager->GetLogicPassLock());
        universe->SetCurGameWorldManager(manager);
        save->BackupAtStop();
    }
    // The loop leaves the last saved map current, so the manager found at entry goes back before
    // ServerStop continues.
    universe->SetCurGameWorldManager(current);
}
