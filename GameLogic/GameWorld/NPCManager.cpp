/*
 * Registers NPCs under consecutive IDs, indexes them for lookup and sorts them into a normal and a
 * boss list.
 */
#include "NPCManager.h"

#include <cstdlib>
#include <ctime>

#include "GameNPC.h"
#include "foundation/LogFront.h"

NPCManager::NPCManager()
    : m_GameNPCList(true, 10), m_GameNPCIndex(false), m_NormalNPCList(false, 10), m_BossList(false, 10)
{
    // Every copy re-seeds the run time's generator, as the NPC code expects.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

NPCManager::~NPCManager()
{
    // The main list goes last, after the containers that hold the same pointers.
    m_BossList.Clear();
    m_NormalNPCList.Clear();
    m_GameNPCIndex.Clear();
    m_GameNPCList.Clear();
}

void NPCManager::AddNPC(GameNPC* npc)
{
    const int32_t position = m_GameNPCList.GetCount();
    // The first NPC gets index 0 and ID 1. This relies on the list not shrinking, or an ID could
    // repeat.
    const int32_t id = position + 1;
    npc->SetID(id);
    npc->SetIndex(position);
    m_GameNPCList.Add(npc, false);
    if (!m_GameNPCIndex.AddEx(static_cast<DWORD>(id), npc))
    {
        GetLog()->SystemError("NPCManager::AddNPC duplicate npcid = %d in m_GameNPCIndex", id);
        return;
    }
    // Read once, so it must be set before this call; a value of 2, for example, lands in the boss
    // list.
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
