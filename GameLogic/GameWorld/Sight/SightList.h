#pragma once
// A sight list: the entries of the objects one world object sees, keyed by the
// seen object's unique ID.
//
// A refresh rebuilds the list from scratch every time, for every object, many
// times a second, and in a crowd every player holds thousands of entries, so
// the list is made for both speed and room:
// - entries are stored by value in one contiguous array, in the order they
//   were added; appending never sorts;
// - while a list is being filled, whether a unique ID is already listed is
//   answered by a hash index over the entries added since the list was last
//   ordered. That index is borrowed from the thread for as long as it is
//   needed: only the lists being filled at one moment hold one, not every
//   list of a crowd;
// - once ordered (Settle at the end of a refresh, or a key lookup), a list is
//   searched by binary search over its entries in unique-ID order, kept as a
//   permutation of four bytes an entry, and no permutation at all when the
//   entries were stored in that order.
//
// Positions follow the order of adding until the next key lookup (Find,
// DeleteKey), which first sorts the positions by unique ID, as the sorted
// index lists of the program do; entries added afterwards follow in the order
// of adding until the lookup after. Sorting orders the positions, not the
// entries: an entry stays where it was stored, so a sort moves no entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "KeyIndex.h"
#include "tagInSightObj.h"

class SightList
{
public:
    SightList() = default;
    SightList(const SightList&) = delete;
    SightList& operator=(const SightList&) = delete;

    int GetCount() const { return int(m_Store.size()); }

    // The entry at a position in the present order; null outside the list.
    tagInSightObj* GetAt(int index)
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        if (m_PositionsByID && !m_ByID.empty() && size_t(index) < m_Covered)
            return &m_Store[m_ByID[size_t(index)]];
        return &m_Store[size_t(index)];
    }

    // Whether the unique ID is listed. Never sorts.
    bool Contains(DWORD uniqueID) const { return Place(uniqueID) >= 0; }

    // The entry of a unique ID, or null; sorts first when entries were added
    // since the positions were last sorted.
    tagInSightObj* Find(DWORD uniqueID);
    // The same without sorting: positions stay as they are.
    const tagInSightObj* Lookup(DWORD uniqueID) const
    {
        const int slot = Place(uniqueID);
        return slot < 0 ? nullptr : &m_Store[size_t(slot)];
    }
    tagInSightObj* Lookup(DWORD uniqueID)
    {
        return const_cast<tagInSightObj*>(static_cast<const SightList&>(*this).Lookup(uniqueID));
    }

    // Appends an entry whose unique ID the caller knows is not listed yet
    // (Contains is false). Pointers to entries stay valid until the next
    // append, delete, clear or Shed.
    tagInSightObj& AddUnsorted(const tagInSightObj& entry)
    {
        m_Store.push_back(entry);
        NoteAppended(entry.GetUniqueID());
        return m_Store.back();
    }
    // The same for an entry made in place: every field but the unique ID
    // starts as a new entry's, for the caller to fill.
    tagInSightObj& Append(DWORD uniqueID)
    {
        tagInSightObj& entry = m_Store.emplace_back();
        entry.UniqueID = uniqueID;
        NoteAppended(uniqueID);
        return entry;
    }

    // Removes the entry of a unique ID; false when it is not listed.
    bool DeleteKey(DWORD uniqueID);

    // Empties the list. Its room is kept for what the list held lately: room
    // that stays far beyond that (a crowd that has gone) is given back.
    void Clear();

    // Orders the positions by unique ID.
    void Sort();

    // Makes the whole list searchable by unique ID without changing its
    // positions, and gives the borrowed hash index back: for a list that is
    // complete (the current list at the end of a refresh).
    void Settle();

    // For the previous list at the end of a refresh: until the next refresh
    // empties it, it is read for nothing but the viewer-list registrations
    // its entries stand for. Keeps the entries of non-player objects when
    // keepNonPlayers (a player's list: it registered with them), in their
    // present order, and no other; the room beyond them goes to the thread,
    // for the next list that fills.
    void Shed(bool keepNonPlayers);

    // Asks the processor to fetch the first entries ahead of a refresh that
    // reads them: a frame refreshes thousands of objects, and an object's
    // lists have left the caches since its last refresh.
    void Prefetch() const
    {
        const char* p = reinterpret_cast<const char*>(m_Store.data());
        const size_t bytes = std::min<size_t>(m_Store.size() * sizeof(tagInSightObj), 512);
        for (size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(p + at);
    }

private:
    // Tails up to this long are searched by a scan; longer ones by an index.
    static constexpr size_t kScanTail = 16;

    // The place in m_Store of a unique ID, or -1.
    int Place(DWORD uniqueID) const
    {
        const int covered = SearchCovered(uniqueID);
        if (covered >= 0 || m_Covered == m_Store.size())
            return covered;
        if (m_Tail)
            return m_Tail->Find(uniqueID);
        for (size_t slot = m_Covered; slot < m_Store.size(); ++slot)
            if (m_Store[slot].GetUniqueID() == uniqueID)
                return int(slot);
        return -1;
    }
    int SearchCovered(DWORD uniqueID) const;

    void NoteAppended(DWORD uniqueID)
    {
        const size_t slot = m_Store.size() - 1;
        if (m_Ascending && slot > 0 && uniqueID < m_Store[slot - 1].GetUniqueID())
            m_Ascending = false;
        if (m_Tail)
            m_Tail->Insert(uniqueID, int(slot));
        else if (slot - m_Covered >= kScanTail)
            IndexTail();
    }
    // Borrows an index from the thread and puts the tail into it.
    void IndexTail();
    // Gives the index back, emptied.
    void ReturnTail();
    // Orders the whole store by unique ID into m_ByID; m_Covered := all.
    void OrderAll();
    // Gives back room beyond what the list held lately.
    void TrimRoom();

    // The entries in the order they were stored.
    std::vector<tagInSightObj> m_Store;
    // The first m_Covered entries of m_Store in unique-ID order, as places in
    // m_Store; empty when those entries are stored in that order.
    std::vector<uint32_t> m_ByID;
    size_t m_Covered = 0;
    // Whether m_Store itself is in unique-ID order.
    bool m_Ascending = true;
    // The present positions: m_ByID over the covered entries, then the rest
    // as stored; else all as stored.
    bool m_PositionsByID = false;
    // Unique ID -> place in m_Store, for the entries beyond m_Covered, once
    // there are more than kScanTail of them; borrowed from the thread.
    std::unique_ptr<KeyIndex> m_Tail;
    // What the list held lately: the most of the refreshes before, fading
    // by a 32nd at each clearing.
    size_t m_Recent = 0;
};
