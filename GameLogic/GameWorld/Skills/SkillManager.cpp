/*
 * Holds an actor's learnt skills in two lists: m_ByType owns them and finds them by type, m_Order
 * repeats the pointers in learning order. Each way of adding a skill makes sure that its type is
 * new before both lists take it, and removal takes it out of both. Changes can be reported to the
 * client through SkillPacket. Saving writes the skills by type; loading decodes the whole section
 * before it adds a skill.
 */
#include "SkillManager.h"

#include <memory>
#include <vector>

#include "GameObj.h"
#include "GameWorldUniverse.h"
#include "RolePet.h"
#include "SaveSectionReader.h"
#include "SkillPacket.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CommonHelpers.h"
#include "foundation/GameDataLib.h"
#include "foundation/PlayerDefine.h"
#include "foundation/LogFront.h"
#include "tagRoleSkill.h"

SkillManager::SkillManager(GameObj* owner)
    : m_ByType(true), m_Order(false, 10), m_Owner(owner)
{
}

SkillManager::~SkillManager()
{
    Clear();
}

GameSkill* SkillManager::FindSkillBySkillID(int32_t skillID) const
{
    // A scan, since the list is keyed by type and not by skill ID. A skill without a record would
    // report ID 0, so it is passed over.
    for (int32_t i = 0; i < m_ByType.GetCount(); ++i)
    {
        GameSkill* skill = m_ByType.GetAt(i);
        if (skill && skill->GetSkillData() && skill->GetSkillID() == skillID)
            return skill;
    }
    return nullptr;
}

GameSkill* SkillManager::FindSkillBySkillTypeID(int32_t skillTypeID)
{
    return m_ByType.Find(static_cast<DWORD>(skillTypeID));
}

// Precondition: the skill has its record, which supplies the key, and its type is not in the list
// yet. Ownership passes to m_ByType.
void SkillManager::Append(GameSkill* skill)
{
    m_ByType.AddUnsorted(static_cast<DWORD>(skill->GetSkillTypeID()), skill);
    m_Order.Add(skill, false);
}

// Returns 1 when a skill was added or bound to another record, 0 when the ID is unknown or already
// held. For a known type the requested level replaces the current one, even if it is lower.
int32_t SkillManager::LearnSkillByID(int32_t skillID, bool notify)
{
    const IPY_ZorvSkill* data = curGameWorldManager()->GetGameDataPtr()->GetSkillTable()->Find(skillID);
    if (!data)
    {
        GetLog()->ConfigError("GameSkill::LearnSkillByID. Can't Find SkillData SkillID = %d", skillID);
        return 0;
    }
    GameSkill* known = FindSkillBySkillTypeID(data->GetSkillTypeID());
    if (!known)
    {
        GameSkill* skill = new GameSkill(m_Owner);
        skill->Init(data, notify);
        Append(skill);
        if (notify)
            SkillPacket::SendToOwner(m_Owner, SkillPacket::Learn(static_cast<DWORD>(data->GetSkillID())));
        return 1;
    }
    if (known->GetSkillID() != data->GetSkillID())
    {
        known->Init(data, notify);
        return 1;
    }
    GetLog()->Warning("GameSkill::LearnSkillByID. Have the same skill, SkillID = %d", skillID);
    return 0;
}

GameSkill* SkillManager::AddOrFindSkill(int32_t skillID, bool notify)
{
    if (GameSkill* found = FindSkillBySkillID(skillID))
        return found;
    // The unique_ptr keeps the new skill until m_ByType has accepted it: both early returns below
    // delete it, and release() gives it up only at the end.
    auto skill = std::make_unique<GameSkill>(m_Owner);
    skill->InitBySkillID(skillID, notify);
    if (!skill->GetSkillData())
        return nullptr;
    // Another level of the type is known: a second skill of the type could be
    // neither found nor saved, so none is made.
    if (!m_ByType.AddEx(static_cast<DWORD>(skill->GetSkillTypeID()), skill.get()))
    {
        if (m_Owner)
            GetLog()->Info("SkillManager::InitAddSkill Owner UID:%d ID:%d", static_cast<int32_t>(m_Owner->GetUniqueID()),
                           m_Owner->GetID());
        GetLog()->Info("Skill ID:%d SkillTypeID:%d", skill->GetSkillID(), skill->GetSkillTypeID());
        return nullptr;
    }
    m_Order.Add(skill.get(), false);
    return skill.release();
}

// A type not yet known is learnt at level 1; a known one rises by one level if the table has the
// next.
void SkillManager::LVUpSkillBySkillTypeID(int32_t skillTypeID, bool notify)
{
    if (GameSkill* known = FindSkillBySkillTypeID(skillTypeID))
    {
        known->LVUp(notify);
        return;
    }
    GameSkill* skill = new GameSkill(m_Owner);
    if (!skill->InitBySkillTypeID(skillTypeID, notify))
    {
        delete skill;
        return;
    }
    Append(skill);
}

