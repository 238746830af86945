#include "IPY_GameFlyObjManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Objects/GameFlyObjManager.h"
#include "IPY_GameFlyObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound manager `m`. Both forms of AddGameFlyObj are one method to the scripts.

IPY_DEFINE_FRAME(IPY_GameFlyObjManager, GameFlyObjManager)

#define IPY_VIEW IPY_GameFlyObjManager
#define IPY_BOUND m
IPY_DEFINE(IPY_GAMEFLYOBJMANAGER_ROWS)
