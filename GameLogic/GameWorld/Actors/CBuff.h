#pragma once
// One buff of an actor: a state that a skill leaves on it for a time, kept as
// its saved record with the skill record it comes from.
//
// The server does not run a buff's clock: the remaining time, the start tick
// and the process interval are kept for the scripts, which decide when the buff
// acts and when it ends.
#include <string>

#include "tagRoleBuff.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class Actor;
struct IPY_ZorvSkill;

class CBuff
{
public:
    // A zeroed record of that kind, carried by the owner (when there is one).
    CBuff(Actor* owner, int kind);
    CBuff(const CBuff&) = delete;
    CBuff& operator=(const CBuff&) = delete;

    // Binds the buff to the skill of that ID in the current map's skill table
    // and takes the record's ID as BuffID. An ID the table lacks is logged and
    // leaves the buff without a skill record (BuffID stays as it was).
    void SetSkillID(int skillID);
    const IPY_ZorvSkill* GetSkill() const { return m_Skill; }
    // The ID that clients are told: the skill record's, else the saved one.
    int GetShownSkillID() const;

    int GetBuffID() const { return m_RoleBuff.BuffID; }
    // The saved field alone: the skill record is not looked up.
    void SetBuffID(int id) { m_RoleBuff.BuffID = static_cast<WORD>(id); }
    int GetBuffType() const { return m_Kind; }
    Actor* GetOwner() const { return m_Owner; }

    int GetRemainTime() const { return static_cast<int>(m_RoleBuff.RemainTime); }
    void SetRemainTime(int value) { m_RoleBuff.RemainTime = static_cast<DWORD>(value); }
    int GetValue() const { return static_cast<int>(m_RoleBuff.Value); }
    void SetValue(int value) { m_RoleBuff.Value = static_cast<DWORD>(value); }
    int GetValue1() const { return static_cast<int>(m_RoleBuff.Value1); }
    void SetValue1(int value) { m_RoleBuff.Value1 = static_cast<DWORD>(value); }
    int GetValue2() const { return static_cast<int>(m_RoleBuff.Value2); }
    void SetValue2(int value) { m_RoleBuff.Value2 = static_cast<DWORD>(value); }
    int GetLayer() const { return m_RoleBuff.Layer; }
    void SetLayer(int value) { m_RoleBuff.Layer = static_cast<BYTE>(value); }
    int GetOwnerID() const { return static_cast<int>(m_RoleBuff.OwnerID); }
    void SetOwnerID(int value) { m_RoleBuff.OwnerID = static_cast<DWORD>(value); }
    int GetOwnerType() const { return static_cast<int>(m_RoleBuff.OwnerType); }
    void SetOwnerType(int value) { m_RoleBuff.OwnerType = static_cast<DWORD>(value); }
    DWORD GetCalcStartTick() const { return m_CalcStartTick; }
    void SetCalcStartTick(DWORD tick) { m_CalcStartTick = tick; }
    DWORD GetProcessInterval() const { return m_ProcessInterval; }
    void SetProcessInterval(DWORD interval) { m_ProcessInterval = interval; }
    // Whether clients hear of the buff when it is refreshed, deleted or synced.
    bool GetIsSync() const { return m_IsSync != 0; }
    void SetIsSync(bool sync) { m_IsSync = sync ? 1 : 0; }

    // The script view, made on the first request and deleted with the buff.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    void ResetView() { m_View.Reset(); }

    const tagRoleBuff& GetRoleBuff() const { return m_RoleBuff; }
    // The saved record's 36 bytes.
    std::string GetBuffer() const { return m_RoleBuff.GetBuffer(); }
    // Makes the buff again from its saved record: the record as it was saved,
    // its skill looked up by BuffID, and its time counted from now.
    void LoadData(const tagRoleBuff& record);

private:
    tagRoleBuff m_RoleBuff;
    const IPY_ZorvSkill* m_Skill = nullptr;
    BYTE m_Kind;
    Actor* m_Owner;
    DWORD m_CalcStartTick = 0;
    BYTE m_IsSync = 1;
    DWORD m_ProcessInterval = 0;
    ScriptViewHolder<CBuff> m_View;
};
