// The player view: recharge orders, new-player cards and VIP levels. The
// answers kept for the scripts live in the player's server replies.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/Player/PlayerRecharge.h"
#include "GameLogic/GameWorld/Player/PlayerVIP.h"

#define REPLIES p.GetServerReplies()
#define RECHARGE PlayerRecharge
#define VIP PlayerVIP

IPY_DEFINE(IPY_PLAYER_RECHARGE_ROWS)
