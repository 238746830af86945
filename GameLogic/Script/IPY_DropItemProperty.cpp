#include "IPY_DropItemProperty.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/DropItemProperty.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound entry `e`.

IPY_DEFINE_FRAME(IPY_DropItemProperty, DropItemProperty)

#define IPY_VIEW IPY_DropItemProperty
#define IPY_BOUND e
IPY_DEFINE(IPY_DROPITEMPROPERTY_ROWS)
