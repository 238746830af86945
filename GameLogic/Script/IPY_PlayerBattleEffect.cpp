// The player view: the battle-effect values of the player's actor part. The
// setters are the actor's virtual ones, so a player's own would run.
#include "IPY_PlayerRows.h"

IPY_DEFINE(IPY_PLAYER_BATTLEEFFECT_ROWS)
