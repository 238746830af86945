#pragma once
// The scripts' view of the skills of one actor (SkillManager): the skills by
// place, ID and type, and learning, raising and forgetting them. A player
// owner's client hears of each change when notify is true (the default).
// Made by the manager on the first request and deleted with it.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class IPY_Skill;
class SkillManager;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_SKILLMANAGER_ROWS(ROW, AS, OWN)                                                                       \
    /* Records no call: the scripts count skills in their loops. */                                               \
    OWN(int, GetSkillCount, ())                                                                                   \
    /* In the order of learning; None outside 0 .. count - 1. */                                                  \
    ROW(IPY_Skill*, GetSkillByIndex, (int index), return ipy::ViewOf<IPY_Skill>(m.GetSkillByIndex(index)))                        \
    ROW(IPY_Skill*, FindSkillBySkillID, (int skillID), return ipy::ViewOf<IPY_Skill>(m.FindSkillBySkillID(skillID)))              \
    ROW(IPY_Skill*, FindSkillBySkillTypeID, (int typeID), return ipy::ViewOf<IPY_Skill>(m.FindSkillBySkillTypeID(typeID)))        \
    ROW(void, DeleteSkillBySkillID, (int skillID, bool notify), m.DeleteSkillBySkillID(skillID, notify))          \
    ROW(void, DeleteSkillBySkillID, (int skillID), m.DeleteSkillBySkillID(skillID, true))                \
    ROW(void, DeleteSkillBySkillTypeID, (int typeID, bool notify), m.DeleteSkillBySkillTypeID(typeID, notify))    \
    ROW(void, DeleteSkillBySkillTypeID, (int typeID), m.DeleteSkillBySkillTypeID(typeID, true))                \
    ROW(void, LVUpSkillBySkillTypeID, (int typeID, bool notify), m.LVUpSkillBySkillTypeID(typeID, notify))        \
    ROW(void, LVUpSkillBySkillTypeID, (int typeID), m.LVUpSkillBySkillTypeID(typeID, true))                \
    ROW(void, LVUPSkillByID, (int skillID, bool notify), m.LVUPSkillByID(skillID, notify))                        \
    ROW(void, LVUPSkillByID, (int skillID), m.LVUPSkillByID(skillID, true))                \
    ROW(bool, LearnSkillByID, (int skillID, bool notify), return m.LearnSkillByID(skillID, notify) != 0)          \
    ROW(bool, LearnSkillByID, (int skillID), return m.LearnSkillByID(skillID, true) != 0)                \
    ROW(IPY_Skill*, AddOrFindSkill, (int skillID, bool notify), return ipy::ViewOf<IPY_Skill>(m.AddOrFindSkill(skillID, notify))) \
    ROW(IPY_Skill*, AddOrFindSkill, (int skillID), return ipy::ViewOf<IPY_Skill>(m.AddOrFindSkill(skillID, true)))                \
    /* Forgets every skill; a player owner's client is told (3/8). */                                             \
    ROW(void, ResetSkill, (), m.ResetSkill())                                                                     \
    ROW(int, GetTrigBuffSkillTick, (), return m.GetTrigBuffSkillTick())                                           \
    ROW(void, SetTrigBuffSkillTick, (int tick), m.SetTrigBuffSkillTick(tick))

class IPY_SkillManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_SkillManager, SkillManager)

    IPY_DECLARE(IPY_SKILLMANAGER_ROWS)
};
