// The player view: missions, repeat events and the mission descriptions the
// scripts send to the player's client.
#include "IPY_PlayerRows.h"

#include <string>

#include "GameLogic/GameWorld/Missions/RoleMission.h"
#include "GameLogic/GameWorld/RepeatEvents/RoleRepeatEvent.h"
#include "IPY_MissionDescription.h"
#include "IPY_RoleMission.h"
#include "IPY_RoleRepeatEvent.h"
#include "ShareDefine/ServerCommon.h"

namespace
{
// To the player's own client, as the bytes were built.
void SendToClient(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}
} // namespace

IPY_DEFINE(IPY_PLAYER_MISSIONS_ROWS)
