// The player view: the player's ten buff lists (its actor's six and its own
// four), what the players around see of its skills and battles, and what its
// client is shown of another player or an NPC.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/PlayerState/PlayerCombat.h"
#include "IPY_BuffStateManager.h"
#include "IPY_HurtList.h"
#include "IPY_NPC.h"
#include "IPY_SkillHurts.h"

// The other player's view, then its player, each asserted under the call's
// name again after the player's own.
void IPY_Player::SeeOtherPlayer(IPY_Player* curPlayer)
{
    Player& p = Bound("IPY_Player::SeeOtherPlayer");
    SetTracePoint("IPY_Player::SeeOtherPlayer");
    IPY_ASSERT(curPlayer);
    SetTracePoint("IPY_Player::SeeOtherPlayer");
    IPY_ASSERT(curPlayer->GetInstance());
    p.GetCombat().SeeOtherPlayer(*curPlayer->GetInstance());
}

// The NPC's view is asserted; its NPC, none for an unbound view, is passed on.
void IPY_Player::PlayerClickOtherNPCDetail(IPY_NPC* npc)
{
    Player& p = Bound("IPY_Player::PlayerClickOtherNPCDetail");
    SetTracePoint("IPY_Player::PlayerClickOtherNPCDetail");
    IPY_ASSERT(npc);
    p.GetCombat().PlayerClickOtherNPCDetail(npc->GetInstance());
}

IPY_DEFINE(IPY_PLAYER_BUFFVIEWS_ROWS)
