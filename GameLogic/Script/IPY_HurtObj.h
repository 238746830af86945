#pragma once
// One object hit by a skill use, as the scripts fill it for the clients: a
// plain record of seven signed 32-bit values, all 0 when made. The scripts
// make their own, or read and change the records inside an IPY_HurtList.
//
// It is a script view only so that the boundary can follow it: a record that
// a list holds goes with the list (its Clear, or the list's end), and a
// script that kept it is refused from then on instead of reading freed
// memory. No method names a call or asserts anything.
#include "foundation/ScriptView.h"

class IPY_HurtObj : public ScriptView
{
public:
    IPY_HurtObj() = default;

    int GetObjType() { return m_ObjType; }
    int GetObjID() { return m_ObjID; }
    int GetAttackType() { return m_AttackType; }
    int GetHurtHP() { return m_HurtHP; }
    int GetHurtHPEx() { return m_HurtHPEx; }
    int GetCurHP() { return m_CurHP; }
    int GetCurHPEx() { return m_CurHPEx; }
    void SetObjType(int value) { m_ObjType = value; }
    void SetObjID(int value) { m_ObjID = value; }
    void SetAttackType(int value) { m_AttackType = value; }
    // Both words of the damage dealt.
    void SetHurtHP(int hurtHP, int hurtHPEx)
    {
        m_HurtHP = hurtHP;
        m_HurtHPEx = hurtHPEx;
    }
    // Both words of the HP left after the hit.
    void SetCurHP(int curHP, int curHPEx)
    {
        m_CurHP = curHP;
        m_CurHPEx = curHPEx;
    }
    // All seven values 0.
    void Clear()
    {
        SetObjType(0);
        SetObjID(0);
        SetAttackType(0);
        SetHurtHP(0, 0);
        SetCurHP(0, 0);
    }

private:
    int m_ObjType = 0;
    int m_ObjID = 0;
    int m_AttackType = 0;
    int m_HurtHP = 0;
    int m_HurtHPEx = 0;
    int m_CurHP = 0;
    int m_CurHPEx = 0;
};
