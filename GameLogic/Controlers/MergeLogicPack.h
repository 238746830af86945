#pragma once
// The merge-server packets for one player (packet kind 14).
#include "foundation/BaseType.h"
#include "foundation/MMORPGPacket.h"

class GameControlerManager;
class Player;

class MergeLogicPack
{
public:
    static void OnRecvMergeLogicPack(GameControlerManager& manager, Player* player,
                                     const MMORPG::MMORPGPacket& packet, DWORD now);
};
