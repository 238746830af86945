#pragma once
// The players that see a non-player object, keyed by the player's ID (its
// attention list). NotifyAll of an NPC or a map item reaches these players.
//
// Every refresh of every player registers the player again with every object
// it sees, so a registration that is already there must cost one look at one
// cache line: the list is an open-addressing hash table of (player ID,
// player reference) pairs. A broadcast walks the table in its own order;
// positions in ID order are worked out when they are asked for.
//
// A viewer is held by reference, not by pointer: a player that logs out is
// cleared and its object reused for another login, and a registration left
// behind by it must neither reach the new tenant nor block the player of the
// same ID from registering again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GameObjRef.h"

class Player;

class ViewerList
{
public:
    // Adds the player under its ID; a live registration of that ID is kept as
    // it is, a stale one (its player gone or reused) is replaced.
    void Add(DWORD playerID, const GameObjRef& player);
    // Removes the registration of that ID; false when there is none.
    bool Delete(DWORD playerID);
    // Forgets every registration; the room stays.
    void Clear();

    int GetCount() const { return m_Count; }

    // Changes whenever registrations may have gone other than by the players'
    // own release: when the list is emptied, and on Invalidate. A player that
    // registered under the present epoch is registered still.
    DWORD GetEpoch() const { return m_Epoch; }
    void Invalidate()
    {
        if (++m_Epoch == 0)
            m_Epoch = 1;
    }
    // The player of the registration at a position in ID order, or null when
    // the position is outside the list or the registered player is gone.
    Player* GetAt(int index);
    // The player registered under an ID, or null.
    Player* Find(DWORD playerID) const;

    // Calls visit(player object) for every registration whose player is still
    // there, in the table's own order. visit must not change this list.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const Bucket& b : m_Buckets)
            if (b.Ref.GetSlot() != GameObjRef::NoSlot)
                if (GameObj* obj = b.Ref.Get())
                    visit(obj);
    }

private:
    // A free bucket holds a reference without a slot.
    struct Bucket
    {
        DWORD PlayerID;
        GameObjRef Ref;
    };

    // Multiplicative hashing, as the sight lists' index does.
    size_t Home(DWORD playerID) const
    {
        return size_t((uint64_t(playerID) * 0x9E3779B97F4A7C15u) >> m_Shift);
    }
    // The bucket of the ID, or the free bucket where it would go.
    size_t Probe(DWORD playerID) const;
    void Grow();

    // Starts at 1: a sight entry without a registration records 0. First:
    // the sight refresh reads it for every candidate, beside the owner's
    // other fields that it reads.
    DWORD m_Epoch = 1;
    int m_Count = 0;
    size_t m_Mask = 0;
    // 64 minus the bits of a position in the table.
    int m_Shift = 64;
    std::vector<Bucket> m_Buckets;
    // Bucket positions in ID order; rebuilt when asked for after a change.
    std::vector<int> m_Order;
    bool m_OrderValid = true;
};
