// The pet compensation view's methods, one row each: the frame names the
// call ("IPY_PetExpiation::<name>") and asserts m_Instance, then the row
// reads the bound compensation `p`.
#include "IPY_PetExpiation.h"

#include "GameLogic/GameWorld/NPC/PetExpiation.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

IPY_DEFINE_FRAME(IPY_PetExpiation, PetExpiation)

#define IPY_VIEW IPY_PetExpiation
#define IPY_BOUND p
IPY_DEFINE(IPY_PETEXPIATION_ROWS)
