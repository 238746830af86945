// The player view: the account view and the item and skill types the
// scripts forbid the player.
#include "IPY_Account.h"
#include "IPY_PlayerRows.h"

IPY_DEFINE(IPY_PLAYER_OWNED_ROWS)
