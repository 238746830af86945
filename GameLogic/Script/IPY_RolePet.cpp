/*
 * Forwards script calls to a pet through a pointer kept apart from the summon view's own.
 * SetInstance sets both; the rows reach the pet through BoundPet, which asserts this one.
 */
#include "IPY_RolePet.h"
#include "ShareDefine/IPY_ViewFrame.h"
#include "IPY_ScriptText.h"

#include "GameLogic/GameWorld/Pets/RolePet.h"
#include "GameLogic/GameWorld/Skills/GameSkill.h"
#include "GameLogic/GameWorld/Skills/SkillManager.h"
#include "IPY_BuffStateManager.h"
#include "IPY_Player.h"
#include "ShareDefine/ServerCommon.h"
#include "ShareDefine/tagPythonExceptionType.h"

namespace
{
IPY_ZorvSkill* UseSkillRecord(RolePet& p)
{
    GameSkill* skill = p.GetUseSkill();
    return skill ? const_cast<IPY_ZorvSkill*>(skill->GetSkillData()) : nullptr;
}
} // namespace

IPY_RolePet::~IPY_RolePet() { m_Instance = nullptr; }

void IPY_RolePet::SetInstance(RolePet* instance)
{
    m_Instance = instance;
    // The inherited parts hold their own pointers; without this call their methods would miss the
    // new pet.
    SetSummonInstance(instance);
}

IPY_RolePet* IPY_RolePet::ViewOf(RolePet* pet)
{
    // A summon view of another class also gives null.
    return pet ? dynamic_cast<IPY_RolePet*>(pet->GetSummonIPYObject()) : nullptr;
}

RolePet& IPY_RolePet::BoundPet(const char* trace) { return ipy::BoundInstance(m_Instance, trace); }

#define IPY_VIEW IPY_RolePet
#undef IPY_FRAME
#define IPY_FRAME BoundPet
#define IPY_BOUND p
IPY_DEFINE(IPY_ROLEPET_OVERRIDES_ROWS)
IPY_DEFINE(IPY_ROLEPET_ROWS)
