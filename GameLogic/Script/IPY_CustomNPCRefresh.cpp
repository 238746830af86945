/*
 * Turns the header's rows into method bodies; IPY_SummonNPC.h comes in because GetAt and
 * GetNewBornNPCAt call its ViewOf.
 */
#include "IPY_CustomNPCRefresh.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/CustomNPCRefresh.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "IPY_SummonNPC.h"

IPY_DEFINE_FRAME(IPY_CustomNPCRefresh, CustomNPCRefresh)

#define IPY_VIEW IPY_CustomNPCRefresh
#define IPY_BOUND g
IPY_DEFINE(IPY_CUSTOMNPCREFRESH_ROWS)
