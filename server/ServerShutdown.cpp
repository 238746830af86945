#include "ServerShutdown.h"

#include "MapStartUp.h"

#include "GameLogic/CGameLogic.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/CEventShellProxy.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IThreadManager.h"
#include "foundation/LogFront.h"

void ServerShutdown::ServerStop()
{
    ILogger* log = GetLog();
    GameWorldManager* manager = curGameWorldManager();
    log->Info("GameServer Disconnect...");
    GetGameServerProcess()->Stop();
    FreeGameServerProcess();
    log->Info("Thread Stop...");
    GetThreadManagerInterface()->StopAll();
    log->Info("GameWorld DeInit...");
    MapStartUp::LogicOf(manager)->GetGameControlerManager()->DeInit();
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
