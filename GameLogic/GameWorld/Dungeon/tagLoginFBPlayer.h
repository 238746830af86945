#pragma once
// A player registered in a dungeon, with the values the dungeon's scripts keep
// for that player. The record owns its store.
#include <string>

#include "foundation/BaseType.h"
#include "tagGameWorldDict.h"

struct tagLoginFBPlayer
{
    explicit tagLoginFBPlayer(DWORD playerID) : PlayerID(playerID) {}

    DWORD PlayerID;
    GameWorldDictStore Dict{true};
};
