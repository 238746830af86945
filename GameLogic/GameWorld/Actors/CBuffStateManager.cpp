/*
 * Keeps an actor's buffs and effect entries in two owning lists and turns changes to the buffs
 * into records that Notify sends through the owner. AddBuff and AddBuffEx both build on NewBuff:
 * the first can show the buff at once, the second queues it in m_PendingSyncList until
 * Sync_AddBuffEx packs the queue into one record. The queue borrows its pointers from m_BuffList,
 * so a buff must leave the queue before it is freed. Loading goes around NewBuff and sends
 * nothing. Effect entries are independent of the buffs, except that Clear empties both lists.
 */
#include "CBuffStateManager.h"

#include "Actor.h"
#include "tagObjAddBuff.h"
#include "tagObjAddBuffPack.h"
#include "tagObjClearBuff.h"
#include "tagObjDelBuff.h"
#include "foundation/GameDataRecords.h"

CBuffStateManager::CBuffStateManager(Actor* owner, int kind)
    : m_Owner(owner), m_Kind(kind)
{
}

// The buffs go with their list; the waiting list only points into it.
CBuffStateManager::~CBuffStateManager() = default;

// ---------------------------------------------------------------------------
// Buffs

CBuff* CBuffStateManager::NewBuff(int skillID, DWORD calcStartTick, bool sync)
{
    auto* buff = new CBuff(m_Owner, m_Kind);
    buff->SetSkillID(skillID);
    // A buff of an unknown skill would have no duration to run and no ID to
    // show or save: it is not kept.
    if (!buff->GetSkill())
    {
        delete buff;
        return nullptr;
    }
    // The duration comes from the skill record, which is why this waits until the null test above
    // has passed.
    buff->SetRemainTime(buff->GetSkill()->GetLastTime());
    buff->SetCalcStartTick(calcStartTick);
    buff->SetIsSync(sync);
    m_BuffList.Add(buff);
    return buff;
}

CBuff* CBuffStateManager::AddBuff(int skillID, DWORD calcStartTick, bool sync, bool notify)
{
    CBuff* buff = NewBuff(skillID, calcStartTick, sync);
    if (!buff || !notify)
        return buff;
    tagObjAddBuff record;
    FillAddBuff(record, *buff);
    record.SkillID = static_cast<WORD>(skillID);
    std::string bytes;
    record.Write(bytes);
    Notify(bytes);
    return buff;
}

CBuff* CBuffStateManager::AddBuffEx(int skillID, DWORD calcStartTick, bool sync)
{
    CBuff* buff = NewBuff(skillID, calcStartTick, sync);
    // Only the pointer is queued; m_BuffList already owns the buff. A buff that is not to be
    // synced is stored all the same but stays out of the queue.
    if (buff && sync)
        m_PendingSyncList.Add(buff);
    return buff;
}

void CBuffStateManager::Sync_AddBuffEx()
{
    if (m_PendingSyncList.GetCount() == 0)
        return;
    tagObjAddBuffPack pack;
    pack.ObjType = static_cast<BYTE>(m_Owner->GetGameObjType());
    pack.ObjID = static_cast<DWORD>(m_Owner->GetID());
    for (int i = 0; i < m_PendingSyncList.GetCount(); ++i)
    {
        // Values are read now and not when the buff was queued, so a layer or value set between
        // AddBuffEx and this call is what the clients receive.
        const CBuff* buff = m_PendingSyncList.GetAt(i);
        tagObjAddBuffPackItem item;
        item.BuffType = static_cast<BYTE>(m_Kind);
        item.SkillID = static_cast<WORD>(buff->GetShownSkillID());
        item.RemainTime = static_cast<DWORD>(buff->GetRemainTime());
        item.Value = static_cast<DWORD>(buff->GetValue());
        item.Value1 = static_cast<DWORD>(buff->GetValue1());
        item.Value2 = static_cast<DWORD>(buff->GetValue2());
        item.OwnerID = static_cast<DWORD>(buff->GetOwnerID());
        item.OwnerType = static_cast<BYTE>(buff->GetOwnerType());
        item.Layer = static_cast<BYTE>(buff->GetLayer());
        pack.Items.push_back(item);
    }
    // The pack holds copies of the values by now, so the queue can be emptied before sending.
    // Without this the next call would show the same buffs again.
    m_PendingSyncList.Clear();
    std::string bytes;
    pack.Write(bytes);
    Notify(bytes);
}

void CBuffStateManager::Sync_RefreshBuff(int index, int remainTime)
{
    const CBuff* buff = GetBuff(index);
    if (!buff || !buff->GetIsSync())
        return;
    tagObjAddBuff record;
    FillAddBuff(record, *buff);
    // Must follow FillAddBuff, which puts the stored time into the record. Only the outgoing
    // record changes, since the buff itself is const here.
    record.RemainTime = static_cast<DWORD>(remainTime);
    std::string bytes;
    record.Write(bytes);
    Notify(bytes);
}

