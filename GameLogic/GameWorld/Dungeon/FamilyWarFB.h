#pragma once
// What the GameServer's dungeon records do to the map's copies: the start of
// the family wars, which hands each dungeon copy its two families, and the
// answer to a request to open the dungeon, which opens the first copy afresh.
#include "GameLogic/GameServerPack/tagMInitFamilyWarFB.h"

class GameWorldManager;

// Clears the dungeon state of every copy, then gives copy i (pool index) the
// families of entry i and marks it freshly opened; the copies past the last
// entry stay cleared. More entries than copies is logged and changes nothing:
// false.
bool InitFamilyWarFB(GameWorldManager* manager, const tagMInitFamilyWarFB& pack);
// Clears the first copy's dungeon state and marks the copy freshly opened;
// without a copy, logged: false.
bool OpenAnswerFB(GameWorldManager* manager);
