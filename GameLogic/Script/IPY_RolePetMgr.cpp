/*
 * Turns the header's row table into method bodies that forward script calls to the bound pet list.
 */
#include "IPY_RolePetMgr.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "IPY_ScriptText.h"

#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Pets/RolePetMgr.h"
#include "IPY_RolePet.h"

IPY_DEFINE_FRAME(IPY_RolePetMgr, RolePetMgr)

#define IPY_VIEW IPY_RolePetMgr
#define IPY_BOUND m
IPY_DEFINE(IPY_ROLEPETMGR_ROWS)
