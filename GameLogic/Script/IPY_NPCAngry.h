#pragma once
// The scripts' view of one NPC's hate list (NPCAngry): the NPC AI scripts
// size it, add and remove hate, sort it and read its entries through here.
// The list makes its view on the first request (IPY_NPC::GetNPCAngry) and
// deletes it with itself; a view a script makes stays unbound until
// SetInstance.
//
// Every method but SetInstance names itself ("IPY_NPCAngry::<name>") and
// asserts m_Instance. Entries come back as their own views
// (IPY_NPCAngrityValue), None where there is none.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_NPCAngrityValue;
class NPCAngry;

// The view's methods (IPY_ViewRows.h); `a` is the bound object.
#define IPY_NPCANGRY_ROWS(ROW, AS, OWN)                                                     \
    /* The count of entries, each free; a list of that size is cleared (its */              \
    /* entries and their views kept), another is replaced. */                               \
    ROW(void, Init, (int count), a.Init(count))                                             \
    /* Adds to the hate of the target's entry, or takes the first free one; */              \
    /* a full list drops it. */                                                             \
    ROW(void, AddAngry, (int objID, int objType, int angryValue, int angryValueEx),         \
        a.AddAngry(objID, objType, angryValue, angryValueEx))                               \
    ROW(void, DeleteAngry, (int objID, int objType), a.DeleteAngry(objID, objType))         \
    ROW(void, Clear, (), a.Clear())                                                         \
    /* The angriest first; the tick is kept. */                                             \
    ROW(void, Resort, (int tick), a.Resort(static_cast<DWORD>(tick)))                       \
    ROW(int, GetLastResortTick, (), return static_cast<int>(a.GetLastResortTick()))         \
    ROW(void, SetLastResortTick, (int tick), a.SetLastResortTick(static_cast<DWORD>(tick))) \
    /* Free entries included. */                                                            \
    ROW(int, GetAngryCount, (), return a.GetAngryCount())                                   \
    ROW(IPY_NPCAngrityValue*, GetAngryValueTag, (int index),                                \
        return IPY_NPCAngrityValue::ViewOf(a.GetAngryValueTag(index)))                      \
    ROW(IPY_NPCAngrityValue*, FindNPCAngry, (int objID, int objType),                       \
        return IPY_NPCAngrityValue::ViewOf(a.FindNPCAngry(objID, objType)))

class IPY_NPCAngry : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_NPCAngry, NPCAngry)

    IPY_DECLARE(IPY_NPCANGRY_ROWS)
};
