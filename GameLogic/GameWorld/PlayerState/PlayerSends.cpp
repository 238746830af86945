#include "PlayerSends.h"

#include "Player.h"

void PlayerSends::ToClient(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdClient);
}

void PlayerSends::ToSightAndSelf(Player& player, const std::string& bytes)
{
    player.NotifyAll(bytes.data(), static_cast<int>(bytes.size()), true, 0);
}

void PlayerSends::ToGameServer(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdGameServer);
}

void PlayerSends::ToOtherServers(Player& player, const std::string& bytes)
{
    player.PushSend(bytes.data(), static_cast<int>(bytes.size()), 0, psdOtherServer);
}
