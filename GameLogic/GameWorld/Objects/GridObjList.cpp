/*
 * Keeps entries sorted by unique ID through binary search and shifting, and renews the
 * first-object copy after each change.
 */
#include "GridObjList.h"

#include <algorithm>

int GridObjList::LowerBound(DWORD uniqueID) const
{
    const Entry* begin = m_Entries.get();
    const Entry* found = std::lower_bound(begin, begin + m_Count, uniqueID,
                                          [](const Entry& e, DWORD key) { return e.Key < key; });
    return int(found - begin);
}

bool GridObjList::Add(DWORD uniqueID, GameObj* obj)
{
    const int pos = LowerBound(uniqueID);
    if (pos < m_Count && m_Entries[size_t(pos)].Key == uniqueID)
        return false;
    if (m_Count == m_Capacity)
    {
        // Capacity runs 0, 4, 8, 16.
        const int capacity = std::max(4, m_Capacity * 2);
        auto grown = std::make_unique<Entry[]>(size_t(capacity));
        std::copy(m_Entries.get(), m_Entries.get() + m_Count, grown.get());
        m_Entries = std::move(grown);
        m_Capacity = capacity;
    }
    // Copies from the back because the ranges overlap: adding 30 to 10, 20, 40 gives position 2,
    // so 40 moves to index 3.
    std::copy_backward(m_Entries.get() + pos, m_Entries.get() + m_Count, m_Entries.get() + m_Count + 1);
    m_Entries[size_t(pos)] = Entry{uniqueID, obj};
    ++m_Count;
    m_First = m_Entries[0].Obj;
    return true;
}

bool GridObjList::Delete(DWORD uniqueID)
{
    const int pos = LowerBound(uniqueID);
    if (pos >= m_Count || m_Entries[size_t(pos)].Key != uniqueID)
        return false;
    std::copy(m_Entries.get() + pos + 1, m_Entries.get() + m_Count, m_Entries.get() + pos);
    --m_Count;
    // Deleting the front entry shifts another object there; without this, walks would still visit
    // the removed one.
    m_First = m_Count != 0 ? m_Entries[0].Obj : nullptr;
    return true;
}
