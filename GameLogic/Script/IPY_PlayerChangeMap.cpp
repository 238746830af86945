// The player view: change of map, reborn points and truck notices. The
// leaving and the arrival are the player's change-of-map parts; the reborn
// points and the from point live in its data record, the dungeon reborn
// point and the area in its script values.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"

#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()
#define LEAVING p.GetChangeMap()
#define ARRIVAL p.GetMapArrival()

IPY_DEFINE(IPY_PLAYER_CHANGEMAP_ROWS)
