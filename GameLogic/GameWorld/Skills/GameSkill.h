#pragma once
// One learnt skill of an actor: bound to the skill-table record of its current
// level, with the state of its own (last use, remaining time, proficiency).
#include <string>

#include "foundation/BaseType.h"
#include "foundation/GameDataRecords.h"
#include "foundation/ScriptViewHolder.h"

class GameObj;

class GameSkill
{
public:
    explicit GameSkill(GameObj* owner);
    GameSkill(const GameSkill&) = delete;
    GameSkill& operator=(const GameSkill&) = delete;

    // The skill's script view, made and bound on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    const IPY_ZorvSkill* GetSkillData() const { return m_Data; }
    DWORD GetLastUseTick() const { return m_LastUseTick; }
    void SetLastUseTick(DWORD tick) { m_LastUseTick = tick; }
    int32_t GetRemainTime() const { return m_RemainTime; }
    void SetRemainTime(int32_t v) { m_RemainTime = v; }
    int32_t GetProficiency() const { return m_Proficiency; }
    void SetProficiency(int32_t v) { m_Proficiency = v; }

    // Binds the skill to a record (never null); with notify the owner's client
    // hears of the change.
    void Init(const IPY_ZorvSkill* data, bool notify);
    void InitBySkillID(int32_t skillID, bool notify);
    bool InitBySkillTypeID(int32_t skillTypeID, bool notify);
    // Binds the skill to the next level of its type, when there is one.
    void LVUp(bool notify);
    void Sync_Skill();
    void Sync_SkillProficiency();

    // Readers of the bound record; 0 (null for an effect, the empty text for
    // the name) without one. Beside those below, every getter of
    // MS_SKILL_PROPERTIES (foundation/GameDataRecords.h), such as
    // GetCoolDownTime or GetExAttr5.
    const IPY_ZorvEffect* GetEffect(int32_t index) const;
    int32_t GetEffectCount() const;
    int32_t GetSkillID() const;
    std::string GetSkillName() const;
    int32_t GetSkillTypeID() const;
    int32_t GetSkillLV() const;
    int32_t GetLastTime() const;
    int32_t GetClientEffectType() const;
#define MS_SKILL_GETTER(getter, column) int32_t getter() const;
    MS_SKILL_PROPERTIES(MS_SKILL_GETTER)
#undef MS_SKILL_GETTER

private:
    ScriptViewHolder<GameSkill> m_View;
    GameObj* m_Owner;
    const IPY_ZorvSkill* m_Data = nullptr;
    DWORD m_LastUseTick = 0;
    int32_t m_RemainTime = 0;
    int32_t m_Proficiency = 0;
};
