#pragma once
// Puts sight keys into unique-ID order: 64-bit numbers that carry a unique ID
// in their high half and anything else (a position) in their low half. The
// unique IDs of one list differ from each other, so the order is the one of
// the high halves alone.
//
// A player's sight list in a crowd holds thousands of entries and is ordered
// at every refresh, so long lists are sorted by their digits (three passes of
// 11 bits at most, and none over a digit that all keys share) rather than by
// comparisons; short ones by comparisons.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class UniqueIDOrder
{
public:
    // Sorts keys by their high halves; scratch is working room, kept by the
    // caller between sorts.
    static void Sort(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch)
    {
        if (keys.size() < kRadixFrom)
        {
            std::sort(keys.begin(), keys.end());
            return;
        }
        uint64_t all = ~uint64_t(0);
        uint64_t any = 0;
        for (uint64_t key : keys)
        {
            all &= key;
            any |= key;
        }
        const uint64_t differing = (all ^ any) >> 32;
        scratch.resize(keys.size());
        size_t counts[kBuckets];
        for (int shift = 0; shift < 32; shift += kDigitBits)
        {
            if (((differing >> shift) & kDigitMask) == 0)
                continue;
            std::fill(counts, counts + kBuckets, size_t(0));
            for (uint64_t key : keys)
                ++counts[Digit(key, shift)];
            size_t start = 0;
            for (size_t& count : counts)
            {
                const size_t n = count;
                count = start;
                start += n;
            }
            for (uint64_t key : keys)
                scratch[counts[Digit(key, shift)]++] = key;
            keys.swap(scratch);
        }
    }

private:
    static constexpr size_t kRadixFrom = 256;
    static constexpr int kDigitBits = 11;
    static constexpr size_t kBuckets = size_t(1) << kDigitBits;
    static constexpr uint64_t kDigitMask = kBuckets - 1;

    static size_t Digit(uint64_t key, int shift) { return size_t((key >> (32 + shift)) & kDigitMask); }
};
