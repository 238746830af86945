// The player view: client notices and result records of the scripts'
// features. Texts that are None go out as empty texts.
#include "IPY_PlayerRows.h"

#include <algorithm>

#include "GameLogic/GameWorld/PlayerState/PlayerClientNotices.h"

#define NOTICES PlayerClientNotices(p)

IPY_DEFINE(IPY_PLAYER_CLIENTNOTICES_ROWS)
