#include "NPCManager.h"

#include <cstdlib>
#include <ctime>

#include "GameNPC.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

NPCManager::NPCManager()
    : m_GameNPCList(true, 10), m_GameNPCIndex(false), m_ActiveNPCList(false, 10), m_NormalNPCList(false, 10),
      m_BossList(false, 10), m_NPCIDIndex(false)
{
    // Every copy re-seeds the run time's generator, as the NPC code expects.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

NPCManager::~NPCManager() = default;

void NPCManager::Init()
{
    GameWorldManager* manager = curGameWorldManager();
    IGameData* data = manager->GetGameDataPtr();
    IRefreshPointTable* points = data ? data->GetRefreshPointTable() : nullptr;
    const int32_t count = points ? points->Count() : 0;
    GetLog()->Info("NPC Init, RefreshPointCount = %d", count);
    GameWorld* world = manager->GetGameWorldByIndex(m_CopyMapID);
    for (int32_t i = 0; i < count; ++i)
    {
        tagZorvRefreshPoint* point = points->At(i);
        if (!point)
            continue;
        // A point without an NPC type, or one the scripts refresh, is filled
        // by the scripts through a refresh group; those groups are not made
        // yet, so such a point gets no NPC here.
        if (point->GetNPCID() == 0 || point->GetRefreshMark() != 0)
            continue;
        // A point that names no total takes its count; the shared record
        // keeps the total for every later reader.
        if (point->GetRefreshTotal() == 0)
            point->SetRefreshTotal(static_cast<WORD>(point->GetRefreshCount()));
        const int32_t total = point->GetRefreshTotal();
        for (int32_t n = 0; n < total; ++n)
        {
            auto* npc = new GameNPC(world);
            if (!npc->Init(point->GetNPCID(), point))
            {
                // Init has logged why; the NPC takes no place in the copy.
                delete npc;
                continue;
            }
            AddNPC(npc);
            npc->RebornImmediately(true, true);
        }
    }
    BuildNPCIDIndex();
}

void NPCManager::BuildNPCIDIndex()
{
    m_NPCIDIndex.Clear();
    for (int32_t i = 0; i < m_GameNPCIndex.GetCount(); ++i)
    {
        GameNPC* npc = m_GameNPCIndex.GetAt(i);
        // AddEx keeps the first NPC of a type and refuses the later ones.
        m_NPCIDIndex.AddEx(static_cast<DWORD>(npc->GetNPCID()), npc);
    }
}

void NPCManager::AddNPC(GameNPC* npc)
{
    const int32_t position = m_GameNPCList.GetCount();
    const int32_t id = position + 1;
    npc->SetID(id);
    npc->SetIndex(position);
    m_GameNPCList.Add(npc, false);
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), npc))
    {
        GetLog()->SystemError("NPCManager::AddNPC duplicate npcid = %d in m_GameNPCIndex", id);
        return;
    }
    const int32_t boss = npc->GetIsBoss();
    if (boss == 0 || boss == 1 || boss == 4)
        m_NormalNPCList.Add(npc, false);
    else
        m_BossList.Add(npc, false);
}

GameNPC* NPCManager::FindNPCByID(int32_t id)
{
    return m_GameNPCIndex.Find(static_cast<DWORD>(id));
}

GameNPC* NPCManager::FindGameNPCByNPCID(int32_t npcTypeID)
{
    return m_NPCIDIndex.Find(static_cast<DWORD>(npcTypeID));
}

void NPCManager::ClearActiveNPC()
{
    m_ActiveNPCList.Clear();
}
