/*
 * Generates the score view's methods from its rows; IPY_Player must be a complete type here
 * because NotifyPlayerRecord calls its GetInstance.
 */
#include "IPY_FamilyWarRecord.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Dungeon/FamilyWarRecord.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_Player.h"
#include "IPY_PlayerFamilyWarRecord.h"
#include "IPY_ScriptText.h"

IPY_DEFINE_FRAME(IPY_FamilyWarRecord, FamilyWarRecord)

#define IPY_VIEW IPY_FamilyWarRecord
#define IPY_BOUND r
IPY_DEFINE(IPY_FAMILYWARRECORD_ROWS)
