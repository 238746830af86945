#pragma once
// One entry of an NPC's hate list: the target (its object type and ID) and
// how angry the NPC is with it, as an HP word pair. An entry whose low word
// is 0 is free, whatever its other fields hold.
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class NPCAngrityValue
{
public:
    int GetObjType() const { return m_ObjType; }
    void SetObjType(int type) { m_ObjType = type; }
    int GetObjID() const { return m_ObjID; }
    void SetObjID(int id) { m_ObjID = id; }
    int32_t GetAngryValue() const { return m_AngryValue; }
    int32_t GetAngryValueEx() const { return m_AngryValueEx; }
    void SetAngryValue(int32_t value, int32_t valueEx)
    {
        m_AngryValue = value;
        m_AngryValueEx = valueEx;
    }
    // Kept for the scripts only.
    int GetIsDisable() const { return m_IsDisable; }
    void SetIsDisable(int value) { m_IsDisable = value; }

    // The entry's script view, made on the first request and deleted with
    // the entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    bool IsFree() const { return m_AngryValue == 0; }
    // Forgets the target, the anger and the scripts' flag.
    void Reset()
    {
        m_ObjType = 0;
        m_ObjID = 0;
        m_AngryValue = 0;
        m_AngryValueEx = 0;
        m_IsDisable = 0;
    }

private:
    int m_ObjType = 0;
    int m_ObjID = 0;
    int32_t m_AngryValue = 0;
    int32_t m_AngryValueEx = 0;
    int m_IsDisable = 0;
    ScriptViewHolder<NPCAngrityValue> m_View;
};
