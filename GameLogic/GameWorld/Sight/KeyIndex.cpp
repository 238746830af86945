/*
 * Updates, removes and re-places the entries of the probe table. A search walks from a key's home
 * to the first free bucket, so it ends because Insert keeps half the buckets free, and it finds a
 * key only while no free bucket lies in between. A change of size must set mask and shift along
 * with the buckets.
 */
#include "KeyIndex.h"

#include <algorithm>
#include <bit>

void KeyIndex::SetPosition(DWORD key, int position)
{
    if (m_Buckets.empty())
        return;
    for (size_t i = Home(key); m_Buckets[i].Position >= 0; i = (i + 1) & m_Mask)
        if (m_Buckets[i].Key == key)
        {
            m_Buckets[i].Position = position;
            return;
        }
}

void KeyIndex::Erase(DWORD key)
{
    if (m_Buckets.empty())
        return;
    size_t hole = Home(key);
    while (m_Buckets[hole].Position >= 0 && m_Buckets[hole].Key != key)
        hole = (hole + 1) & m_Mask;
    if (m_Buckets[hole].Position < 0)
        return;
    // Shift back every following entry whose home does not lie between the
    // hole and itself, so that every probe run stays unbroken.
    for (size_t next = (hole + 1) & m_Mask; m_Buckets[next].Position >= 0; next = (next + 1) & m_Mask)
    {
        const size_t home = Home(m_Buckets[next].Key);
        // Positions wrap, hence two cases. With 16 buckets, hole 14 and next 1, an entry with home
        // 15 stays, while one with home 13 moves to 14.
        const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!between)
        {
            m_Buckets[hole] = m_Buckets[next];
            hole = next;
        }
    }
    m_Buckets[hole].Position = -1;
    --m_Count;
}

void KeyIndex::Clear()
{
    if (m_Count == 0)
        return;
    std::fill(m_Buckets.begin(), m_Buckets.end(), Bucket{0, -1});
    m_Count = 0;
}

size_t KeyIndex::RoomFor(size_t keys)
{
    size_t size = 16;
    // 8 keys get 16 buckets, 9 get 32.
    while (size < keys * 2)
        size *= 2;
    return size;
}

void KeyIndex::ReleaseRoom(size_t keys)
{
    if (m_Count != 0)
        return;
    const size_t size = RoomFor(keys);
    if (size >= m_Buckets.size())
        return;
    SightRoomVector<Bucket>(size, Bucket{0, -1}).swap(m_Buckets);
    m_Mask = size - 1;
    // 32 buckets give a shift of 59, which leaves the top 5 bits as a position from 0 to 31.
    m_Shift = 64 - std::countr_zero(size);
}

void KeyIndex::Reserve(size_t keys)
{
    const size_t size = RoomFor(keys);
    if (size > m_Buckets.size())
        Rehash(size);
}

void KeyIndex::Grow()
{
    Rehash(std::max<size_t>(16, m_Buckets.size() * 2));
}

void KeyIndex::Rehash(size_t size)
{
    SightRoomVector<Bucket> old;
    old.swap(m_Buckets);
    m_Buckets.assign(size, Bucket{0, -1});
    m_Mask = size - 1;
    m_Shift = 64 - std::countr_zero(size);
    // Insert counts the entries again; since Reserve and Grow only enlarge the table, it never
    // grows during this loop.
    m_Count = 0;
    for (const Bucket& b : old)
        if (b.Position >= 0)
            Insert(b.Key, b.Position);
}
