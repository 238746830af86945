#pragma once
// A hash index from 32-bit keys to positions in a list kept beside it: the
// membership test of the lists that the sight refresh fills and empties for
// every object many times a second (sight lists keyed by unique ID, viewer
// lists keyed by player ID). One probe is usually one cache line, where a
// sorted search over a large list touches a dozen.
//
// Open addressing with linear probing, at most half full, so that a probe
// for an absent key (the usual question) ends after a bucket or two; deletion
// shifts the following entries back, so no tombstones pile up. Its room is
// kept when it is emptied.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SightRoom.h"
#include "foundation/BaseType.h"

class KeyIndex
{
public:
    // The position stored for the key, or -1.
    int Find(DWORD key) const
    {
        if (m_Buckets.empty())
            return -1;
        for (size_t i = Home(key);; i = (i + 1) & m_Mask)
        {
            const Bucket& b = m_Buckets[i];
            if (b.Position < 0)
                return -1;
            if (b.Key == key)
                return b.Position;
        }
    }

    // Stores a key that is not in the index yet.
    void Insert(DWORD key, int position)
    {
        // At most half full.
        if (size_t(m_Count + 1) * 2 > m_Buckets.size())
            Grow();
        size_t i = Home(key);
        while (m_Buckets[i].Position >= 0)
            i = (i + 1) & m_Mask;
        m_Buckets[i] = Bucket{key, position};
        ++m_Count;
    }
    // Changes the position stored for a key that is in the index.
    void SetPosition(DWORD key, int position);
    // Removes a key; nothing when it is absent.
    void Erase(DWORD key);
    // Forgets every key; the room stays.
    void Clear();
    // An empty index gives back its room beyond what `keys` keys need.
    void ReleaseRoom(size_t keys);
    // Makes room for `keys` keys in all, rehashing at most once.
    void Reserve(size_t keys);
    // The buckets of the table.
    size_t GetRoom() const { return m_Buckets.size(); }
    // Asks the processor to fetch the table (up to its first lines) ahead of
    // a rebuild that probes it.
    void Prefetch() const
    {
        const char* p = reinterpret_cast<const char*>(m_Buckets.data());
        const size_t bytes = std::min<size_t>(m_Buckets.size() * sizeof(Bucket), kPrefetchBytes);
        for (size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(p + at);
    }
    // Asks the processor to fetch the bucket where a key's probe starts,
    // ahead of a run of lookups that would otherwise wait for each in turn.
    void PrefetchKey(DWORD key) const
    {
        if (!m_Buckets.empty())
            __builtin_prefetch(&m_Buckets[Home(key)]);
    }
    int GetCount() const { return m_Count; }

private:
    static constexpr size_t kPrefetchBytes = 1024;
    struct Bucket
    {
        DWORD Key;
        // -1: the bucket is free.
        int Position;
    };

    // Multiplicative hashing: the top bits of the key times 2^64 / phi, which
    // spread keys that lie close together (unique IDs are handed out in
    // order) evenly over the table.
    size_t Home(DWORD key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15u) >> m_Shift); }
    void Grow();
    // Rebuilds the table with `size` buckets, a power of two.
    void Rehash(size_t size);
    // The buckets that hold `keys` keys at most half full.
    static size_t RoomFor(size_t keys);

    // From the thread's sight room, as the lists' own room.
    SightRoomVector<Bucket> m_Buckets;
    size_t m_Mask = 0;
    // 64 minus the bits of a position in the table.
    int m_Shift = 64;
    int m_Count = 0;
};
