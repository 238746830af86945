#pragma once
// The NPCs of one world copy: it owns every NPC object of the copy, hands out
// their object IDs and finds them by position and by ID.
#include "foundation/AIndexList.h"
#include "foundation/AList.h"

class GameNPC;

class NPCManager
{
public:
    NPCManager();
    ~NPCManager();
    NPCManager(const NPCManager&) = delete;
    NPCManager& operator=(const NPCManager&) = delete;

    // The copy's index in its manager's pool.
    void SetCopyMapID(int32_t id) { m_CopyMapID = id; }
    int32_t GetCopyMapID() const { return m_CopyMapID; }
    // How long an idle NPC of the copy waits between its processings (ms).
    void SetProcessInterval(int32_t ms) { m_ProcessInterval = ms; }
    int32_t GetProcessInterval() const { return m_ProcessInterval; }

    // Takes an ordinary NPC into the copy: its object ID is its position + 1.
    void AddNPC(GameNPC* npc);
    // Every NPC object of the copy, by position (empty ones included).
    int32_t GetNPCCount() const { return m_GameNPCList.GetCount(); }
    GameNPC* GetNPCByIndex(int32_t index) const { return m_GameNPCList.GetAt(index); }
    // The NPC in use under that object ID.
    GameNPC* FindNPCByID(int32_t id);
    int32_t GetNormalNPCCount() const { return m_NormalNPCList.GetCount(); }
    GameNPC* GetNormalNPCAt(int32_t index) const { return m_NormalNPCList.GetAt(index); }
    int32_t GetBossCount() const { return m_BossList.GetCount(); }
    GameNPC* GetBossAt(int32_t index) const { return m_BossList.GetAt(index); }

private:
    AList<GameNPC> m_GameNPCList;       // owning: every NPC object of the copy
    AIndexList<GameNPC> m_GameNPCIndex; // the NPCs in use, by object ID
    AList<GameNPC> m_NormalNPCList;
    AList<GameNPC> m_BossList;
    int32_t m_CopyMapID = 0;
    int32_t m_ProcessInterval = 1000;
};
