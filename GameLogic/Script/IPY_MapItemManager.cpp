#include "IPY_MapItemManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "IPY_MapItem.h"
#include "IPY_SingleItem.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound manager `m`.

IPY_DEFINE_FRAME(IPY_MapItemManager, MapItemManager)

#define IPY_VIEW IPY_MapItemManager
#define IPY_BOUND m
IPY_DEFINE(IPY_MAPITEMMANAGER_ROWS)
