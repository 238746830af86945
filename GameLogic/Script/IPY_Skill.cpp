#include "IPY_Skill.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Skills/GameSkill.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

char* IPY_Skill::GetSkillName()
{
    const IPY_ZorvSkill* data = Bound("IPY_Skill::GetSkillName").GetSkillData();
    // The record lives in the skill table, so its text outlasts the call.
    return data ? const_cast<char*>(data->GetSkillName().c_str()) : nullptr;
}

IPY_DEFINE_FRAME(IPY_Skill, GameSkill)

#define IPY_VIEW IPY_Skill
#define IPY_BOUND s
IPY_DEFINE(IPY_SKILL_ROWS)
