#pragma once
// The change of map between map servers as the server queue delivers it: the
// ask of another map server whether a player may come here, and the remap of
// a player that arrives from another map server.
#include "foundation/MMORPGPacket.h"

class GameWorldManager;

class ChangeMapPackets
{
public:
    // First data byte 7: the change-of-map ask.
    static void OnChangeMapAsk(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);
    // First data byte 8: the remap of an arriving player.
    static void OnPlayerRemap(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);
};
