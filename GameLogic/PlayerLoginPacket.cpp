#include "PlayerLoginPacket.h"

#include "foundation/LogFront.h"

void PlayerLoginPacket::OnLogin(GameWorldManager* /*manager*/, const MMORPG::MMORPGPacket& packet)
{
    // Until the login from the GameServer is built the packet is only reported.
    GetLog()->Error("PlayerLoginPacket::OnLogin not built, index = %d", packet.GetPlayerIndex());
}
