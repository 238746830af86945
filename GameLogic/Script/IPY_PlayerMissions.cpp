// The player view: missions, repeat events and the mission descriptions the
// scripts send to the player's client.
#include "IPY_PlayerRows.h"

#include <string>

#include "GameLogic/GameWorld/Missions/RoleMission.h"
#include "GameLogic/GameWorld/RepeatEvents/RoleRepeatEvent.h"
#include "GameLogic/GameWorld/NomalDict/CRoleNomalDict.h"
#include "IPY_Dienstgrad.h"
#include "IPY_MissionDescription.h"
#include "IPY_RoleMission.h"
#include "IPY_RoleRepeatEvent.h"

namespace
{
// A dictionary key the save keeps whole; the script error otherwise, so that
// no two keys become one entry at the next login.
std::string DictKey(const char* key)
{
    std::string text = ipy::Text(key);
    IPY_ASSERT(text.size() <= static_cast<size_t>(CRoleNomalDict::MaxKeyLength));
    return text;
}
} // namespace

IPY_DEFINE(IPY_PLAYER_MISSIONS_ROWS)
