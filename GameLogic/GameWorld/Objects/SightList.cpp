#include "SightList.h"

#include <algorithm>

#include "UniqueIDOrder.h"

tagInSightObj* SightList::Find(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    const int slot = m_Index.Find(uniqueID);
    return slot < 0 ? nullptr : &m_Store[size_t(slot)];
}

bool SightList::DeleteKey(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    if (!Contains(uniqueID))
        return false;
    // Rare (an object that leaves every sight at once): the other entries are
    // stored again in their present order and indexed anew.
    std::vector<tagInSightObj> kept;
    kept.reserve(m_Store.size() - 1);
    for (int i = 0; i < GetCount(); ++i)
        if (const tagInSightObj* entry = GetAt(i); entry->GetUniqueID() != uniqueID)
            kept.push_back(*entry);
    m_Store.swap(kept);
    m_Order.clear();
    m_Index.Clear();
    for (size_t slot = 0; slot < m_Store.size(); ++slot)
        m_Index.Insert(m_Store[slot].GetUniqueID(), int(slot));
    return true;
}

void SightList::Clear()
{
    m_Store.clear();
    m_Order.clear();
    m_Dirty = false;
    m_Index.Clear();
}

void SightList::Sort()
{
    if (m_Dirty)
    {
        // Unique ID above, place below: one sort of plain numbers.
        m_SortKeys.clear();
        for (size_t slot = 0; slot < m_Store.size(); ++slot)
            m_SortKeys.push_back((uint64_t(m_Store[slot].GetUniqueID()) << 32) | slot);
        UniqueIDOrder::Sort(m_SortKeys, m_SortScratch);
        m_Order.resize(m_SortKeys.size());
        for (size_t p = 0; p < m_SortKeys.size(); ++p)
            m_Order[p] = uint32_t(m_SortKeys[p]);
    }
    m_Dirty = false;
}
