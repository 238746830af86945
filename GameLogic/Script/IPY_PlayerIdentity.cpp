// The player view: identity, account, level and experience. The record's
// fields are read through the player's script accessors and stored through
// its attribute setters, which send the refreshes and server notices.
#include "IPY_PlayerRows.h"

#define ACCESS p.GetScriptAccess()
#define SETTERS p.GetAttributeSetters()

IPY_DEFINE(IPY_PLAYER_IDENTITY_ROWS)
