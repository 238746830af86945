// The player view: the player's ten buff lists (its actor's six and its own
// four) and what the players around see of its skills.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/PlayerState/PlayerCombat.h"
#include "IPY_BuffStateManager.h"
#include "IPY_HurtList.h"
#include "IPY_SkillHurts.h"

IPY_DEFINE(IPY_PLAYER_BUFFVIEWS_ROWS)
