/*
 * Compares CRC32 with known results and pins how it continues over split data and how it treats
 * null, empty and negative-length input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/Crc32.h"

TEST(Crc32, MatchesTheStandardCheckValues)
{
    struct Case
    {
        // Carries its own length, so the case of four zero bytes is summed whole instead of ending
        // at the first zero.
        std::string bytes;
        DWORD crc;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {"a", 0xE8B7BE43},
        {std::string(4, '\0'), 0x2144DF1C},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRC32(0, c.bytes.data(), static_cast<int>(c.bytes.size())), c.crc) << c.bytes;
}

TEST(Crc32, ContinuesOverConcatenatedBytes)
{
    const char text[] = "The quick brown fox jumps over the lazy dog";
    const int len = static_cast<int>(std::strlen(text));
    for (int cut : {0, 1, 9, len - 1, len})
    {
        // The first result is the start value for the rest. Cuts at 0 and len leave one part
        // empty, which must not change the sum.
        const DWORD first = CRC32(0, text, cut);
        EXPECT_EQ(CRC32(first, text + cut, len - cut), 0x414FA339u) << "cut at " << cut;
    }
}

TEST(Crc32, NullBufferAndZeroLength)
{
    const char bytes[] = "abc";
    // A null buffer gives 0 whatever the start value, while a length of zero or less hands the
    // start value back.
    EXPECT_EQ(CRC32(0, nullptr, 5), 0u);
    EXPECT_EQ(CRC32(0x12345678, nullptr, 5), 0u);
    EXPECT_EQ(CRC32(7, bytes, 0), 7u);
    EXPECT_EQ(CRC32(7, bytes, -3), 7u); // a negative length reads nothing
}

TEST(Crc32, OfTextStopsAtTheTerminatingZero)
{
    EXPECT_EQ(CRC32OfText("123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32OfText("123456789\0tail"), 0xCBF43926u);
    EXPECT_EQ(CRC32OfText(""), 0u);
    EXPECT_EQ(CRC32OfText(nullptr), 0u);
    // Keys are case-sensitive byte sums.
    EXPECT_NE(CRC32OfText("Map"), CRC32OfText("map"));
}