void SkillManager::LVUPSkillByID(int32_t skillID, bool notify)
{
    if (GameSkill* known = FindSkillBySkillID(skillID))
    {
        known->LVUp(notify);
        return;
    }
    GameSkill* skill = new GameSkill(m_Owner);
    skill->InitBySkillID(skillID, notify);
    if (!skill->GetSkillData())
    {
        delete skill;
        return;
    }
    // Reached when the type is held under another ID, for example level 2 is known and the ID of
    // level 5 is asked for. The new skill is then dropped and the known one stays at its level.
    if (FindSkillBySkillTypeID(skill->GetSkillTypeID()))
    {
        GetLog()->Error("SkillManager::LVUPSkillByID duplicate skill typeid = %d", skill->GetSkillTypeID());
        delete skill;
        return;
    }
    Append(skill);
}

void SkillManager::Remove(GameSkill* skill, int32_t typeKey, bool notify)
{
    // Read now, because DeleteKey below destroys the skill, and the packet still needs its ID.
    const DWORD skillID = static_cast<DWORD>(skill->GetSkillID());
    // The borrowed pointer leaves m_Order before the owning list deletes the skill, so m_Order
    // never holds a dead one.
    for (int32_t i = 0; i < m_Order.GetCount(); ++i)
        if (m_Order.GetAt(i) == skill)
        {
            m_Order.Delete(i);
            break;
        }
    m_ByType.DeleteKey(static_cast<DWORD>(typeKey));
    if (!notify)
        return;
    // A pet's owner is told with the pet's own record.
    if (m_Owner && m_Owner->GetGameObjType() == gotNPC &&
        static_cast<GameNPC*>(m_Owner)->GetGameNPCObjType() == gnotPet)
        static_cast<RolePet*>(m_Owner)->Sync_DeleteSkill(static_cast<int>(skillID));
    else
        SkillPacket::SendToOwner(m_Owner, SkillPacket::Delete(skillID));
}

void SkillManager::DeleteSkillBySkillID(int32_t skillID, bool notify)
{
    GameSkill* skill = FindSkillBySkillID(skillID);
    if (skill)
        Remove(skill, skill->GetSkillTypeID(), notify);
}

void SkillManager::DeleteSkillBySkillTypeID(int32_t skillTypeID, bool notify)
{
    GameSkill* skill = FindSkillBySkillTypeID(skillTypeID);
    if (skill)
        Remove(skill, skillTypeID, notify);
}

void SkillManager::Clear()
{
    m_TrigBuffSkillTick = 0;
    // The borrowing list is emptied before the owning one deletes the skills.
    m_Order.Clear();
    m_ByType.Clear();
}

void SkillManager::ResetSkill()
{
    Clear();
    SkillPacket::SendToOwner(m_Owner, SkillPacket::Clear());
}

void SkillManager::LoadSaveData(const tagRoleSkill& record)
{
    const int32_t skillID = record.SkillID;
    if (FindSkillBySkillID(skillID))
        return;
    const IPY_ZorvSkill* data = curGameWorldManager()->GetGameDataPtr()->GetSkillTable()->Find(skillID);
    if (!data)
    {
        LogObjectError(0, m_Owner ? m_Owner->GetID() : 0, "SkillManager::TLoadData找不到技能id = : %d", skillID);
        return;
    }
    // The first record of a type wins; a later one with another level is dropped without a log
    // line.
    if (FindSkillBySkillTypeID(data->GetSkillTypeID()))
        return;
    GameSkill* skill = new GameSkill(m_Owner);
    // Init runs without notify, so loading sends no packets; the saved state is then set on the
    // bound skill.
    skill->Init(data, false);
    skill->SetRemainTime(static_cast<int32_t>(record.RemainTime));
    skill->SetProficiency(static_cast<int32_t>(record.Proficiency));
    Append(skill);
}

bool SkillManager::LoadSaveSection(const BYTE* data, int size, int& pos)
{
    SaveSectionReader reader(data, size, pos);
    std::vector<tagRoleSkill> records;
    if (!reader.ReadSection(records, "tagRoleSkill"))
        return false;
    // The records are all decoded by now, so pos moves only for a section that was read whole. A
    // record that LoadSaveData skips does not make the load fail.
    pos = reader.GetPos();
    for (tagRoleSkill& record : records)
    {
        record.PlayerID = m_Owner ? static_cast<DWORD>(m_Owner->GetID()) : 0;
        LoadSaveData(record);
    }
    return true;
}

std::string SkillManager::GetSaveData()
{
    if (!m_Owner)
    {
        GetLog()->Error("SkillManager::GetSaveData m_Owner == NULL");
        return std::string();
    }
    // AddUnsorted may have left the list out of order. Because the records are written by type, a
    // later load fills m_Order in that order too, not in the order of learning.
    m_ByType.Sort();
    std::string body;
    for (int32_t i = 0; i < m_ByType.GetCount(); ++i)
    {
        GameSkill* skill = m_ByType.GetAt(i);
        tagRoleSkill rec;
        rec.PlayerID = static_cast<DWORD>(m_Owner->GetID());
        rec.SkillID = static_cast<WORD>(skill->GetSkillID());
        rec.RemainTime = static_cast<DWORD>(skill->GetRemainTime());
        rec.Proficiency = static_cast<DWORD>(skill->GetProficiency());
        body += rec.GetBuffer();
    }
    // The count goes in front: three skills give 4 + 3 * 18 = 58 bytes, no skills give the 4 count
    // bytes alone. Without an owner the result is an empty text that lacks even the count.
    return PrependDWORD(body, static_cast<DWORD>(m_ByType.GetCount()));
}
