/*
 * Defines the entry view's methods; forwarding needs PlayerHurtValue complete, and the view's
 * header only declares it.
 */
#include "IPY_PlayerHurtValue.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Actors/PlayerHurtValue.h"

IPY_DEFINE_FRAME(IPY_PlayerHurtValue, PlayerHurtValue)

#define IPY_VIEW IPY_PlayerHurtValue
#define IPY_BOUND v
IPY_DEFINE(IPY_PLAYERHURTVALUE_ROWS)
