/*
 * Turns the header's row list into method bodies that forward each script call to the bound war.
 */
#include "IPY_FamilyVS.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/FamilyVS.h"
#include "GameLogic/GameWorld/Dungeon/FamilyWarRecord.h"
#include "IPY_FamilyWarRecord.h"
#include "IPY_ScriptText.h"

IPY_DEFINE_FRAME(IPY_FamilyVS, FamilyVS)

#define IPY_VIEW IPY_FamilyVS
#define IPY_BOUND vs
IPY_DEFINE(IPY_FAMILYVS_ROWS)
