// The player view: notices and views to the client. Texts that are None go
// out as empty texts.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/PlayerState/PlayerNotices.h"
#include "IPY_NotifyCodeList.h"

#define STATE p.GetStateAccess()
#define NOTICES PlayerNotices(p)

IPY_DEFINE(IPY_PLAYER_NOTICES_ROWS)
