#include "CustomNPCRefresh.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCAngry.h"
#include "NPCManager.h"
#include "SummonNPC.h"
#include "foundation/CountCap.h"
#include "foundation/GameDataRecords.h"
#include "foundation/LogFront.h"

CustomNPCRefresh::CustomNPCRefresh(tagZorvRefreshPoint* point, NPCManager* manager)
    : m_RefreshPoint(point), m_Manager(manager)
{
}

CustomNPCRefresh::~CustomNPCRefresh() = default;

int CustomNPCRefresh::GetRefreshMark() const
{
    return m_RefreshPoint ? m_RefreshPoint->GetRefreshMark() : 0;
}

void CustomNPCRefresh::Refresh(int npcTypeID, int angryCount, int count, bool notifyAppear)
{
    // Checked before the new-born list is emptied: a refused refresh leaves
    // the group as it was.
    if (!NPCAngry::CountAllowed("CustomNPCRefresh::Refresh", angryCount) ||
        !CountWithinCap("CustomNPCRefresh::Refresh", count, kMaxRefreshCount))
        return;
    m_NewBornNPCList.Clear();
    m_RefreshTick = curGameWorldManager()->GetTick();
    if (count == 0 && m_RefreshPoint)
        count = m_RefreshPoint->GetRefreshTotal();
    for (int i = 0; i < count; ++i)
    {
        // The manager has logged a summon it refuses; this one is not made.
        SummonNPC* npc = m_Manager->AddPlayerSummonNPC();
        if (!npc)
            continue;
        npc->GetNPCAngry()->Init(angryCount);
        npc->SetRefreshGroup(this);
        // A summon whose Init failed keeps its ID and its group, but belongs
        // to neither list of the group.
        if (!npc->Init(npcTypeID, m_RefreshPoint))
            continue;
        AddNPC(npc);
        m_NewBornNPCList.Add(npc, false);
        npc->RebornImmediately(true, notifyAppear);
    }
}

void CustomNPCRefresh::AddNPC(SummonNPC* npc)
{
    const DWORD id = DWORD(npc->GetID());
    if (m_NPCIndex.Find(id))
    {
        GetLog()->Error("CustomNPCRefresh::AddNPC, id = %d, cnt = %d", npc->GetID(), m_NPCIndex.GetCount());
        return;
    }
    m_NPCIndex.AddUnsorted(id, npc);
}

void CustomNPCRefresh::DeleteNPC(SummonNPC* npc)
{
    m_DeleteTick = curGameWorldManager()->GetTick();
    if (!m_NPCIndex.DeleteKey(DWORD(npc->GetID())))
        GetLog()->Error("CustomNPCRefresh::DeleteNPC delete npc id = %d failed!", npc->GetID());
}
