#include "SightList.h"

#include <algorithm>

#include "UniqueIDOrder.h"
#include "foundation/PlayerDefine.h"

namespace
{
// The working room of the ordering, one for all lists of the thread: a list
// needs it only while it sorts, and a crowd has thousands of long lists.
thread_local std::vector<uint64_t> t_SortKeys;
thread_local std::vector<uint64_t> t_SortScratch;

// The hash indexes that no list of the thread fills at present, empty.
thread_local std::vector<std::unique_ptr<KeyIndex>> t_SpareIndexes;

// Room that a previous list gave up at the end of a refresh, for the next
// list of the thread that fills: in a crowd the lists of one refresh after
// the other pass the same room on, instead of every previous list keeping
// room for thousands of entries between its refreshes.
thread_local std::vector<tagInSightObj> t_SpareStore;
thread_local std::vector<uint32_t> t_SpareByID;

// Room of fewer entries than this is always kept.
constexpr size_t kKeptRoom = 64;

// Keeps the larger of two rooms for the thread; the other is freed.
template <class T>
void OfferRoom(std::vector<T>& room, std::vector<T>& spare)
{
    room.clear();
    if (room.capacity() > spare.capacity())
        spare.swap(room);
    std::vector<T>().swap(room);
}
} // namespace

int SightList::SearchCovered(DWORD uniqueID) const
{
    size_t n = m_Covered;
    if (n == 0)
        return -1;
    // The place of the last covered entry whose unique ID is not above the
    // one sought, found without a branch that the processor must guess.
    size_t first = 0;
    if (m_ByID.empty())
    {
        const tagInSightObj* store = m_Store.data();
        while (n > 1)
        {
            const size_t half = n / 2;
            first = store[first + half].GetUniqueID() <= uniqueID ? first + half : first;
            n -= half;
        }
        return store[first].GetUniqueID() == uniqueID ? int(first) : -1;
    }
    const tagInSightObj* store = m_Store.data();
    const uint32_t* byID = m_ByID.data();
    while (n > 1)
    {
        const size_t half = n / 2;
        first = store[byID[first + half]].GetUniqueID() <= uniqueID ? first + half : first;
        n -= half;
    }
    const uint32_t slot = byID[first];
    return store[slot].GetUniqueID() == uniqueID ? int(slot) : -1;
}

tagInSightObj* SightList::Find(DWORD uniqueID)
{
    if (!m_PositionsByID || m_Covered != m_Store.size())
        Sort();
    return Lookup(uniqueID);
}

bool SightList::DeleteKey(DWORD uniqueID)
{
    if (!m_PositionsByID || m_Covered != m_Store.size())
        Sort();
    if (!Contains(uniqueID))
        return false;
    // Rare (an object that leaves every sight at once): the other entries are
    // stored again in their present order, which is the unique-ID order.
    std::vector<tagInSightObj> kept;
    kept.reserve(m_Store.size() - 1);
    for (int i = 0; i < GetCount(); ++i)
        if (const tagInSightObj* entry = GetAt(i); entry->GetUniqueID() != uniqueID)
            kept.push_back(*entry);
    ReturnTail();
    m_Store.swap(kept);
    m_ByID.clear();
    m_Covered = m_Store.size();
    m_Ascending = true;
    return true;
}

void SightList::Clear()
{
    m_Recent = std::max(m_Store.size(), m_Recent - m_Recent / 32);
    ReturnTail();
    m_Store.clear();
    m_ByID.clear();
    m_Covered = 0;
    m_Ascending = true;
    m_PositionsByID = false;
    if (m_Store.capacity() < m_Recent && t_SpareStore.capacity() > m_Store.capacity())
        m_Store.swap(t_SpareStore);
    else if (m_Store.capacity() > kKeptRoom && m_Store.capacity() > 4 * m_Recent)
        TrimRoom();
}

void SightList::TrimRoom()
{
    const size_t keep = std::max(kKeptRoom, 2 * m_Recent);
    std::vector<tagInSightObj> store;
    store.reserve(keep);
    m_Store.swap(store);
    std::vector<uint32_t>().swap(m_ByID);
}

void SightList::Sort()
{
    if (m_Covered != m_Store.size())
        OrderAll();
    m_PositionsByID = true;
}

void SightList::Settle()
{
    // With positions in unique-ID order and entries added since, ordering
    // them would move those entries' positions before a lookup asks for it.
    if (m_Covered != m_Store.size() && !m_PositionsByID)
        OrderAll();
}

void SightList::Shed(bool keepNonPlayers)
{
    m_Recent = std::max(m_Recent, m_Store.size());
    size_t keep = 0;
    if (keepNonPlayers)
        for (const tagInSightObj& entry : m_Store)
            keep += entry.ObjType != gotPlayer;
    // Room worth giving up only: a list of a few dozen entries, or one most
    // of which stays, is left as it is.
    const size_t dropped = m_Store.size() - keep;
    if (dropped < kKeptRoom || dropped * 2 < m_Store.size())
        return;
    std::vector<tagInSightObj> kept;
    kept.reserve(keep);
    if (keep != 0)
        for (int i = 0; i < GetCount(); ++i)
            if (const tagInSightObj* entry = GetAt(i); entry->ObjType != gotPlayer)
                kept.push_back(*entry);
    ReturnTail();
    m_Store.swap(kept);
    OfferRoom(kept, t_SpareStore);
    OfferRoom(m_ByID, t_SpareByID);
    // The kept entries stand in their present order; they are few, and
    // ordered at once for the lookups of the next refresh.
    m_Covered = 0;
    m_PositionsByID = false;
    m_Ascending = std::is_sorted(m_Store.begin(), m_Store.end(), tagInSightObj_Less());
    OrderAll();
}

void SightList::IndexTail()
{
    if (!t_SpareIndexes.empty())
    {
        m_Tail = std::move(t_SpareIndexes.back());
        t_SpareIndexes.pop_back();
    }
    else
    {
        m_Tail = std::make_unique<KeyIndex>();
    }
    for (size_t slot = m_Covered; slot < m_Store.size(); ++slot)
        m_Tail->Insert(m_Store[slot].GetUniqueID(), int(slot));
}

void SightList::ReturnTail()
{
    if (!m_Tail)
        return;
    // A few keys in a large table are taken out one by one; else the table
    // is emptied whole.
    if (size_t(m_Tail->GetCount()) * 8 < m_Tail->GetRoom())
        for (size_t slot = m_Covered; slot < m_Store.size(); ++slot)
            m_Tail->Erase(m_Store[slot].GetUniqueID());
    // An entry whose unique ID was changed after it was indexed leaves its
    // old key behind.
    if (m_Tail->GetCount() != 0)
        m_Tail->Clear();
    t_SpareIndexes.push_back(std::move(m_Tail));
}

void SightList::OrderAll()
{
    ReturnTail();
    m_Covered = m_Store.size();
    if (m_Ascending)
    {
        m_ByID.clear();
        return;
    }
    // Unique ID above, place below: one sort of plain numbers.
    std::vector<uint64_t>& keys = t_SortKeys;
    keys.clear();
    for (size_t slot = 0; slot < m_Store.size(); ++slot)
        keys.push_back((uint64_t(m_Store[slot].GetUniqueID()) << 32) | slot);
    UniqueIDOrder::Sort(keys, t_SortScratch);
    if (m_ByID.capacity() < keys.size() && t_SpareByID.capacity() > m_ByID.capacity())
        m_ByID.swap(t_SpareByID);
    m_ByID.resize(keys.size());
    for (size_t p = 0; p < keys.size(); ++p)
        m_ByID[p] = uint32_t(keys[p]);
}
