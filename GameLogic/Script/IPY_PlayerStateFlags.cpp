// The player view: state flags, ticks and GameServer requests. The flags are
// the player's plain values, which the server keeps without reading them.
#include "IPY_PlayerRows.h"

#define VALUES p.GetScriptValues()
#define ACTION_STATE p.GetActionState()

IPY_DEFINE(IPY_PLAYER_STATEFLAGS_ROWS)
