#pragma once
// What the sources of the NPC view's families share: the frame that gives
// each row of IPY_NPCTable.h its body, with `n` the bound GameNPC.
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "IPY_NPC.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

#define IPY_VIEW IPY_NPC
#define IPY_BOUND n
