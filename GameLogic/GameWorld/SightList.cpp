/*
 * Keeps sight entries in one sequence, with an index from unique ID to position. Adding out of
 * order only marks the list dirty; the next lookup or delete sorts it and rebuilds the index.
 */
#include "SightList.h"

#include <algorithm>

void SightList::Reindex()
{
    m_Index.Clear();
    for (size_t p = 0; p < m_Entries.size(); ++p)
        m_Index.Insert(m_Entries[p].GetUniqueID(), int(p));
}

tagInSightObj* SightList::Find(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    const int pos = m_Index.Find(uniqueID);
    return pos < 0 ? nullptr : &m_Entries[size_t(pos)];
}

tagInSightObj& SightList::AddUnsorted(const tagInSightObj& entry)
{
    const DWORD uid = entry.GetUniqueID();
    // Comparing with the last entry is enough: after 5 and 9 an added 7 sets the flag, and a
    // following 8 leaves it set.
    if (!m_Entries.empty() && uid < m_Entries.back().GetUniqueID())
        m_Dirty = true;
    m_Entries.push_back(entry);
    m_Index.Insert(uid, int(m_Entries.size() - 1));
    return m_Entries.back();
}

bool SightList::DeleteKey(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    const int pos = m_Index.Find(uniqueID);
    if (pos < 0)
        return false;
    m_Entries.erase(m_Entries.begin() + pos);
    // The entries behind the erased one moved down by one, so their indexed positions are stale.
    Reindex();
    return true;
}

void SightList::Clear()
{
    m_Entries.clear();
    m_Dirty = false;
    m_Index.Clear();
}

void SightList::Sort()
{
    if (m_Dirty)
    {
        std::sort(m_Entries.begin(), m_Entries.end(), tagInSightObj_Less());
        Reindex();
    }
    m_Dirty = false;
}
