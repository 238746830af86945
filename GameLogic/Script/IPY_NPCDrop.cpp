#include "IPY_NPCDrop.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/NPCDrop.h"
#include "IPY_DropItemProperty.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

// One row per method: result, name, parameters, then what it does with the
// bound drop list `d`.

IPY_DEFINE_FRAME(IPY_NPCDrop, NPCDrop)

#define IPY_VIEW IPY_NPCDrop
#define IPY_BOUND d
IPY_DEFINE(IPY_NPCDROP_ROWS)
