#pragma once
// A refresh point of the map whose NPCs the scripts make: the NPC manager
// makes one group for every point that names no NPC type or carries a refresh
// mark, and the scripts fill it with summons of a type of their choice
// (Refresh). The group keeps the NPCs it made that have not died since, and
// those of its last refresh.
//
// The group owns no NPC: its NPCs are summons of the copy's NPC manager, which
// also owns the groups, and each summon points back to its group.
#include "foundation/AIndexList.h"
#include "foundation/AList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class NPCManager;
class SummonNPC;
struct tagZorvRefreshPoint;

class CustomNPCRefresh
{
public:
    CustomNPCRefresh(tagZorvRefreshPoint* point, NPCManager* manager);
    ~CustomNPCRefresh();
    CustomNPCRefresh(const CustomNPCRefresh&) = delete;
    CustomNPCRefresh& operator=(const CustomNPCRefresh&) = delete;

    // The group's NPCs that live, by position in the order of their IDs.
    int GetCount() const { return m_NPCIndex.GetCount(); }
    SummonNPC* GetAt(int index) const { return m_NPCIndex.GetAt(index); }
    int GetRefreshMark() const;
    const tagZorvRefreshPoint* GetRefreshPoint() const { return m_RefreshPoint; }

    DWORD GetDeleteTick() const { return m_DeleteTick; }
    DWORD GetRefreshTick() const { return m_RefreshTick; }
    void SetRefreshTick(DWORD tick) { m_RefreshTick = tick; }

    // The NPCs of the last Refresh, dead or alive.
    int GetNewBornNPCCount() const { return m_NewBornNPCList.GetCount(); }
    SummonNPC* GetNewBornNPCAt(int index) const { return m_NewBornNPCList.GetAt(index); }

    // Makes count NPCs of the type (the point's total for a count of 0), each
    // with a hate list of angryCount entries, born at once at one of the
    // point's refresh positions, and shown to the players around with
    // notifyAppear. An NPC whose type or place cannot be set stays out of the
    // group; a summon the NPC manager refuses is skipped. The living NPCs of
    // earlier refreshes stay. A count above what a refresh point's 16-bit
    // total can name, or a hate count above what a hate list holds, is
    // refused with a line and changes nothing.
    static constexpr int kMaxRefreshCount = 0xFFFF;
    void Refresh(int npcTypeID, int angryCount, int count, bool notifyAppear);
    // Takes the NPC into the group under its object ID; a second NPC of one
    // ID is logged and left out.
    void AddNPC(SummonNPC* npc);
    // An NPC of the group died: it leaves the group (a stranger is logged).
    void DeleteNPC(SummonNPC* npc);

    // The script view, made on the first request and deleted with the group.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

private:
    tagZorvRefreshPoint* m_RefreshPoint;
    AIndexList<SummonNPC> m_NPCIndex{false};
    NPCManager* m_Manager;
    DWORD m_DeleteTick = 0;
    DWORD m_RefreshTick = 0;
    AList<SummonNPC> m_NewBornNPCList{false, 10};
    ScriptViewHolder<CustomNPCRefresh> m_View;
};
