#pragma once
// A sight list: the entries of the objects one world object sees, keyed by the
// seen object's unique ID.
//
// A refresh rebuilds the list from scratch every time, for every object, many
// times a second, so the list is made for that: entries are stored by value in
// one contiguous array whose room is kept across refreshes (a rebuild allocates
// nothing once the list has reached its usual size), appending never sorts,
// and whether a unique ID is already listed is answered by a small hash index
// instead of a sorted search, so a rebuild of n entries costs O(n), not one
// sort per candidate.
//
// Positions follow the order of adding until the next key lookup (Find,
// DeleteKey), which first sorts the entries by unique ID, as the sorted index
// lists of the program do. Sorting orders the positions, not the entries: an
// entry stays where it was stored, so a sort moves no entry and leaves the
// index as it is.
//
// Beside the entries the list keeps the references of the players it holds,
// in the present order, 8 bytes each: a broadcast to the players in sight
// walks those alone instead of every 36-byte entry. An entry's object and
// type are taken as they stand when the next entry is added (the caller of
// Append has filled the one before by then, and it is still in the caches),
// or when the players are next asked for; they are written once, when the
// entry is made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KeyIndex.h"
#include "SightRoom.h"
#include "foundation/PlayerDefine.h"
#include "tagInSightObj.h"

class SightList
{
public:
    int GetCount() const { return int(m_Store.size()); }

    // The entry at a position in the present order; null outside the list.
    tagInSightObj* GetAt(int index)
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return &m_Store[m_Order.empty() ? size_t(index) : size_t(m_Order[size_t(index)])];
    }

    // Whether the unique ID is listed. Never sorts.
    bool Contains(DWORD uniqueID) const { return m_Index.Find(uniqueID) >= 0; }

    // The entry of a unique ID, or null; sorts first when entries were added
    // out of order.
    tagInSightObj* Find(DWORD uniqueID);
    // The same without sorting: positions stay as they are.
    const tagInSightObj* Lookup(DWORD uniqueID) const
    {
        const int slot = m_Index.Find(uniqueID);
        return slot < 0 ? nullptr : &m_Store[size_t(slot)];
    }
    tagInSightObj* Lookup(DWORD uniqueID)
    {
        return const_cast<tagInSightObj*>(static_cast<const SightList&>(*this).Lookup(uniqueID));
    }

    // Appends an entry whose unique ID the caller knows is not listed yet
    // (Contains is false). Pointers to entries stay valid until the next
    // append, delete or clear.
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
    // Empties the list for a rebuild that follows `previous`, the list just
    // built: a rebuild mostly finds what the one before found, so room for as
    // many entries is made at once, in one step instead of growing by
    // doublings and rehashings in the middle of the rebuild. The players'
    // references of `previous` move here: only the list being built and then
    // shown is broadcast to, and `previous` takes its players anew should it
    // be asked for them.
    void ClearToFollow(SightList& previous);
    // What a viewer's list of the refresh before keeps once the refresh has
    // ended. It is read again only for a player viewer's registrations with
    // non-player objects (released by the next refresh, or when the viewer
    // is reset), so a long list gives the rest of its room back at once: a
    // crowd holds one long list's room a viewer between refreshes instead of
    // two, and the next viewer's rebuild takes room that is still in the
    // caches. `keepNonPlayers`: the list is a player's, and keeps the entries
    // of non-player objects in their present order; where they are most of
    // the list it stays whole, for copying them would cost more than the room
    // it gives back. A short list (room for 16 entries or fewer) keeps its
    // room and entries: giving it back to take it again at the next refresh
    // would cost more than it holds.
    void ShedAfterRefresh(bool keepNonPlayers);
    // Empties the list and gives back all its room.
    void Release();
    // Makes room for `count` entries in all, in the store and the index.
    void Reserve(size_t count);
    // The entries the list has room for without growing; its index likewise.
    size_t GetRoom() const { return m_Store.capacity(); }
    size_t GetIndexRoom() const { return m_Index.GetRoom(); }

    // Orders the entries by unique ID.
    void Sort();
    // Whether the positions are in unique-ID order: no entry was added out
    // of it since the list was last ordered or emptied.
    bool IsInOrder() const { return !m_Dirty; }

    // Changes whenever an entry is added or removed or the list is emptied
    // or given up: what a refresh found may be trusted while it stands.
    uint32_t GetVersion() const { return m_Version; }

    // The references of the players listed (entries of type gotPlayer), in
    // the present order.
    const std::vector<GameObjRef>& GetPlayerRefs()
    {
        if (m_PlayersTaken == kPlayersGiven)
            RetakePlayers();
        TakePlayers(m_Store.size());
        return m_Players;
    }

    // Asks the processor to fetch the index and the first entries ahead of a
    // refresh that reads them: a frame refreshes thousands of objects, and an
    // object's lists have left the caches since its last refresh.
    void Prefetch() const
    {
        m_Index.Prefetch();
        const char* p = reinterpret_cast<const char*>(m_Store.data());
        const size_t bytes = std::min<size_t>(m_Store.size() * sizeof(tagInSightObj), 512);
        for (size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(p + at);
    }

    // The same for where a lookup of the unique ID starts.
    void PrefetchKey(DWORD uniqueID) const { m_Index.PrefetchKey(uniqueID); }

private:
    void NoteAppended(DWORD uniqueID)
    {
        ++m_Version;
        const size_t slot = m_Store.size() - 1;
        TakePlayers(slot);
        if (slot > 0 && !m_Dirty)
        {
            const size_t last = m_Order.empty() ? slot - 1 : size_t(m_Order.back());
            if (uniqueID < m_Store[last].GetUniqueID())
                m_Dirty = true;
        }
        if (!m_Order.empty())
            m_Order.push_back(uint32_t(slot));
        m_Index.Insert(uniqueID, int(slot));
    }

    // Adds the players among the entries stored up to `end` that are not
    // taken yet. Entries added since the last sort sit in their positions'
    // order, so they are taken in it.
    void TakePlayers(size_t end)
    {
        for (; m_PlayersTaken < end; ++m_PlayersTaken)
            if (const tagInSightObj& entry = m_Store[m_PlayersTaken]; entry.ObjType == gotPlayer)
                m_Players.push_back(entry.Obj);
    }
    // Takes the players of every entry anew, in the present order.
    void RetakePlayers();

    // The entries in the order they were stored. The store and the order
    // take their room from the thread's sight room: a crowd's lists grow and
    // give room back by the thousand in one refresh.
    SightRoomVector<tagInSightObj> m_Store;
    // Position -> place in m_Store; empty while the two orders are one.
    SightRoomVector<uint32_t> m_Order;
    bool m_Dirty = false;
    // Gives back room beyond what the list held lately.
    void TrimRoom();

    // The players' references in the present order, of the entries stored
    // before m_PlayersTaken.
    std::vector<GameObjRef> m_Players;
    size_t m_PlayersTaken = 0;
    // m_PlayersTaken of a list whose references went to the list that
    // followed it: none are kept, and none are taken until asked for.
    static constexpr size_t kPlayersGiven = SIZE_MAX;

    // Unique ID -> place in m_Store.
    KeyIndex m_Index;
    // What the list held lately: the most of the refreshes before, fading
    // by a 32nd at each clearing.
    size_t m_Recent = 0;
    uint32_t m_Version = 0;
};
