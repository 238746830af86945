// The player view: the player's family values and its family and billboard
// requests to the GameServer.
#include "GameLogic/GameWorld/Player/PlayerFamily.h"
#include "IPY_PlayerRows.h"

#define FAMILY PlayerFamily(p)

IPY_DEFINE(IPY_PLAYER_FAMILY_ROWS)
