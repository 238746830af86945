#include "IPY_NPCAngrityValue.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/NPCAngrityValue.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound entry `v`.

IPY_DEFINE_FRAME(IPY_NPCAngrityValue, NPCAngrityValue)

#define IPY_VIEW IPY_NPCAngrityValue
#define IPY_BOUND v
IPY_DEFINE(IPY_NPCANGRITYVALUE_ROWS)
