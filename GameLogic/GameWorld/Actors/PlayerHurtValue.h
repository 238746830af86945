#pragma once
// What one attacker has done to an actor: its object ID and type and the damage
// it has dealt, as an HP word pair.
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class PlayerHurtValue
{
public:
    // The script view, made on the first request and deleted with the entry.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    void ResetView() { m_View.Reset(); }

    DWORD GetValueID() const { return m_ValueID; }
    void SetValueID(DWORD id) { m_ValueID = id; }
    int GetValueType() const { return m_ValueType; }
    // Object types fit in a byte: only the low 8 bits are kept.
    void SetValueType(int type) { m_ValueType = static_cast<BYTE>(type); }
    int32_t GetHurtValue() const { return m_HurtValue; }
    // The high word of the damage; the scripts are shown the low word only.
    int32_t GetHurtValueEx() const { return m_HurtValueEx; }
    void SetHurtValue(int32_t hurt, int32_t hurtEx)
    {
        m_HurtValue = hurt;
        m_HurtValueEx = hurtEx;
    }
    // Forgets the attacker and the low word; the high word stays.
    void Clear()
    {
        m_ValueID = 0;
        m_ValueType = 0;
        m_HurtValue = 0;
    }

private:
    DWORD m_ValueID = 0;
    BYTE m_ValueType = 0;
    int32_t m_HurtValue = 0;
    int32_t m_HurtValueEx = 0;
    ScriptViewHolder<PlayerHurtValue> m_View;
};
