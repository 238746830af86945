#pragma once
// An NPC's hate list: which players and NPCs it is angry with and how much, in
// a fixed number of entries that the scripts size (Init), fill from the
// fights, sort and pick targets from. The list keeps each target's list of the
// NPCs that hate it (Actor's angry NPCs) in step as it adds and removes
// targets; entries are only ever freed, never removed, until Init.
//
// Targets are looked up by their ID and type in the NPC's world copy whenever
// they must be told; the list holds no pointer to them.
#include "NPCAngrityValue.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GameNPC;
class GameWorld;

class NPCAngry
{
public:
    NPCAngry(GameWorld* world, GameNPC* owner);
    ~NPCAngry();
    NPCAngry(const NPCAngry&) = delete;
    NPCAngry& operator=(const NPCAngry&) = delete;

    // Set with the NPC's world copy.
    void SetGameWorld(GameWorld* world) { m_GameWorld = world; }
    GameWorld* GetGameWorld() const { return m_GameWorld; }

    // No record carries a hate list, so its size is bounded here: every new
    // hit walks the entries, and a script's count must not take the server's
    // memory. 255 entries is far more than one fight names.
    static constexpr int kMaxCount = 0xFF;
    // Whether a hate list may hold `count` entries; a larger count is logged
    // under the caller's name. Callers that make NPCs ask before they make
    // any.
    static bool CountAllowed(const char* caller, int count);

    // Sizes the list to count free entries. A list of that size already is
    // cleared (its player targets are told); otherwise the entries are
    // replaced and nobody is told. A count above kMaxCount changes nothing.
    void Init(int count);
    // Adds to the anger with a target, taking the first free entry for a new
    // one; with every entry taken a new target is not listed and not told.
    void AddAngry(int objID, int objType, int32_t angryValue, int32_t angryValueEx);
    // Frees the target's entry after telling the target.
    void DeleteAngry(int objID, int objType);
    // Frees every entry; player targets are told, NPC targets are not.
    void Clear();
    // Sorts the entries, the angriest (low word) first, and notes the tick.
    void Resort(DWORD tick);

    // The first entry of that target, free or not; null when there is none.
    NPCAngrityValue* FindNPCAngry(int objID, int objType);
    // Every entry, free ones included.
    int GetAngryCount() const { return m_AngryList.GetCount(); }
    // Null outside 0 .. count-1.
    NPCAngrityValue* GetAngryValueTag(int index) const { return m_AngryList.GetAt(index); }

    DWORD GetLastResortTick() const { return m_LastResortTick; }
    void SetLastResortTick(DWORD tick) { m_LastResortTick = tick; }
    // Set whenever an operation met an occupied entry; 0 after Clear. An idle
    // NPC clears a list that has been in use.
    bool GetIsInUse() const { return m_IsInUse != 0; }

    // The list's script view, made on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the list and of its entries (the entries stay for
    // the next NPC): a script that kept one is refused from now on.
    void ResetViews()
    {
        m_View.Reset();
        for (int i = 0; i < m_AngryList.GetCount(); ++i)
            m_AngryList.GetAt(i)->ResetView();
    }

private:
    // Tells the target found by (objID, objType) in the world copy, if any,
    // that the owner hates it (add) or no longer does.
    void TellTarget(int objID, int objType, bool add);

    GameNPC* m_Owner;
    GameWorld* m_GameWorld;
    AList<NPCAngrityValue> m_AngryList{true, 10};
    DWORD m_LastResortTick = 0;
    BYTE m_IsInUse = 0;
    ScriptViewHolder<NPCAngry> m_View;
};
