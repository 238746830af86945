// The player view: its parts' views, its summons and escort truck, the end of
// a pickup and the item cooldowns. The summons and the pickup are the
// player's fighting part's (PlayerCombat), the summon list its actor's.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/PlayerState/PlayerCombat.h"
#include "IPY_MapItem.h"
#include "IPY_RoleItemManager.h"
#include "IPY_RolePetMgr.h"
#include "IPY_SkillManager.h"
#include "IPY_SummonNPC.h"
#include "IPY_Truck.h"

namespace
{
// An actor's summon list holds summons only; anything else has no summon view.
SummonNPC* AsSummon(GameNPC* npc)
{
    return dynamic_cast<SummonNPC*>(npc);
}
} // namespace

// The truck is asserted under the call's name again, after the player.
IPY_Truck* IPY_Player::SummonTruck()
{
    Player& p = Bound("IPY_Player::SummonTruck");
    Truck* truck = p.GetCombat().SummonTruck();
    SetTracePoint("IPY_Player::SummonTruck");
    IPY_ASSERT(truck);
    return IPY_Truck::ViewOf(truck);
}

IPY_DEFINE(IPY_PLAYER_PARTS_ROWS)