void CBuffStateManager::DeleteBuffByIndex(int index)
{
    const CBuff* buff = GetBuff(index);
    if (!buff)
        return;
    // The ID and the sync flag are copied out because Delete frees the buff, and both are still
    // needed afterwards for the notice.
    const int skillID = buff->GetShownSkillID();
    const bool sync = buff->GetIsSync();
    // Has to come before the delete, or the queue would keep a pointer to a freed buff and
    // Sync_AddBuffEx would read it.
    ForgetPending(buff);
    m_BuffList.Delete(index);
    if (!sync)
        return;
    tagObjDelBuff record;
    record.ObjType = static_cast<BYTE>(m_Owner->GetGameObjType());
    record.ObjID = static_cast<DWORD>(m_Owner->GetID());
    record.BuffType = static_cast<BYTE>(m_Kind);
    record.SkillID = static_cast<WORD>(skillID);
    std::string bytes;
    record.Write(bytes);
    Notify(bytes);
}

void CBuffStateManager::DeleteBuffByTypeID(int skillTypeID)
{
    // Walks backwards so that a removal shifts only entries already visited. With four buffs,
    // deleting index 2 moves the old index 3 down to 2, and the walk goes on at 1.
    for (int i = m_BuffList.GetCount() - 1; i >= 0; --i)
    {
        const CBuff* buff = m_BuffList.GetAt(i);
        if (!buff->GetSkill() || buff->GetSkill()->GetSkillTypeID() != skillTypeID)
            continue;
        // Read before the call below, which frees the buff.
        const bool sync = buff->GetIsSync();
        DeleteBuffByIndex(i);
        if (!sync)
            return;
    }
}

void CBuffStateManager::Clear()
{
    // One record covers the whole kind, so it is sent for any buff in the list, whether or not
    // that buff was synced.
    if (m_BuffList.GetCount() != 0)
    {
        tagObjClearBuff record;
        record.ObjType = static_cast<BYTE>(m_Owner->GetGameObjType());
        record.ObjID = static_cast<DWORD>(m_Owner->GetID());
        record.BuffType = static_cast<BYTE>(m_Kind);
        std::string bytes;
        record.Write(bytes);
        Notify(bytes);
    }
    // The queue goes first because its pointers refer to buffs that the next line frees.
    m_PendingSyncList.Clear();
    m_BuffList.Clear();
    ClearEffects();
}

CBuff* CBuffStateManager::FindBuff(int skillTypeID) const
{
    for (int i = 0; i < m_BuffList.GetCount(); ++i)
    {
        CBuff* buff = m_BuffList.GetAt(i);
        if (buff->GetSkill() && buff->GetSkill()->GetSkillTypeID() == skillTypeID)
            return buff;
    }
    return nullptr;
}

CBuff* CBuffStateManager::FindBuffEx(int buffID) const
{
    // Compares the saved BuffID, so it also finds a loaded buff whose skill is no longer in the
    // table, which FindBuff passes over.
    for (int i = 0; i < m_BuffList.GetCount(); ++i)
    {
        CBuff* buff = m_BuffList.GetAt(i);
        if (buff->GetBuffID() == buffID)
            return buff;
    }
    return nullptr;
}

void CBuffStateManager::Sync_Buff()
{
    if (m_BuffList.GetCount() == 0)
        return;
    // Built from the whole list without touching the queue: a buff still waiting there goes on
    // waiting for Sync_AddBuffEx.
    tagObjAddBuffPack pack;
    pack.ObjType = static_cast<BYTE>(m_Owner->GetGameObjType());
    pack.ObjID = static_cast<DWORD>(m_Owner->GetID());
    for (int i = 0; i < m_BuffList.GetCount(); ++i)
    {
        const CBuff* buff = m_BuffList.GetAt(i);
        if (!buff->GetSkill())
            return;
        if (!buff->GetIsSync())
            continue;
        tagObjAddBuffPackItem item;
        item.BuffType = static_cast<BYTE>(m_Kind);
        item.SkillID = static_cast<WORD>(buff->GetSkill()->GetSkillID());
        item.RemainTime = static_cast<DWORD>(buff->GetRemainTime());
        item.Value = static_cast<DWORD>(buff->GetValue());
        item.Value1 = static_cast<DWORD>(buff->GetValue1());
        item.Value2 = static_cast<DWORD>(buff->GetValue2());
        item.Layer = static_cast<BYTE>(buff->GetLayer());
        pack.Items.push_back(item);
    }
    std::string bytes;
    pack.Write(bytes);
    Notify(bytes);
}

// ---------------------------------------------------------------------------
// Effect entries

int CBuffStateManager::AddEffect(const IPY_ZorvEffect* effect, int plusValue, int fromSkillID, int ownerID,
                                 int ownerType)
{
    // Refusing null here is what lets FindEffect and DeleteEffectByEffectID use Effect without
    // testing it.
    if (!effect)
        return 0;
    m_EffectList.Add(new CBuffEff{effect, plusValue, fromSkillID, ownerID, ownerType});
    return 1;
}

