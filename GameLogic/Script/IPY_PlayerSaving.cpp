// The player view: saving, backup, the records for the other servers of the
// cluster and the values of the player's connection.
#include "IPY_PlayerRows.h"

#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"

#define ACCESS p.GetScriptAccess()
#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()

IPY_DEFINE(IPY_PLAYER_SAVING_ROWS)
