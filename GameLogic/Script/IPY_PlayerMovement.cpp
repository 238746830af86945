// The player view: actions, equipment, movement and appearance. The plain
// values of the player's action state are read and stored as they are.
#include "IPY_PlayerRows.h"

#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

#define ACTIONS p.GetActionControl()
#define STATE p.GetStateAccess()
#define ACTION_STATE p.GetActionState()

IPY_DEFINE(IPY_PLAYER_MOVEMENT_ROWS)