const IPY_ZorvEffect* CBuffStateManager::GetEffect(int index) const
{
    const CBuffEff* entry = m_EffectList.GetAt(index);
    return entry ? entry->Effect : nullptr;
}

int CBuffStateManager::GetEffectPlusValue(int index) const
{
    const CBuffEff* entry = m_EffectList.GetAt(index);
    return entry ? entry->PlusValue : 0;
}

int CBuffStateManager::GetEffectFromSkillID(int index) const
{
    const CBuffEff* entry = m_EffectList.GetAt(index);
    return entry ? entry->FromSkillID : 0;
}

int CBuffStateManager::GetEffectOwnerID(int index) const
{
    const CBuffEff* entry = m_EffectList.GetAt(index);
    return entry ? entry->OwnerID : 0;
}

int CBuffStateManager::GetEffectOwnerType(int index) const
{
    const CBuffEff* entry = m_EffectList.GetAt(index);
    return entry ? entry->OwnerType : 0;
}

const IPY_ZorvEffect* CBuffStateManager::FindEffect(int effectID) const
{
    for (int i = 0; i < m_EffectList.GetCount(); ++i)
    {
        const IPY_ZorvEffect* effect = m_EffectList.GetAt(i)->Effect;
        if (effect->GetEffectID() == effectID)
            return effect;
    }
    return nullptr;
}

void CBuffStateManager::DeleteEffectByEffectID(int effectID)
{
    // Searches from the end, while FindEffect searches from the start. With effect IDs 7, 9, 7
    // FindEffect answers entry 0 and this removes entry 2.
    for (int i = m_EffectList.GetCount() - 1; i >= 0; --i)
    {
        if (m_EffectList.GetAt(i)->Effect->GetEffectID() != effectID)
            continue;
        m_EffectList.Delete(i);
        return;
    }
}

void CBuffStateManager::DeleteEffectByIndex(int index)
{
    m_EffectList.Delete(index);
}

void CBuffStateManager::ClearEffects()
{
    m_EffectList.Clear();
}

// ---------------------------------------------------------------------------
// Save and load

std::string CBuffStateManager::GetBuffSaveData() const
{
    std::string out;
    // Reserves the final size at once: three buffs of 36 bytes take 108. No count is written in
    // front, so the reader must learn the number of records elsewhere.
    out.reserve(static_cast<size_t>(tagRoleBuff::Length * m_BuffList.GetCount()));
    for (int i = 0; i < m_BuffList.GetCount(); ++i)
        out += m_BuffList.GetAt(i)->GetBuffer();
    return out;
}

CBuff* CBuffStateManager::LoadBuffData(const tagRoleBuff& record)
{
    auto* buff = new CBuff(m_Owner, m_Kind);
    // Unlike NewBuff, this keeps a buff whose skill is not found, and the remaining time is the
    // saved one, not the skill's full duration.
    buff->LoadData(record);
    m_BuffList.Add(buff);
    return buff;
}

// ---------------------------------------------------------------------------

void CBuffStateManager::FillAddBuff(tagObjAddBuff& record, const CBuff& buff) const
{
    // Shared by AddBuff and Sync_RefreshBuff, which each overwrite one field afterwards. The owner
    // type is cut to its low byte here, though the buff stores 32 bits.
    record.ObjType = static_cast<BYTE>(m_Owner->GetGameObjType());
    record.ObjID = static_cast<DWORD>(m_Owner->GetID());
    record.BuffType = static_cast<BYTE>(m_Kind);
    record.SkillID = static_cast<WORD>(buff.GetShownSkillID());
    record.RemainTime = static_cast<DWORD>(buff.GetRemainTime());
    record.Value = static_cast<DWORD>(buff.GetValue());
    record.Value1 = static_cast<DWORD>(buff.GetValue1());
    record.Value2 = static_cast<DWORD>(buff.GetValue2());
    record.Layer = static_cast<BYTE>(buff.GetLayer());
    record.OwnerID = static_cast<DWORD>(buff.GetOwnerID());
    record.OwnerType = static_cast<BYTE>(buff.GetOwnerType());
}

void CBuffStateManager::Notify(const std::string& bytes)
{
    // Sending relies on a non-null m_Owner, as does filling the records before it.
    m_Owner->NotifyAll(bytes.data(), static_cast<int>(bytes.size()), true, 0);
}

void CBuffStateManager::ForgetPending(const CBuff* buff)
{
    // Goes backwards so that deleting an entry does not make the walk skip its neighbour.
    for (int i = m_PendingSyncList.GetCount() - 1; i >= 0; --i)
        if (m_PendingSyncList.GetAt(i) == buff)
            m_PendingSyncList.Delete(i);
}
