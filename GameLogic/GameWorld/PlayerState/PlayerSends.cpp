/*
 * Hands finished record bytes to the player's send queue or its NotifyAll, always with their
 * length, since binary records may hold zero bytes.
 */
#include "PlayerSends.h"

#include "Player.h"
#include "tagBDStringTypeSend.h"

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

void PlayerSends::ToOtherServersInStringType(Player& player, BYTE type, std::string record)
{
    // The finished record becomes the Data of the envelope, so the caller must build it first; it
    // is taken by value and moved in.
    tagBDStringTypeSend send;
    send.Type = type;
    send.Data = std::move(record);
    ToOtherServers(player, send.BuildBuffer());
}
