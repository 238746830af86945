/*
 * Adds up hurt per pair of value ID and type in an owning list, and keeps the latest single amount
 * apart in m_LastTimeHurtValue. Ranking, in GetMaxHurtValue and Sort, looks at GetHurtValue alone
 * and leaves the Ex word out.
 */
#include "PlayerHurtList.h"

#include "HPWord.h"

PlayerHurtList::PlayerHurtList() : m_HurtList(true, 10) {}

PlayerHurtList::~PlayerHurtList() = default;

void PlayerHurtList::AddHurtValue(DWORD valueID, int valueType, int32_t hurt, int32_t hurtEx)
{
    // Cut to a byte before the lookup so that search and stored entry use the same type: 257
    // becomes 1 in both.
    const int type = static_cast<BYTE>(valueType);
    PlayerHurtValue* entry = FindHurtValue(valueID, type);
    if (!entry)
    {
        entry = new PlayerHurtValue;
        entry->SetValueID(valueID);
        entry->SetValueType(type);
        m_HurtList.Add(entry);
    }
    m_LastTimeHurtValue.SetValueID(valueID);
    m_LastTimeHurtValue.SetValueType(type);
    m_LastTimeHurtValue.SetHurtValue(hurt, hurtEx);
    entry->SetHurtValue(AddHPWord(entry->GetHurtValue(), hurt), AddHPWord(entry->GetHurtValueEx(), hurtEx));
}

PlayerHurtValue* PlayerHurtList::FindHurtValue(DWORD valueID, int valueType)
{
    for (int i = 0; i < m_HurtList.GetCount(); ++i)
    {
        PlayerHurtValue* entry = m_HurtList.GetAt(i);
        if (entry->GetValueID() == valueID && entry->GetValueType() == valueType)
            return entry;
    }
    return nullptr;
}

PlayerHurtValue* PlayerHurtList::GetMaxHurtValue()
{
    PlayerHurtValue* best = nullptr;
    int32_t bestValue = 0;
    for (int i = 0; i < m_HurtList.GetCount(); ++i)
    {
        PlayerHurtValue* entry = m_HurtList.GetAt(i);
        // Starting from 0, a strict comparison leaves out totals of 0 or below, so the answer can
        // be null for a filled list. On a tie the earlier entry wins.
        if (entry->GetHurtValue() > bestValue)
        {
            best = entry;
            bestValue = entry->GetHurtValue();
        }
    }
    return best;
}

void PlayerHurtList::Sort()
{
    m_HurtList.Sort([](const PlayerHurtValue* a, const PlayerHurtValue* b) {
        // A negative answer puts a first, which gives descending order.
        if (a->GetHurtValue() > b->GetHurtValue())
            return -1;
        if (a->GetHurtValue() < b->GetHurtValue())
            return 1;
        return 0;
    });
}

void PlayerHurtList::Clear()
{
    m_LastTimeHurtValue.Clear();
    m_HurtList.Clear();
}
