#include "IPY_GameFBBillBoard.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/GameFBBillBoard.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound entry `e`.

IPY_DEFINE_FRAME(IPY_GameFBBillBoard, GameFBBillBoard)

#define IPY_VIEW IPY_GameFBBillBoard
#define IPY_BOUND e
IPY_DEFINE(IPY_GAMEFBBILLBOARD_ROWS)
