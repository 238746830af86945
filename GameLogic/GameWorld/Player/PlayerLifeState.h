#pragma once
// Where a player stands in its life on this map: how it came (a first login,
// a change of map, a mirror), how far its initialisation has gone, whether
// its copy lists it, whether its client has loaded the map, when the player
// controller last processed it. A cleared player takes a new
// PlayerLifeState whole.
#include <cstdint>
#include <string>

#include "foundation/BaseType.h"

struct PlayerLifeState
{
    // 1 while the object holds no loaded player: the savers skip it.
    int32_t NotLoaded = 1;
    // 1 for a first login on this map, 0 for an arrival by change of map.
    BYTE IsFirstLoginInMap = 0;
    BYTE ChangeMapNeedInit = 0;
    BYTE InitOK = 0;
    BYTE MapLoadOK = 0;
    // Set once the player's copy lists it.
    BYTE FBRegistered = 0;
    // Set between BeginRefreshState and EndRefreshState: no property refresh
    // is sent meanwhile.
    BYTE RefreshStateOff = 0;
    // The line the player arrived from.
    int32_t FromLineID = 0;
    // Set for a mirror: a copy of a player that a script made, which has no
    // session and sends nothing.
    BYTE IsMirror = 0;
    // For a mirror the ID of the player it copies, else 0.
    int32_t MirrorSourceID = 0;
    // The tick of the player controller's last pass over the player.
    int32_t ControllerTick = 0;
    BYTE IsNeedProcess = 0;
    // The scripts' data carried over a change of map.
    std::string MapTransferUserData;

    bool operator==(const PlayerLifeState&) const = default;
};
