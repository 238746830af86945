// The player view: its packs, warehouse and pack levels, the stall, the battle formations,
// the identify result holders and the lists the scripts build for the client. The warehouse
// values live in the data record, the open count and state in the script
// values; the stall, the lists and the holders are the player's parts.
#include "IPY_PlayerRows.h"

#include "IPY_BattleFormation.h"
#include "IPY_IdentifyManager.h"
#include "IPY_PlayerShop.h"
#include "IPY_RoleItemManager.h"
#include "GameLogic/GameWorld/Store/PlayerStoreList.h"

#define STATE p.GetStateAccess()
#define VALUES p.GetScriptValues()
#define WAREHOUSE p.GetWarehouse()
#define STALL p.GetStall()
#define LISTS p.GetListRecords()

IPY_DEFINE(IPY_PLAYER_STORE_ROWS)
