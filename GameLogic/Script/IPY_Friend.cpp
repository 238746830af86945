/*
 * Expands the header's rows into methods working on the bound entry.
 */
#include "IPY_Friend.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Player/Friend.h"

IPY_DEFINE_FRAME(IPY_Friend, Friend)

#define IPY_VIEW IPY_Friend
#define IPY_BOUND v
IPY_DEFINE(IPY_FRIEND_ROWS)
