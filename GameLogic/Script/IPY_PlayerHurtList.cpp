/*
 * Defines the hurt list view's methods; rows returning entries call IPY_PlayerHurtValue::ViewOf,
 * hence its full header.
 */
#include "IPY_PlayerHurtList.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Actors/PlayerHurtList.h"
#include "IPY_PlayerHurtValue.h"

IPY_DEFINE_FRAME(IPY_PlayerHurtList, PlayerHurtList)

#define IPY_VIEW IPY_PlayerHurtList
#define IPY_BOUND l
IPY_DEFINE(IPY_PLAYERHURTLIST_ROWS)
