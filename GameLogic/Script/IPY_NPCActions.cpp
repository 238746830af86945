// The NPC view: what makes an NPC act (type set-up, rebirth, actions and
// place), the notices it sends to the players who see it, its summons, the
// players it carries, its viewers and the NPCs that hate it.
#include "GameLogic/GameWorld/Player/Player.h"
#include "IPY_BuffStateManager.h"
#include "IPY_HurtList.h"
#include "IPY_NPCAngry.h"
#include "IPY_NPCDrop.h"
#include "IPY_NPCRows.h"
#include "IPY_Player.h"
#include "IPY_PlayerHurtList.h"
#include "IPY_SkillHurts.h"
#include "IPY_SkillManager.h"
#include "IPY_SummonNPC.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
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

// An actor's summon list holds summons only; anything else has no summon view.
SummonNPC* AsSummon(GameNPC* npc)
{
    return dynamic_cast<SummonNPC*>(npc);
}
} // namespace

// The list is asserted under the call's name again, after the NPC; its
// records become the notice's entries, each value cut to its field.
void IPY_NPC::View_UseSkillAttack(int value1, int value2, int value3, int value4, IPY_HurtList* hurtList)
{
    GameNPC& n = Bound("IPY_NPC::View_UseSkillAttack");
    SetTracePoint("IPY_NPC::View_UseSkillAttack");
    IPY_ASSERT(hurtList);
    n.View_UseSkillAttack(value1, value2, value3, value4, ipy::SkillHurtsOf(hurtList));
}

IPY_DEFINE(IPY_NPC_ACTIONS_ROWS)
IPY_DEFINE(IPY_NPC_RELATIONS_ROWS)
