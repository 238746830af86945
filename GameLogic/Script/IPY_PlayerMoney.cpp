// The player view: money, honours and standing. The record's fields are read
// through the player's script accessors and stored through its setters, which
// send the refreshes and server notices.
#include "IPY_PlayerRows.h"

#include "foundation/PlayerDefine.h"

#define ACCESS p.GetScriptAccess()
#define SETTERS p.GetAttributeSetters()
#define STATE p.GetStateAccess()

IPY_DEFINE(IPY_PLAYER_MONEY_ROWS)
