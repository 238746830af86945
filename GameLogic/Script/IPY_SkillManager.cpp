#include "IPY_SkillManager.h"

#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "IPY_Skill.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
IPY_Skill* ViewOf(GameSkill* skill)
{
    return skill ? static_cast<IPY_Skill*>(skill->GetIPYObject()) : nullptr;
}
} // namespace

IPY_SkillManager::~IPY_SkillManager()
{
    m_Instance = nullptr;
}

void IPY_SkillManager::InstallMaker()
{
    ScriptViewHolder<SkillManager>::InstallMaker([](SkillManager& manager) -> ScriptView* {
        auto* view = new IPY_SkillManager();
        view->SetInstance(&manager);
        return view;
    });
}

SkillManager& IPY_SkillManager::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

int IPY_SkillManager::GetSkillCount()
{
    // An unbound view fails like any other, only without naming the call.
    IPY_ASSERT(m_Instance);
    return m_Instance->GetSkillCount();
}

IPY_Skill* IPY_SkillManager::GetSkillByIndex(int index)
{
    return ViewOf(Bound("IPY_SkillManager::GetSkillByIndex").GetSkillByIndex(index));
}

IPY_Skill* IPY_SkillManager::FindSkillBySkillID(int skillID)
{
    return ViewOf(Bound("IPY_SkillManager::FindSkillBySkillID").FindSkillBySkillID(skillID));
}

IPY_Skill* IPY_SkillManager::FindSkillBySkillTypeID(int typeID)
{
    return ViewOf(Bound("IPY_SkillManager::FindSkillBySkillTypeID").FindSkillBySkillTypeID(typeID));
}

void IPY_SkillManager::DeleteSkillBySkillID(int skillID, bool notify)
{
    Bound("IPY_SkillManager::DeleteSkillBySkillID").DeleteSkillBySkillID(skillID, notify);
}

void IPY_SkillManager::DeleteSkillBySkillTypeID(int typeID, bool notify)
{
    Bound("IPY_SkillManager::DeleteSkillBySkillTypeID").DeleteSkillBySkillTypeID(typeID, notify);
}

void IPY_SkillManager::LVUpSkillBySkillTypeID(int typeID, bool notify)
{
    Bound("IPY_SkillManager::LVUpSkillBySkillTypeID").LVUpSkillBySkillTypeID(typeID, notify);
}

void IPY_SkillManager::LVUPSkillByID(int skillID, bool notify)
{
    Bound("IPY_SkillManager::LVUPSkillByID").LVUPSkillByID(skillID, notify);
}

bool IPY_SkillManager::LearnSkillByID(int skillID, bool notify)
{
    return Bound("IPY_SkillManager::LearnSkillByID").LearnSkillByID(skillID, notify) != 0;
}

IPY_Skill* IPY_SkillManager::AddOrFindSkill(int skillID, bool notify)
{
    return ViewOf(Bound("IPY_SkillManager::AddOrFindSkill").AddOrFindSkill(skillID, notify));
}

void IPY_SkillManager::ResetSkill()
{
    Bound("IPY_SkillManager::ResetSkill").ResetSkill();
}

int IPY_SkillManager::GetTrigBuffSkillTick()
{
    return Bound("IPY_SkillManager::GetTrigBuffSkillTick").GetTrigBuffSkillTick();
}

void IPY_SkillManager::SetTrigBuffSkillTick(int tick)
{
    Bound("IPY_SkillManager::SetTrigBuffSkillTick").SetTrigBuffSkillTick(tick);
}
