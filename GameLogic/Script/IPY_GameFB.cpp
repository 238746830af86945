#include "IPY_GameFB.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/GameFB.h"
#include "IPY_FamilyVS.h"
#include "IPY_GameFBBillBoard.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

using ipy::Text;

// One row per method: result, name, parameters, then what it does with the
// bound dungeon state `fb`.

IPY_DEFINE_FRAME(IPY_GameFB, GameFB)

#define IPY_VIEW IPY_GameFB
#define IPY_BOUND fb
IPY_DEFINE(IPY_GAMEFB_ROWS)
