#pragma once
// The NPCs of one world copy: it owns every NPC object of the copy, builds the
// copy's NPCs from the map's refresh points, hands out their object IDs and
// finds them by position, by ID and by NPC type.
//
// An NPC object lives as long as the manager: the object list only grows, and
// an object's index is its position there.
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

    // The copy's index in its manager's pool: new NPC objects are made for
    // that copy.
    void SetCopyMapID(int32_t id) { m_CopyMapID = id; }
    int32_t GetCopyMapID() const { return m_CopyMapID; }
    // How long an idle NPC of the copy waits between its processings (ms);
    // the map's setting "labNPCIdleProcessTick" takes effect as it is given.
    void SetProcessInterval(int32_t ms) { m_ProcessInterval = ms; }
    int32_t GetProcessInterval() const { return m_ProcessInterval; }

    // Builds the copy's NPCs from the refresh points of the map's game data,
    // each born at once at one of its point's refresh positions; once, when
    // the copy is initialised. A point whose NPC cannot be made (an unknown
    // NPC type, no refresh position) is logged and the others go on.
    void Init();

    // Takes an ordinary NPC into the copy: its object ID is its position + 1.
    void AddNPC(GameNPC* npc);

    // ---- Lookups: null for a position outside the list or a missing ID ----
    // Every NPC object of the copy, by position (empty ones included).
    int32_t GetNPCCount() const { return m_GameNPCList.GetCount(); }
    GameNPC* GetNPCByIndex(int32_t index) const { return m_GameNPCList.GetAt(index); }
    // The NPC in use under that object ID.
    GameNPC* FindNPCByID(int32_t id);
    // The ordinary NPCs that are not bosses, and those that are.
    int32_t GetNormalNPCCount() const { return m_NormalNPCList.GetCount(); }
    GameNPC* GetNormalNPCAt(int32_t index) const { return m_NormalNPCList.GetAt(index); }
    int32_t GetBossCount() const { return m_BossList.GetCount(); }
    GameNPC* GetBossAt(int32_t index) const { return m_BossList.GetAt(index); }
    // The first NPC (lowest object ID) that the refresh points made of that
    // NPC type.
    GameNPC* FindGameNPCByNPCID(int32_t npcTypeID);

    // ---- The NPCs chosen for the present AI pass ----
    // Appends the NPC; the caller keeps duplicates out.
    void AddActiveNPC(GameNPC* npc) { m_ActiveNPCList.Add(npc); }
    void ClearActiveNPC();
    int32_t GetActiveNPCCount() const { return m_ActiveNPCList.GetCount(); }
    GameNPC* GetActiveNPCByIndex(int32_t index) const { return m_ActiveNPCList.GetAt(index); }

private:
    // The first NPC of each NPC type, in the order of the object IDs.
    void BuildNPCIDIndex();

    // Destroyed in reverse order: the lists that only point go before the
    // one that owns the objects.
    AList<GameNPC> m_GameNPCList;       // owning: every NPC object of the copy
    AIndexList<GameNPC> m_GameNPCIndex; // the NPCs in use, by object ID
    AList<GameNPC> m_ActiveNPCList;
    AList<GameNPC> m_NormalNPCList;
    AList<GameNPC> m_BossList;
    AIndexList<GameNPC> m_NPCIDIndex; // by NPC type ID
    int32_t m_CopyMapID = 0;
    int32_t m_ProcessInterval = 1000;
};
