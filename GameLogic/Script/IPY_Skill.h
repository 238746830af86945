#pragma once
// The scripts' view of one learnt skill (GameSkill): the values of the
// skill-table record of its current level, its own counters (last use,
// remaining time, proficiency), the packets that show it to a player owner's
// client, and its rise by one level. Made by the skill on the first request
// and deleted with it, so that forgetting a skill empties every proxy a
// script kept of it.
#ifdef SWIG
%include "IPY_DataViewRows.h"
#else
#include "IPY_DataViewRows.h"
#endif

class GameSkill;

// The view's methods (IPY_ViewRows.h); `s` is the bound object.
#define IPY_SKILL_ROWS(ROW, AS, OWN)                                                                                   \
    /* The record's values; 0 when the skill has no record. */                                                         \
    ROW(int, GetSkillID, (), return s.GetSkillID())                                                                    \
    ROW(int, GetEffectCount, (), return s.GetEffectCount())                                                            \
    ROW(int, GetSkillTypeID, (), return s.GetSkillTypeID())                                                            \
    ROW(int, GetSkillLV, (), return s.GetSkillLV())                                                                    \
    ROW(int, GetLastTime, (), return s.GetLastTime())                                                                  \
    ROW(int, GetClientEffectType, (), return s.GetClientEffectType())                                                  \
    IPY_GETTER_ROWS(MS_SKILL_PROPERTIES, ROW)                                                                          \
    /* The record's name (GBK); None without a record. */                                                              \
    OWN(char*, GetSkillName, ())                                                                                       \
    /* The record's effect at the index; None without a record or outside it. */                                       \
    ROW(IPY_ZorvEffect*, GetEffect, (int index), return const_cast<IPY_ZorvEffect*>(s.GetEffect(index)))               \
    /* The record of the current level; None without one. */                                                           \
    ROW(IPY_ZorvSkill*, GetSkillData, (), return const_cast<IPY_ZorvSkill*>(s.GetSkillData()))                         \
    ROW(int, GetLastUseTick, (), return static_cast<int>(s.GetLastUseTick()))                                          \
    ROW(void, SetLastUseTick, (int tick), s.SetLastUseTick(static_cast<DWORD>(tick)))                                  \
    ROW(int, GetRemainTime, (), return s.GetRemainTime())                                                              \
    ROW(void, SetRemainTime, (int time), s.SetRemainTime(time))                                                        \
    ROW(int, GetProficiency, (), return s.GetProficiency())                                                            \
    ROW(void, SetProficiency, (int value), s.SetProficiency(value))                                                    \
    /* A player owner's client gets the proficiency (3/61) or the whole skill */                                       \
    /* (3/16 with no previous ID). */                                                                                  \
    ROW(void, Sync_SkillProficiency, (), s.Sync_SkillProficiency())                                                    \
    ROW(void, Sync_Skill, (), s.Sync_Skill())                                                                          \
    /* The next level of the skill's type, told to a player owner's client; */                                         \
    /* nothing at the highest level or without a record. */                                                            \
    ROW(void, LVUp, (), s.LVUp(true))

class IPY_Skill : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_Skill, GameSkill)

    IPY_DECLARE(IPY_SKILL_ROWS)
};
