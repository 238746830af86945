#pragma once
// The scripts' view of the skills of one actor (SkillManager): the skills by
// place, ID and type, and learning, raising and forgetting them. A player
// owner's client hears of each change when notify is true (the default).
// Made by the manager on the first request and deleted with it.
#include "foundation/ScriptView.h"

class IPY_Skill;
class SkillManager;

class IPY_SkillManager : public ScriptView
{
public:
    IPY_SkillManager() = default;
    ~IPY_SkillManager() override;

    void SetInstance(SkillManager* manager) { m_Instance = manager; }

    // Records no call: the scripts count skills in their loops.
    int GetSkillCount();
    // In the order of learning; None outside 0 .. count - 1.
    IPY_Skill* GetSkillByIndex(int index);
    IPY_Skill* FindSkillBySkillID(int skillID);
    IPY_Skill* FindSkillBySkillTypeID(int typeID);
    void DeleteSkillBySkillID(int skillID, bool notify = true);
    void DeleteSkillBySkillTypeID(int typeID, bool notify = true);
    void LVUpSkillBySkillTypeID(int typeID, bool notify = true);
    void LVUPSkillByID(int skillID, bool notify = true);
    bool LearnSkillByID(int skillID, bool notify = true);
    IPY_Skill* AddOrFindSkill(int skillID, bool notify = true);
    // Forgets every skill; a player owner's client is told (3/8).
    void ResetSkill();
    int GetTrigBuffSkillTick();
    void SetTrigBuffSkillTick(int tick);

    // Makes every skill manager's view an IPY_SkillManager bound to it.
    static void InstallMaker();

private:
    SkillManager& Bound(const char* trace);

    SkillManager* m_Instance = nullptr;
};
