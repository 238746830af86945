#pragma once
// The scripts' view of one entry of an NPC's hate list (NPCAngrityValue).
// The entry makes its view on the first request and deletes it with itself
// (a hate list resized by Init replaces its entries). Its setters change the
// entry alone: nobody is told, and the list is not marked in use.
//
// Every method but SetInstance names itself ("IPY_NPCAngrityValue::<name>")
// and asserts m_Instance.
#include "foundation/ScriptView.h"

class NPCAngrityValue;

class IPY_NPCAngrityValue : public ScriptView
{
public:
    IPY_NPCAngrityValue() = default;
    ~IPY_NPCAngrityValue() override;

    // No trace point, no assertion.
    void SetInstance(NPCAngrityValue* value) { m_Instance = value; }

    int GetObjID();
    int GetObjType();
    int GetAngryValue();
    int GetAngryValueEx();
    int GetIsDisable();
    void SetObjID(int objID);
    void SetObjType(int objType);
    // An angry value of 0 frees the entry.
    void SetAngryValue(int angryValue, int angryValueEx);
    void SetIsDisable(int value);

#ifndef SWIG
    // The view of an entry (null for none), made on its first request.
    static IPY_NPCAngrityValue* ViewOf(NPCAngrityValue* value);

private:
    NPCAngrityValue& Bound(const char* trace);

    NPCAngrityValue* m_Instance = nullptr;
#endif
};
