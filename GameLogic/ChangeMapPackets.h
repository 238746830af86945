#pragma once
// The change of map between map servers as the server queue delivers it: the
// ask of another map server whether a player may come here, and the remap of
// a player that arrives from another map server.
#include <cstdint>

#include "foundation/MMORPGPacket.h"

class GameWorldManager;
class Player;
struct tagMGPlayerRemap;

class ChangeMapPackets
{
public:
    // First data byte 7: the change-of-map ask, queued on the map for the
    // scripts. An ask that does not read whole is dropped with its line. While
    // the map waits for the GameServer to take the crash data of the last run
    // it is not prepared: the ask is answered cmeServerNotPrepared at once.
    static void OnChangeMapAsk(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);

    // First data byte 8: the remap of an arriving player. The record must read
    // whole, its save body match its CRC, its map be this one and, where the
    // sender picks the copy, the copy be one this map has, and the map not
    // wait for its crash data to be taken; anything else is refused with its
    // line and no player is made. Else the player is loaded
    // from the save body, registered, put into its copy (a dungeon copy by the
    // map's dungeon type) and keeps the record, from which its truck, summons
    // and pets are made again once its client has loaded the map.
    static void OnPlayerRemap(GameWorldManager* manager, const MMORPG::MMORPGPacket& packet);

private:
    // The copy an arriving player goes to on a map of that dungeon type: -1
    // for none found; `property` is set to what the copy is kept for (team,
    // family, country or versus room).
    static int32_t ChooseCopy(GameWorldManager* manager, Player& player, const tagMGPlayerRemap& remap,
                              int fbType, int32_t& property);
};
