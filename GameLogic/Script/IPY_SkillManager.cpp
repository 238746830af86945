#include "IPY_SkillManager.h"
#include "ShareDefine/IPY_ViewFrame.h"

#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "IPY_Skill.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

int IPY_SkillManager::GetSkillCount()
{
    // An unbound view fails like any other, only without naming the call.
    IPY_ASSERT(m_Instance);
    return m_Instance->GetSkillCount();
}

IPY_DEFINE_FRAME(IPY_SkillManager, SkillManager)

#define IPY_VIEW IPY_SkillManager
#define IPY_BOUND m
IPY_DEFINE(IPY_SKILLMANAGER_ROWS)
