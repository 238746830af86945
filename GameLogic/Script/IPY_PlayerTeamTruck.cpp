// The player view: its team, its escort (the truck on the map and the escort
// record it keeps) and the NPC that carries it. The truck and carrier links
// are the player's state part's, which forgets an object once it is gone.
#include "IPY_PlayerRows.h"

#include "GameLogic/GameWorld/NPC/RoleTruck.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/PlayerState/PlayerStateAccess.h"
#include "IPY_NPC.h"
#include "IPY_Team.h"
#include "IPY_Truck.h"

#define STATE p.GetStateAccess()
#define TRUCK (*p.GetRoleTruck())

IPY_DEFINE(IPY_PLAYER_TEAMTRUCK_ROWS)
