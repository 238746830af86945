// The player view: its action and preparation, the ticks and counters of the
// small game events, and its battle state with the NPCs angry with it. The
// action changes through the player's action control; the rest are values
// the player keeps for the scripts (its state access, script values and
// action state), the day's game-event count in its data record.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "IPY_NPC.h"

#define ACTION p.GetActionControl()
#define ACTIONSTATE p.GetActionState()
#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()

IPY_DEFINE(IPY_PLAYER_ACTIONSTATE_ROWS)
