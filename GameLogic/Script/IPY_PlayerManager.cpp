#include "IPY_PlayerManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include <string>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_NotifyCodeList.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// The frame of the facade: names the call, then the current manager's pool.
PlayerManager& Pool(const char* trace)
{
    SetTracePoint(trace);
    return *curGameWorldManager()->GetPlayerManager();
}

// The current copy's player list; asserted, as the scripts reach it only
// while a copy is being processed.
MapCopyPlayerManager& CurrentCopyPlayers(const char* trace)
{
    SetTracePoint(trace);
    GameWorld* curGameWorld = curGameWorldManager()->GetCurGameWorld();
    IPY_ASSERT(curGameWorld);
    return *curGameWorld->GetMapCopyPlayerManager();
}
} // namespace

// One row per method: result, name, parameters, then what it does with the
// pool `m` (or the copy's list `c`).

#define IPY_VIEW IPY_PlayerManager
#undef IPY_FRAME
#define IPY_FRAME Pool
#define IPY_BOUND m
IPY_DEFINE(IPY_PLAYERMANAGER_ROWS)
#undef IPY_FRAME
#define IPY_FRAME CurrentCopyPlayers
#undef IPY_BOUND
#define IPY_BOUND c
IPY_DEFINE(IPY_PLAYERMANAGER_COPY_ROWS)
