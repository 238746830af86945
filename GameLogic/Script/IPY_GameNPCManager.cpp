#include "IPY_GameNPCManager.h"

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "IPY_NPC.h"
#include "IPY_NPCDrop.h"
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
#define IPY_NPCMANAGER_METHOD(ret, name, params, ...)                   \
    ret IPY_GameNPCManager::name params                                 \
    {                                                                   \
        NPCManager& m = CurrentCopyNPCs("IPY_GameNPCManager::" #name);  \
        __VA_ARGS__;                                                    \
    }

IPY_NPCMANAGER_METHOD(int, GetNPCCount, (), return m.GetNPCCount())
IPY_NPCMANAGER_METHOD(IPY_NPC*, GetNPCByIndex, (int index), return IPY_NPC::ViewOf(m.GetNPCByIndex(index)))
IPY_NPCMANAGER_METHOD(int, GetActiveNPCCount, (), return m.GetActiveNPCCount())
IPY_NPCMANAGER_METHOD(IPY_NPC*, GetActiveNPCByIndex, (int index), return IPY_NPC::ViewOf(m.GetActiveNPCByIndex(index)))
IPY_NPCMANAGER_METHOD(IPY_NPC*, FindNPCByID, (int id), return IPY_NPC::ViewOf(m.FindNPCByID(id)))
IPY_NPCMANAGER_METHOD(IPY_NPC*, FindGameNPCByNPCID, (int npcTypeID),
                      return IPY_NPC::ViewOf(m.FindGameNPCByNPCID(npcTypeID)))
IPY_NPCMANAGER_METHOD(int, GetNormalNPCCount, (), return m.GetNormalNPCCount())
IPY_NPCMANAGER_METHOD(IPY_NPC*, GetNormalNPCAt, (int index), return IPY_NPC::ViewOf(m.GetNormalNPCAt(index)))
IPY_NPCMANAGER_METHOD(int, GetBossCount, (), return m.GetBossCount())
IPY_NPCMANAGER_METHOD(IPY_NPC*, GetBossAt, (int index), return IPY_NPC::ViewOf(m.GetBossAt(index)))
IPY_NPCMANAGER_METHOD(int, GetSummonNPCCount, (), return m.GetSummonNPCCount())
IPY_NPCMANAGER_METHOD(int, GetTruckCount, (), return m.GetTruckCount())
IPY_NPCMANAGER_METHOD(int, GetPetCount, (), return m.GetPetCount())
IPY_NPCMANAGER_METHOD(int, GetCustomNPCRefreshCount, (), return m.GetCustomNPCRefreshCount())
IPY_NPCMANAGER_METHOD(int, GetNPCDropCount, (), return m.GetNPCDropCount())
IPY_NPCMANAGER_METHOD(IPY_NPCDrop*, GetNPCDrop, (int index), return IPY_NPCDrop::ViewOf(m.GetNPCDrop(index)))
IPY_NPCMANAGER_METHOD(IPY_NPCDrop*, FindDropByNPCTypeID, (int npcTypeID),
                      return IPY_NPCDrop::ViewOf(m.FindDropByNPCTypeID(npcTypeID)))

int IPY_GameNPCManager::GetNPCCountByGWIndex(int gwIndex)
{
    return IndexedCopyNPCs("IPY_GameNPCManager::GetNPCCountByGWIndex", gwIndex).GetNPCCount();
}

IPY_NPC* IPY_GameNPCManager::GetNPCByIndexByGWIndex(int gwIndex, int index)
{
    return IPY_NPC::ViewOf(IndexedCopyNPCs("IPY_GameNPCManager::GetNPCByIndexByGWIndex", gwIndex).GetNPCByIndex(index));
}
