#include "ChangeMapPackets.h"

#include "foundation/LogFront.h"

// Until the change of map between servers is built these packets are only reported.
void ChangeMapPackets::OnChangeMapAsk(GameWorldManager* /*manager*/, const MMORPG::MMORPGPacket& packet)
{
    GetLog()->Error("ChangeMapPackets::OnChangeMapAsk not built, index = %d", packet.GetPlayerIndex());
}

void ChangeMapPackets::OnPlayerRemap(GameWorldManager* /*manager*/, const MMORPG::MMORPGPacket& packet)
{
    GetLog()->Error("ChangeMapPackets::OnPlayerRemap not built, index = %d", packet.GetPlayerIndex());
}
