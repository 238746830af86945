// The player's mission descriptions and states, to its own client.
#include "Player.h"

#include "PlayerConnection.h"

void Player::Sync_PlayerMission(const std::string& pack)
{
    PushSend(pack.data(), static_cast<int>(pack.size()), 0, psdClient);
}
