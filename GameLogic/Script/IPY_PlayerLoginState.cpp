// The player view: login state, times and server notices. The scripts finish
// a player's entry with these in their own order: the login record to the
// client, visible, initialised, the end of the map load, the balance side.
#include "IPY_PlayerRows.h"

#define ACCESS p.GetScriptAccess()
#define STATE p.GetStateAccess()

IPY_DEFINE(IPY_PLAYER_LOGINSTATE_ROWS)
