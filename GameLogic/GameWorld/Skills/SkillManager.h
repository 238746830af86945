#pragma once
// The skills an actor has learnt: at most one skill of each skill type, kept
// by type and in the order of learning. Players' changes are sent to their
// client; the skills are saved as one section of the save data.
#include <string>

#include "GameSkill.h"
#include "foundation/AIndexList.h"
#include "foundation/AList.h"

struct tagRoleSkill;

class SkillManager
{
public:
    explicit SkillManager(GameObj* owner);
    ~SkillManager();
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    int32_t GetSkillCount() const { return m_Order.GetCount(); }
    GameSkill* GetSkillByIndex(int32_t index) const { return m_Order.GetAt(index); }
    GameSkill* FindSkillBySkillID(int32_t skillID) const;
    GameSkill* FindSkillBySkillTypeID(int32_t skillTypeID);

    int32_t LearnSkillByID(int32_t skillID, bool notify);
    GameSkill* AddOrFindSkill(int32_t skillID, bool notify);
    void LVUpSkillBySkillTypeID(int32_t skillTypeID, bool notify);
    void LVUPSkillByID(int32_t skillID, bool notify);
    void DeleteSkillBySkillID(int32_t skillID, bool notify);
    void DeleteSkillBySkillTypeID(int32_t skillTypeID, bool notify);

    // Forgets every skill; sends nothing.
    void Clear();
    // Clear, and a player owner's client is told its skills are gone.
    void ResetSkill();
    int32_t GetTrigBuffSkillTick() const { return m_TrigBuffSkillTick; }
    void SetTrigBuffSkillTick(int32_t tick) { m_TrigBuffSkillTick = tick; }

    void LoadSaveData(const tagRoleSkill& record);
    // The skill section: a 4-byte count, then one 18-byte record per skill.
    std::string GetSaveData();

private:
    void Append(GameSkill* skill);
    void Remove(GameSkill* skill, int32_t typeKey, bool notify);

    AIndexList<GameSkill> m_ByType;   // owning, keyed by skill type
    AList<GameSkill> m_Order;         // not owning: the order of learning
    GameObj* m_Owner;
    int32_t m_TrigBuffSkillTick = 0;
};
