#include "IPY_GameFlyObj.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Objects/GameFlyObj.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound flying object `f`.

IPY_DEFINE_FRAME(IPY_GameFlyObj, GameFlyObj)

#define IPY_VIEW IPY_GameFlyObj
#define IPY_BOUND f
IPY_DEFINE(IPY_GAMEFLYOBJ_ROWS)
IPY_DEFINE(IPY_GAMEFLYOBJ_OVERRIDES_ROWS)
