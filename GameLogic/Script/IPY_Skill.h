#pragma once
// The scripts' view of one learnt skill (GameSkill): the values of the
// skill-table record of its current level, its own counters (last use,
// remaining time, proficiency), the packets that show it to a player owner's
// client, and its rise by one level. Made by the skill on the first request
// and deleted with it, so that forgetting a skill empties every proxy a
// script kept of it.
#include "foundation/GameDataRecords.h"
#include "foundation/ScriptView.h"

class GameSkill;

class IPY_Skill : public ScriptView
{
public:
    IPY_Skill() = default;
    ~IPY_Skill() override;

    void SetInstance(GameSkill* skill) { m_Instance = skill; }

    // The record's values; 0 when the skill has no record.
    int GetSkillID();
    int GetEffectCount();
    int GetSkillTypeID();
    int GetSkillLV();
    int GetLastTime();
    int GetClientEffectType();
#define IPY_SKILL_RECORD_GETTER(getter, column) int getter();
    MS_SKILL_PROPERTIES(IPY_SKILL_RECORD_GETTER)
#undef IPY_SKILL_RECORD_GETTER
    // The record's name (GBK); None without a record.
    char* GetSkillName();
    // The record's effect at the index; None without a record or outside it.
    IPY_ZorvEffect* GetEffect(int index);
    // The record of the current level; None without one.
    IPY_ZorvSkill* GetSkillData();

    int GetLastUseTick();
    void SetLastUseTick(int tick);
    int GetRemainTime();
    void SetRemainTime(int time);
    int GetProficiency();
    void SetProficiency(int value);
    // A player owner's client gets the proficiency (3/61) or the whole skill
    // (3/16 with no previous ID).
    void Sync_SkillProficiency();
    void Sync_Skill();
    // The next level of the skill's type, told to a player owner's client;
    // nothing at the highest level or without a record.
    void LVUp();

    // Makes every skill's view an IPY_Skill bound to it. Called once when the
    // script modules are registered.
    static void InstallMaker();

private:
    GameSkill& Bound(const char* trace);

    GameSkill* m_Instance = nullptr;
};
