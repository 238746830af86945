#include "IPY_PlayerRows.h"

IPY_DEFINE_WORLD_FRAME(IPY_Player, Player)

// The map-object operations a player answers itself, and the refreshes the
// scripts send themselves.
IPY_DEFINE(IPY_PLAYER_VIEW_OVERRIDES_ROWS)
IPY_DEFINE(IPY_PLAYER_VIEW_ROWS)
