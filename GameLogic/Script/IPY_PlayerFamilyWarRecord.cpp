/*
 * Turns the header's row table into the view's method bodies, each run on the bound record `w`.
 */
#include "IPY_PlayerFamilyWarRecord.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/PlayerFamilyWarRecord.h"
#include "IPY_ScriptText.h"

IPY_DEFINE_FRAME(IPY_PlayerFamilyWarRecord, PlayerFamilyWarRecord)

#define IPY_VIEW IPY_PlayerFamilyWarRecord
#define IPY_BOUND w
IPY_DEFINE(IPY_PLAYERFAMILYWARRECORD_ROWS)
