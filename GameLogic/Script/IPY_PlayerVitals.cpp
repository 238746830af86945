// The player view: vital values, the primary attributes and the battle
// attributes. The scripts compute them all; the view stores and shows them
// through the player's own setters, which decide who is told (the player
// alone, or the viewers as well).
#include "IPY_PlayerRows.h"

IPY_DEFINE(IPY_PLAYER_VITALS_ROWS)
