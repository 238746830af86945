/*
 * Ties a buff's saved record to its entry in the skill table, for a new buff through SetSkillID
 * and for a saved one through LoadData.
 */
#include "CBuff.h"

#include "Actor.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/GameDataRecords.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"

CBuff::CBuff(Actor* owner, int kind)
    : m_Kind(static_cast<BYTE>(kind)), m_Owner(owner)
{
    m_RoleBuff.BuffType = m_Kind;
    if (m_Owner)
        m_RoleBuff.PlayerID = static_cast<DWORD>(m_Owner->GetID());
}

void CBuff::SetSkillID(int skillID)
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    const IPY_ZorvSkill* skill = data ? data->GetSkillTable()->Find(skillID) : nullptr;
    m_Skill = skill;
    if (!skill)
    {
        GetLog()->ConfigError("Can't Find Skill ID = %d", skillID);
        return;
    }
    m_RoleBuff.BuffID = static_cast<WORD>(skill->GetSkillID());
}

int CBuff::GetShownSkillID() const
{
    return m_Skill ? m_Skill->GetSkillID() : m_RoleBuff.BuffID;
}

void CBuff::LoadData(const tagRoleBuff& record)
{
    m_RoleBuff = record;
    // The record must be copied first: SetSkillID rewrites BuffID only when the skill is found, so
    // otherwise the saved ID stays and GetShownSkillID falls back on it.
    SetSkillID(m_RoleBuff.BuffID);
    m_CalcStartTick = SysClock::GetTick();
}
