/*
 * Binds a learnt skill to a skill-table record and answers property queries from it. The routes by
 * ID, by type and by level-up look a record up and end in Init, which swaps the record and can
 * tell the owner's client. Until a record is bound, the property readers answer 0, null or an
 * empty text.
 */
#include "GameSkill.h"

#include "GameObj.h"
#include "GameWorldUniverse.h"
#include "SkillPacket.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"

namespace
{
ISkillTable* Skills()
{
    return curGameWorldManager()->GetGameDataPtr()->GetSkillTable();
}
} // namespace

GameSkill::GameSkill(GameObj* owner)
    : m_Owner(owner)
{
    if (!m_Owner)
        GetLog()->Error("GameSkill::GameSkill m_Owner == NULL");
}

void GameSkill::Init(const IPY_ZorvSkill* data, bool notify)
{
    // Sent before m_Data changes, because GetSkillID() must still give the old ID; on a first
    // binding that is 0.
    if (notify)
        SkillPacket::SendToOwner(m_Owner, SkillPacket::Refresh(static_cast<DWORD>(GetSkillID()),
                                                               static_cast<DWORD>(data->GetSkillID()), 0, 0));
    m_Data = data;
    // Every rebinding, a level-up included, forgets the last use; remaining time and proficiency
    // keep their values.
    m_LastUseTick = 0;
}

// An unknown ID is logged and leaves the skill as it was. Nothing is returned, so SkillManager
// tests GetSkillData() on a new skill afterwards.
void GameSkill::InitBySkillID(int32_t skillID, bool notify)
{
    const IPY_ZorvSkill* data = Skills()->Find(skillID);
    if (!data)
    {
        GetLog()->ConfigError("Owner Id = %u, GameSkill::InitBySkillID %d", m_Owner ? static_cast<unsigned>(m_Owner->GetID()) : 0u,
                              skillID);
        return;
    }
    Init(data, notify);
}

bool GameSkill::InitBySkillTypeID(int32_t skillTypeID, bool notify)
{
    const IPY_ZorvSkill* data = Skills()->FindByType(skillTypeID, 1);
    if (!data)
    {
        GetLog()->ConfigError("GameSkill::InitBySkillTypeID. Can't Find SkillTypeID = %d, lv = 1", skillTypeID);
        return false;
    }
    Init(data, notify);
    // The client gets two packets on this route: the refresh from Init, then the learn packet with
    // the same new ID.
    if (notify)
        SkillPacket::SendToOwner(m_Owner, SkillPacket::Learn(static_cast<DWORD>(data->GetSkillID())));
    return true;
}

void GameSkill::LVUp(bool notify)
{
    if (!m_Data)
        return;
    // Levels are separate records of one type: from level 3 this asks for level 4. When there is
    // no such record the skill stays unchanged and no packet goes out.
    const IPY_ZorvSkill* next = Skills()->FindByType(m_Data->GetSkillTypeID(), m_Data->GetSkillLV() + 1);
    if (next)
        Init(next, notify);
}

void GameSkill::Sync_Skill()
{
    // Sends old ID 0 with the current state, whereas Init reports a change from one ID to another.
    SkillPacket::SendToOwner(m_Owner, SkillPacket::Refresh(0, static_cast<DWORD>(GetSkillID()), m_Data ? m_RemainTime : 0,
                                                           m_Data ? m_Proficiency : 0));
}

void GameSkill::Sync_SkillProficiency()
{
    SkillPacket::SendToOwner(m_Owner, SkillPacket::Proficiency(static_cast<DWORD>(GetSkillID()), m_Proficiency));
}

const IPY_ZorvEffect* GameSkill::GetEffect(int32_t index) const
{
    return m_Data ? m_Data->GetEffect(index) : nullptr;
}

int32_t GameSkill::GetEffectCount() const
{
    return m_Data ? m_Data->GetEffectCount() : 0;
}

int32_t GameSkill::GetSkillID() const
{
    return m_Data ? m_Data->GetSkillID() : 0;
}

std::string GameSkill::GetSkillName() const
{
    return m_Data ? m_Data->GetSkillName() : std::string();
}

int32_t GameSkill::GetSkillTypeID() const
{
    return m_Data ? m_Data->GetSkillTypeID() : 0;
}

int32_t GameSkill::GetSkillLV() const
{
    return m_Data ? m_Data->GetSkillLV() : 0;
}

int32_t GameSkill::GetLastTime() const
{
    return m_Data ? m_Data->GetLastTime() : 0;
}

int32_t GameSkill::GetClientEffectType() const
{
    return m_Data ? m_Data->GetClientEffectType() : 0;
}

// Expands to one getter per entry of MS_SKILL_PROPERTIES, matching the declarations the header
// makes from the same list; the column argument is not used here.
#define MS_SKILL_GETTER(getter, column)                                                                             \
    int32_t GameSkill::getter() const                                                                               \
    {                                                                                                               \
        return m_Data ? m_Data->getter() : 0;                                                                       \
    }
MS_SKILL_PROPERTIES(MS_SKILL_GETTER)
#undef MS_SKILL_GETTER
