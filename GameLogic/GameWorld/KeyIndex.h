#pragma once
// A hash index from 32-bit keys to positions in a list kept beside it: the
// membership test of the lists that the sight refresh fills and empties for
// every object many times a second (sight lists keyed by unique ID, viewer
// lists keyed by player ID). One probe is usually one cache line, where a
// sorted search over a large list touches a dozen.
//
// Open addressing with linear probing; deletion shifts the following entries
// back, so no tombstones pile up. Its room is kept when it is emptied.
#include <cstddef>
#include <vector>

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
    void Insert(DWORD key, int position);
    // Changes the position stored for a key that is in the index.
    void SetPosition(DWORD key, int position);
    // Removes a key; nothing when it is absent.
    void Erase(DWORD key);
    // Forgets every key; the room stays.
    void Clear();
    int GetCount() const { return m_Count; }

private:
    struct Bucket
    {
        DWORD Key;
        // -1: the bucket is free.
        int Position;
    };

    size_t Home(DWORD key) const
    {
        DWORD mix = key * 0x9E3779B1u;
        mix ^= mix >> 15;
        return size_t(mix) & m_Mask;
    }
    void Grow();

    std::vector<Bucket> m_Buckets;
    size_t m_Mask = 0;
    int m_Count = 0;
};
