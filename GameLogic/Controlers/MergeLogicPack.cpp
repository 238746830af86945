#include "MergeLogicPack.h"

#include "foundation/LogFront.h"

void MergeLogicPack::OnRecvMergeLogicPack(GameControlerManager& /*manager*/, Player* /*player*/,
                                          const MMORPG::MMORPGPacket& packet, DWORD /*now*/)
{
    // Until the merge-server packets are built they are only reported.
    GetLog()->Error("MergeLogicPack::OnRecvMergeLogicPack not built, index = %d", packet.GetPlayerIndex());
}
