#include "SightList.h"

#include <algorithm>

namespace
{
inline size_t Slot(DWORD uniqueID, size_t mask)
{
    DWORD mix = uniqueID * 0x9E3779B1u;
    mix ^= mix >> 15;
    return size_t(mix) & mask;
}
} // namespace

int SightList::IndexOf(DWORD uniqueID) const
{
    if (m_Index.empty() || uniqueID == 0)
        return -1;
    const size_t mask = m_Index.size() - 1;
    for (size_t i = Slot(uniqueID, mask);; i = (i + 1) & mask)
    {
        const Bucket& b = m_Index[i];
        if (b.UniqueID == uniqueID)
            return b.Position;
        if (b.UniqueID == 0)
            return -1;
    }
}

void SightList::IndexInsert(DWORD uniqueID, int position)
{
    const size_t mask = m_Index.size() - 1;
    size_t i = Slot(uniqueID, mask);
    while (m_Index[i].UniqueID != 0)
        i = (i + 1) & mask;
    m_Index[i] = Bucket{uniqueID, position};
}

void SightList::Reindex()
{
    size_t size = std::max<size_t>(m_Index.size(), 16);
    while (size * 3 < m_Entries.size() * 4)
        size *= 2;
    m_Index.assign(size, Bucket{0, 0});
    for (size_t p = 0; p < m_Entries.size(); ++p)
        IndexInsert(m_Entries[p].GetUniqueID(), int(p));
}

tagInSightObj* SightList::Find(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    int pos = IndexOf(uniqueID);
    return pos < 0 ? nullptr : &m_Entries[size_t(pos)];
}

tagInSightObj& SightList::AddUnsorted(const tagInSightObj& entry)
{
    const DWORD uid = entry.GetUniqueID();
    if (!m_Entries.empty() && uid < m_Entries.back().GetUniqueID())
        m_Dirty = true;
    m_Entries.push_back(entry);
    if (m_Entries.size() * 4 > m_Index.size() * 3)
        Reindex();
    else
        IndexInsert(uid, int(m_Entries.size() - 1));
    return m_Entries.back();
}

bool SightList::DeleteKey(DWORD uniqueID)
{
    if (m_Dirty)
        Sort();
    int pos = IndexOf(uniqueID);
    if (pos < 0)
        return false;
    m_Entries.erase(m_Entries.begin() + pos);
    Reindex();
    return true;
}

void SightList::Clear()
{
    if (m_Entries.empty())
        return;
    m_Entries.clear();
    m_Dirty = false;
    std::fill(m_Index.begin(), m_Index.end(), Bucket{0, 0});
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
