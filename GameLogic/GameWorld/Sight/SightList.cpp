#include "SightList.h"

#include <algorithm>

#include "UniqueIDOrder.h"

namespace
{
// The working room of Sort, one for all lists of the thread: a list needs it
// only while it sorts, and a crowd has thousands of long lists.
thread_local std::vector<uint64_t> t_SortKeys;
thread_local std::vector<uint64_t> t_SortScratch;

// Room of fewer entries than this is always kept.
constexpr size_t kKeptRoom = 64;
// The list of the refresh before gives its room back only beyond room for
// this many entries: the short lists of a sparse copy, thousands to a frame,
// cost more to give back and take again than they hold.
constexpr size_t kShedFrom = 16;
} // namespace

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
    SightRoomVector<tagInSightObj> kept;
    kept.reserve(m_Store.size() - 1);
    for (int i = 0; i < GetCount(); ++i)
        if (const tagInSightObj* entry = GetAt(i); entry->GetUniqueID() != uniqueID)
            kept.push_back(*entry);
    m_Store.swap(kept);
    ++m_Version;
    m_Order.clear();
    m_Index.Clear();
    for (size_t slot = 0; slot < m_Store.size(); ++slot)
        m_Index.Insert(m_Store[slot].GetUniqueID(), int(slot));
    RetakePlayers();
    return true;
}

void SightList::RetakePlayers()
{
    m_Players.clear();
    for (int i = 0; i < GetCount(); ++i)
        if (const tagInSightObj* entry = GetAt(i); entry->ObjType == gotPlayer)
            m_Players.push_back(entry->Obj);
    m_PlayersTaken = m_Store.size();
}

void SightList::Clear()
{
    m_Recent = std::max(m_Store.size(), m_Recent - m_Recent / 32);
    ++m_Version;
    m_Store.clear();
    m_Order.clear();
    m_Dirty = false;
    m_Index.Clear();
    m_Players.clear();
    m_PlayersTaken = 0;
    if (m_Store.capacity() > kKeptRoom && m_Store.capacity() > 4 * m_Recent)
        TrimRoom();
}

void SightList::Release()
{
    const uint32_t version = m_Version;
    *this = SightList();
    m_Version = version + 1;
}

void SightList::ShedAfterRefresh(bool keepNonPlayers)
{
    if (m_Store.capacity() <= kShedFrom)
        return;
    size_t nonPlayers = 0;
    if (keepNonPlayers)
        for (const tagInSightObj& entry : m_Store)
            nonPlayers += entry.ObjType != gotPlayer;
    if (nonPlayers == 0)
    {
        Release();
        return;
    }
    if (4 * nonPlayers > m_Store.size())
        return;
    SightList kept;
    kept.Reserve(nonPlayers);
    for (int i = 0; i < GetCount(); ++i)
        if (const tagInSightObj* entry = GetAt(i); entry->ObjType != gotPlayer)
            kept.AddUnsorted(*entry);
    kept.m_Version = m_Version + 1;
    *this = std::move(kept);
}

void SightList::ClearToFollow(SightList& previous)
{
    Clear();
    if (&previous == this)
        return;
    m_Players.swap(previous.m_Players);
    m_Players.clear();
    std::vector<GameObjRef>().swap(previous.m_Players);
    previous.m_PlayersTaken = kPlayersGiven;
    Reserve(previous.m_Store.size());
}

void SightList::Reserve(size_t count)
{
    // Room made for a count of entries is room for what the list holds
    // lately: emptied again before it fills, the list keeps it.
    m_Recent = std::max(m_Recent, count);
    m_Store.reserve(count);
    m_Index.Reserve(count);
}

void SightList::TrimRoom()
{
    const size_t keep = std::max(kKeptRoom, 2 * m_Recent);
    SightRoomVector<tagInSightObj> store;
    store.reserve(keep);
    m_Store.swap(store);
    SightRoomVector<uint32_t>().swap(m_Order);
    std::vector<GameObjRef>().swap(m_Players);
    m_Index.ReleaseRoom(keep);
}

void SightList::Sort()
{
    if (m_Dirty)
    {
        // Unique ID above, place below: one sort of plain numbers.
        std::vector<uint64_t>& keys = t_SortKeys;
        keys.clear();
        for (size_t slot = 0; slot < m_Store.size(); ++slot)
            keys.push_back((uint64_t(m_Store[slot].GetUniqueID()) << 32) | slot);
        UniqueIDOrder::Sort(keys, t_SortScratch);
        m_Order.resize(keys.size());
        for (size_t p = 0; p < keys.size(); ++p)
            m_Order[p] = uint32_t(keys[p]);
        if (m_PlayersTaken != kPlayersGiven)
            RetakePlayers();
    }
    m_Dirty = false;
}
