// The NPC view: what makes an NPC act (type set-up, rebirth, actions and
// place), the notices it sends to the players who see it, its summons, the
// players it carries, its viewers and the NPCs that hate it.
#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_NPCAngry.h"
#include "IPY_NPCDrop.h"
#include "IPY_NPCRows.h"
#include "IPY_Player.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// The player behind a player view passed to the NPC: the view, then its
// player, asserted under the call's own name.
Player* ArgumentPlayer(const char* trace, IPY_Player* player)
{
    SetTracePoint(trace);
    IPY_ASSERT(player);
    IPY_ASSERT(player->GetInstance());
    return player->GetInstance();
}
} // namespace

IPY_DEFINE(IPY_NPC_ACTIONS_ROWS)
IPY_DEFINE(IPY_NPC_RELATIONS_ROWS)
