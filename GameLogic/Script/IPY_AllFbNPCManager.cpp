#include "IPY_AllFbNPCManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/AllFbNPCManager.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "IPY_Truck.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"

namespace
{
// The frame of the facade: the current map's truck list, with no trace
// point and no assertion.
AllFbNPCManager& MapTrucks(const char*)
{
    return *curGameWorldManager()->GetAllFbNPCManager();
}
} // namespace

#define IPY_VIEW IPY_AllFbNPCManager
#undef IPY_FRAME
#define IPY_FRAME MapTrucks
#define IPY_BOUND m
IPY_DEFINE(IPY_ALLFBNPCMANAGER_ROWS)
