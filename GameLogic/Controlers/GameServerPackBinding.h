#pragma once
// The shell's own handlers of the GameServer's packets, bound on a dispatcher:
// the start of the family wars, their end (taken and dropped), the answer to
// a request to open the dungeon and a player's last payment order, and the
// packet-error slot. Every other kind stays with the server scripts. The
// controller manager binds them once, in its initialisation, on the dispatcher
// it owns.
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "GameLogic/GameServerPack/tagLMUpdataLastOrderId.h"
#include "ShareDefine/PackRoute.h"

class GameWorldManager;

class GameServerPackBinding
{
public:
    // Binds the four kinds for the map that `manager` hosts (null: the map
    // that is current when a packet comes), and OnPackError to `onPackError`
    // (a slot that logs the packet when it is empty).
    static void Bind(ServerToServerPacketParse& parse, GameWorldManager* manager, PackRoute::RawHandler onPackError);

    // The last payment order of an online player of the map is kept in its
    // data record; a player that is not here, or has logged off, is logged.
    // True either way.
    static bool OnLMUpdataLastOrderId(GameWorldManager* manager, const tagLMUpdataLastOrderId& pack);
};
