// The player view: the current mission, the skill-use target, automatic
// attack, the settings text and the ticks the scripts pace their own work by.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"

namespace
{
// The loaded data's record of the skill in use; none for 0 or a skill the
// data lacks.
IPY_ZorvSkill* SkillInUse(int skillID)
{
    if (skillID == 0)
        return nullptr;
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    return data ? const_cast<IPY_ZorvSkill*>(data->GetSkillTable()->Find(skillID)) : nullptr;
}
} // namespace

#define ACTION p.GetActionState()
#define VALUES p.GetScriptValues()
#define STATE p.GetStateAccess()

IPY_DEFINE(IPY_PLAYER_QUESTSTATE_ROWS)
