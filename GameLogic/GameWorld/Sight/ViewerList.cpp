/*
 * Keeps player registrations in an open-addressing hash table with linear probing, whose size is a
 * power of two. Adding, deleting and finding all go through the same probe, which ends only at a
 * matching ID or a free bucket, so the table must have room and stay at most half full. Changes to
 * which bucket holds which ID mark the ID order stale, and the next read by position sorts it
 * again.
 */
#include "ViewerList.h"

#include <algorithm>
#include <bit>

#include "Player.h"

size_t ViewerList::Probe(DWORD playerID) const
{
    size_t i = Home(playerID);
    while (m_Buckets[i].Ref.GetSlot() != GameObjRef::NoSlot && m_Buckets[i].PlayerID != playerID)
        i = (i + 1) & m_Mask;
    return i;
}

void ViewerList::Add(DWORD playerID, const GameObjRef& player)
{
    // At most half full.
    if (size_t(m_Count + 1) * 2 > m_Buckets.size())
        Grow();
    Bucket& b = m_Buckets[Probe(playerID)];
    if (b.Ref.GetSlot() != GameObjRef::NoSlot)
    {
        // Registered already: the same player, or one that is gone.
        if (!(b.Ref == player) && !b.Ref.Get())
            b.Ref = player;
        // The ID keeps its bucket here, so the count and the ID order still hold.
        return;
    }
    b = Bucket{playerID, player};
    ++m_Count;
    m_OrderValid = false;
}

bool ViewerList::Delete(DWORD playerID)
{
    // An empty list may have no buckets at all, and probing would then index past the end.
    if (m_Count == 0)
        return false;
    size_t hole = Probe(playerID);
    if (m_Buckets[hole].Ref.GetSlot() == GameObjRef::NoSlot)
        return false;
    // Shift back every following bucket whose home does not lie between the
    // hole and itself, so that every probe run stays unbroken.
    for (size_t next = (hole + 1) & m_Mask; m_Buckets[next].Ref.GetSlot() != GameObjRef::NoSlot;
         next = (next + 1) & m_Mask)
    {
        const size_t home = Home(m_Buckets[next].PlayerID);
        // The second form covers a run that wraps round the end. With 8 buckets, hole 6 and next
        // 1, home 7 stays, while home 5 moves into the hole.
        const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!between)
        {
            m_Buckets[hole] = m_Buckets[next];
            hole = next;
        }
    }
    m_Buckets[hole] = Bucket{0, GameObjRef()};
    --m_Count;
    m_OrderValid = false;
    return true;
}

void ViewerList::Clear()
{
    // Done before the early return, so the epoch advances even when the list is empty.
    Invalidate();
    if (m_Count == 0)
        return;
    std::fill(m_Buckets.begin(), m_Buckets.end(), Bucket{0, GameObjRef()});
    m_Count = 0;
    m_OrderValid = false;
}

void ViewerList::Grow()
{
    std::vector<Bucket> old;
    old.swap(m_Buckets);
    const size_t size = std::max<size_t>(8, old.size() * 2);
    m_Buckets.assign(size, Bucket{0, GameObjRef()});
    m_Mask = size - 1;
    // Home keeps the top bits of the product: 8 buckets give a shift of 61, so positions 0 to 7.
    // Mask and shift must be set before the old entries are probed into place.
    m_Shift = 64 - std::countr_zero(size);
    for (const Bucket& b : old)
        if (b.Ref.GetSlot() != GameObjRef::NoSlot)
            m_Buckets[Probe(b.PlayerID)] = b;
    m_OrderValid = false;
}

Player* ViewerList::GetAt(int index)
{
    if (index < 0 || index >= m_Count)
        return nullptr;
    if (!m_OrderValid)
    {
        m_Order.clear();
        for (size_t i = 0; i < m_Buckets.size(); ++i)
            if (m_Buckets[i].Ref.GetSlot() != GameObjRef::NoSlot)
                m_Order.push_back(int(i));
        std::sort(m_Order.begin(), m_Order.end(),
                  [this](int a, int b) { return m_Buckets[size_t(a)].PlayerID < m_Buckets[size_t(b)].PlayerID; });
        m_OrderValid = true;
    }
    return static_cast<Player*>(m_Buckets[size_t(m_Order[size_t(index)])].Ref.Get());
}

Player* ViewerList::Find(DWORD playerID) const
{
    if (m_Count == 0)
        return nullptr;
    const Bucket& b = m_Buckets[Probe(playerID)];
    return b.Ref.GetSlot() == GameObjRef::NoSlot ? nullptr : static_cast<Player*>(b.Ref.Get());
}
