#include "IPY_Skill.h"

#include "GameLogic/GameWorld/Skills/GameSkill.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

IPY_Skill::~IPY_Skill()
{
    m_Instance = nullptr;
}

void IPY_Skill::InstallMaker()
{
    ScriptViewHolder<GameSkill>::InstallMaker([](GameSkill& skill) -> ScriptView* {
        auto* view = new IPY_Skill();
        view->SetInstance(&skill);
        return view;
    });
}

GameSkill& IPY_Skill::Bound(const char* trace)
{
    SetTracePoint(trace);
    IPY_ASSERT(m_Instance);
    return *m_Instance;
}

#define IPY_SKILL_RECORD_GETTER(getter, column)              \
    int IPY_Skill::getter()                                  \
    {                                                        \
        return Bound("IPY_Skill::" #getter).getter();        \
    }
IPY_SKILL_RECORD_GETTER(GetSkillID, SkillID)
IPY_SKILL_RECORD_GETTER(GetEffectCount, EffectCount)
IPY_SKILL_RECORD_GETTER(GetSkillTypeID, SkillTypeID)
IPY_SKILL_RECORD_GETTER(GetSkillLV, SkillLV)
IPY_SKILL_RECORD_GETTER(GetLastTime, LastTime)
IPY_SKILL_RECORD_GETTER(GetClientEffectType, ClientEffectType)
MS_SKILL_PROPERTIES(IPY_SKILL_RECORD_GETTER)
#undef IPY_SKILL_RECORD_GETTER

char* IPY_Skill::GetSkillName()
{
    const IPY_ZorvSkill* data = Bound("IPY_Skill::GetSkillName").GetSkillData();
    // The record lives in the skill table, so its text outlasts the call.
    return data ? const_cast<char*>(data->GetSkillName().c_str()) : nullptr;
}

IPY_ZorvEffect* IPY_Skill::GetEffect(int index)
{
    return const_cast<IPY_ZorvEffect*>(Bound("IPY_Skill::GetEffect").GetEffect(index));
}

IPY_ZorvSkill* IPY_Skill::GetSkillData()
{
    return const_cast<IPY_ZorvSkill*>(Bound("IPY_Skill::GetSkillData").GetSkillData());
}

int IPY_Skill::GetLastUseTick()
{
    return static_cast<int>(Bound("IPY_Skill::GetLastUseTick").GetLastUseTick());
}

void IPY_Skill::SetLastUseTick(int tick)
{
    Bound("IPY_Skill::SetLastUseTick").SetLastUseTick(static_cast<DWORD>(tick));
}

int IPY_Skill::GetRemainTime()
{
    return Bound("IPY_Skill::GetRemainTime").GetRemainTime();
}

void IPY_Skill::SetRemainTime(int time)
{
    Bound("IPY_Skill::SetRemainTime").SetRemainTime(time);
}

int IPY_Skill::GetProficiency()
{
    return Bound("IPY_Skill::GetProficiency").GetProficiency();
}

void IPY_Skill::SetProficiency(int value)
{
    Bound("IPY_Skill::SetProficiency").SetProficiency(value);
}

void IPY_Skill::Sync_SkillProficiency()
{
    Bound("IPY_Skill::Sync_SkillProficiency").Sync_SkillProficiency();
}

void IPY_Skill::Sync_Skill()
{
    Bound("IPY_Skill::Sync_Skill").Sync_Skill();
}

void IPY_Skill::LVUp()
{
    Bound("IPY_Skill::LVUp").LVUp(true);
}
