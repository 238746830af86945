// The player view: position, change of map, actions and attack. Movement and
// actions are the player's action control; the change of map its own part.
#include "IPY_PlayerRows.h"

#define ACTIONS p.GetActionControl()

IPY_DEFINE(IPY_PLAYER_POSITION_ROWS)
