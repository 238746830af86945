#pragma once
// A player's login as the GameServer hands it over (a server-queue packet of
// kind 4): the login data checked, the player taken into the map and told
// its place, or the session refused.
#include "foundation/MMORPGPacket.h"

class GameWorldManager;

class PlayerLoginPacket
{
public:
    // The login branch of the special-packet dispatch, for the map `manager` hosts.
    static void OnLogin(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);
};
