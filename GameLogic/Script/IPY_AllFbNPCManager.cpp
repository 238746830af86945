#include "IPY_AllFbNPCManager.h"

#include "GameLogic/GameWorld/NPC/AllFbNPCManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"

namespace
{
AllFbNPCManager& MapTrucks()
{
    return *curGameWorldManager()->GetAllFbNPCManager();
}
} // namespace

int IPY_AllFbNPCManager::GetTruckCount()
{
    return MapTrucks().GetTruckCount();
}

void IPY_AllFbNPCManager::Clear()
{
    MapTrucks().Clear();
}
