#pragma once
// Puts sight keys into unique-ID order: 64-bit numbers that carry a unique ID
// in their high half and anything else (a position) in their low half. The
// unique IDs of one list differ from each other, so the order is the one of
// the high halves alone.
//
// Lists are ordered at every refresh, thousands a frame, so all but the
// shortest are sorted by their digits rather than by comparisons: only over
// the bits in which the keys' unique IDs differ, with digits as wide as the
// list is long (a digit's count table costs as much as a list of that many
// keys). By comparisons a list of 40 keys, as a player on a large map holds,
// costs about three times as much, one of 100 four times: the comparisons'
// branches go either way at random.
#include <algorithm>
#include <bit>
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
        const uint32_t differing = uint32_t((all ^ any) >> 32);
        if (differing == 0)
            return;
        const int bits = keys.size() < 128 ? 6 : keys.size() < 512 ? 8 : kMostDigitBits;
        const size_t buckets = size_t(1) << bits;
        const uint32_t mask = uint32_t(buckets - 1);
        const int top = std::bit_width(differing);
        scratch.resize(keys.size());
        size_t counts[size_t(1) << kMostDigitBits];
        for (int shift = std::countr_zero(differing); shift < top; shift += bits)
        {
            std::fill(counts, counts + buckets, size_t(0));
            for (uint64_t key : keys)
                ++counts[Digit(key, shift, mask)];
            size_t start = 0;
            for (size_t b = 0; b < buckets; ++b)
            {
                const size_t n = counts[b];
                counts[b] = start;
                start += n;
            }
            for (uint64_t key : keys)
                scratch[counts[Digit(key, shift, mask)]++] = key;
            keys.swap(scratch);
        }
    }

private:
    static constexpr size_t kRadixFrom = 24;
    static constexpr int kMostDigitBits = 11;

    static size_t Digit(uint64_t key, int shift, uint32_t mask) { return size_t(uint32_t(key >> (32 + shift)) & mask); }
};
