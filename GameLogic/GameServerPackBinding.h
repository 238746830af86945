#pragma once
// The shell's own handlers of the GameServer's packets, bound on a dispatcher:
// the start of the family wars, their end (taken and dropped), the answer to
// a request to open the dungeon and a player's last payment order, and the
// packet-error slot. Every other kind stays with the server scripts. The
// controller manager binds them once, in its initialisation, on the dispatcher
// it owns.
#include "GameLogic/GameServerPack/ServerToServerPacketParse.h"
#include "ShareDefine/PackRoute.h"

class GameWorldManager;

class GameServerPackBinding
{
public:
    // Binds the four kinds for the map that `manager` hosts, and OnPackError to
    // `onPackError` (a slot that logs the packet when it is empty).
    static void Bind(ServerToServerPacketParse& parse, GameWorldManager* manager, PackRoute::RawHandler onPackError);
};
