#include "IPY_GameNPCManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_NPC.h"
#include "GameLogic/GameWorld/NPC/CustomNPCRefresh.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "IPY_CustomNPCRefresh.h"
#include "IPY_NPCDrop.h"
#include "IPY_RolePet.h"
#include "IPY_SummonNPC.h"
#include "IPY_Truck.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
// The frame of the facade: the manager first (a missing one ends the call
// before anything is named), then the copy, named and asserted.
NPCManager& CopyNPCs(const char* trace, GameWorld* curGameWorld)
{
    SetTracePoint(trace);
    IPY_ASSERT(curGameWorld);
    return *curGameWorld->GetNPCManager();
}

NPCManager& CurrentCopyNPCs(const char* trace)
{
    return CopyNPCs(trace, curGameWorldManager()->GetCurGameWorld());
}

NPCManager& IndexedCopyNPCs(const char* trace, int gwIndex)
{
    return CopyNPCs(trace, curGameWorldManager()->GetGameWorldByIndex(gwIndex));
}
} // namespace

// One row per method: result, name, parameters, then what it does with the
// copy's NPC manager `m`.

int IPY_GameNPCManager::GetNPCCountByGWIndex(int gwIndex)
{
    return IndexedCopyNPCs("IPY_GameNPCManager::GetNPCCountByGWIndex", gwIndex).GetNPCCount();
}

IPY_NPC* IPY_GameNPCManager::GetNPCByIndexByGWIndex(int gwIndex, int index)
{
    return IPY_NPC::ViewOf(IndexedCopyNPCs("IPY_GameNPCManager::GetNPCByIndexByGWIndex", gwIndex).GetNPCByIndex(index));
}

#define IPY_VIEW IPY_GameNPCManager
#undef IPY_FRAME
#define IPY_FRAME CurrentCopyNPCs
#define IPY_BOUND m
IPY_DEFINE(IPY_GAMENPCMANAGER_ROWS)
