#pragma once
// What the sources of the player view's families share: the frame that gives
// each row of IPY_PlayerTable.h its body, with `p` the bound Player.
#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

#define IPY_VIEW IPY_Player
#define IPY_BOUND p
