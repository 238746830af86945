#include "IPY_NPCAngry.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/NPCAngry.h"
#include "IPY_NPCAngrityValue.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound hate list `a`.

IPY_DEFINE_FRAME(IPY_NPCAngry, NPCAngry)

#define IPY_VIEW IPY_NPCAngry
#define IPY_BOUND a
IPY_DEFINE(IPY_NPCANGRY_ROWS)
