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
#include "foundation/ScriptView.h"

class IPY_NPCAngrityValue;
class NPCAngry;

class IPY_NPCAngry : public ScriptView
{
public:
    IPY_NPCAngry() = default;
    ~IPY_NPCAngry() override;

    // No trace point, no assertion.
    void SetInstance(NPCAngry* angry) { m_Instance = angry; }

    // The count of entries, each free; a list of that size is cleared (its
    // entries and their views kept), another is replaced.
    void Init(int count);
    // Adds to the hate of the target's entry, or takes the first free one;
    // a full list drops it.
    void AddAngry(int objID, int objType, int angryValue, int angryValueEx);
    void DeleteAngry(int objID, int objType);
    void Clear();
    // The angriest first; the tick is kept.
    void Resort(int tick);
    int GetLastResortTick();
    void SetLastResortTick(int tick);
    // Free entries included.
    int GetAngryCount();
    IPY_NPCAngrityValue* GetAngryValueTag(int index);
    IPY_NPCAngrityValue* FindNPCAngry(int objID, int objType);

#ifndef SWIG
    // Makes every hate list's view, and every entry's, bound to it. Called
    // once when the script modules are registered.
    static void InstallMaker();

private:
    NPCAngry& Bound(const char* trace);

    NPCAngry* m_Instance = nullptr;
#endif
};
