#pragma once
// The skills an actor has learnt: at most one skill of each skill type, kept
// by type and in the order of learning. Players' changes are sent to their
// client; the skills are saved as one section of the save data.
#include <string>

#include "GameSkill.h"
#include "foundation/AIndexList.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

struct tagRoleSkill;

class SkillManager
{
public:
    explicit SkillManager(GameObj* owner);
    ~SkillManager();
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    // The manager's script view, made and bound on the first request.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the views of the manager and of its skills: a script that kept
    // one is refused from now on.
    void ResetViews()
    {
        m_View.Reset();
        for (int32_t i = 0; i < m_Order.GetCount(); ++i)
            m_Order.GetAt(i)->ResetView();
    }

    int32_t GetSkillCount() const { return m_Order.GetCount(); }
    GameSkill* GetSkillByIndex(int32_t index) const { return m_Order.GetAt(index); }
    GameSkill* FindSkillBySkillID(int32_t skillID) const;
    GameSkill* FindSkillBySkillTypeID(int32_t skillTypeID);

    int32_t LearnSkillByID(int32_t skillID, bool notify);
    // A skill of a type already known at another level is not made (two
    // info lines): null, as for an ID the skill table does not hold.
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
    // Reads the skill section at `pos` and loads each record as the owner's.
    // A section that runs past `size` or ends inside a record is logged and
    // refused whole: nothing is loaded and `pos` stays.
    bool LoadSaveSection(const BYTE* data, int size, int& pos);
    // The skill section: a 4-byte count, then one 18-byte record per skill.
    std::string GetSaveData();

private:
    void Append(GameSkill* skill);
    void Remove(GameSkill* skill, int32_t typeKey, bool notify);

    ScriptViewHolder<SkillManager> m_View;
    AIndexList<GameSkill> m_ByType;   // owning, keyed by skill type
    AList<GameSkill> m_Order;         // not owning: the same skills in the order of learning
    GameObj* m_Owner;
    int32_t m_TrigBuffSkillTick = 0;
};
