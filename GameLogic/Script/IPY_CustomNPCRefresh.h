#pragma once
// The scripts' handle on one script-driven refresh group of a copy
// (CustomNPCRefresh): a refresh point whose NPCs the scripts make with
// Refresh and count themselves. Its NPCs are summons of the copy and come
// back as their own views (IPY_SummonNPC), None where there is none. The
// group makes its view on the first request and deletes it with itself (it
// lives as long as its copy's NPC manager); a view a script makes stays
// unbound until SetInstance.
//
// Every method but SetInstance names itself ("IPY_CustomNPCRefresh::<name>")
// and asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CustomNPCRefresh;
class IPY_SummonNPC;

// The view's methods (IPY_ViewRows.h); `g` is the bound group.
#define IPY_CUSTOMNPCREFRESH_ROWS(ROW, AS, OWN)                                                              \
    /* The group's living NPCs, in the order of their IDs. */                                                \
    ROW(int, GetCount, (), return g.GetCount())                                                              \
    ROW(IPY_SummonNPC*, GetAt, (int index), return IPY_SummonNPC::ViewOf(g.GetAt(index)))                    \
    /* count NPCs of the type (the point's total for 0), each with a hate */                                 \
    /* list of that size, born at once at the point and shown to the players */                              \
    /* around when announce is (by default) true. An NPC whose type cannot be */                             \
    /* set is not born and not counted. */                                                                   \
    ROW(void, Refresh, (int npcTypeID, int angryCount, int count, bool announce),                            \
        g.Refresh(npcTypeID, angryCount, count, announce))                                                   \
    ROW(void, Refresh, (int npcTypeID, int angryCount, int count), g.Refresh(npcTypeID, angryCount, count, true)) \
    ROW(int, GetRefreshMark, (), return g.GetRefreshMark())                                                  \
    /* The pass tick of the last death of one of its NPCs. */                                                \
    ROW(int, GetDeleteTick, (), return int(g.GetDeleteTick()))                                               \
    ROW(int, GetRefreshTick, (), return int(g.GetRefreshTick()))                                             \
    ROW(void, SetRefreshTick, (int tick), g.SetRefreshTick(DWORD(tick)))                                     \
    /* The NPCs of the last Refresh, dead or alive. */                                                       \
    ROW(int, GetNewBornNPCCount, (), return g.GetNewBornNPCCount())                                          \
    ROW(IPY_SummonNPC*, GetNewBornNPCAt, (int index), return IPY_SummonNPC::ViewOf(g.GetNewBornNPCAt(index)))

class IPY_CustomNPCRefresh : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_CustomNPCRefresh, CustomNPCRefresh)

    IPY_DECLARE(IPY_CUSTOMNPCREFRESH_ROWS)
};
