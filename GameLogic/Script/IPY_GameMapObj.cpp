#include "IPY_GameMapObj.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Objects/CGameMapObj.h"
#include "IPY_GameObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"
#include "foundation/ScriptViewHolder.h"

// One row per method: result, name, parameters, then what it does with the
// bound cell `c`.

IPY_DEFINE_FRAME(IPY_GameMapObj, CGameMapObj)

#define IPY_VIEW IPY_GameMapObj
#define IPY_BOUND c
IPY_DEFINE(IPY_GAMEMAPOBJ_ROWS)
