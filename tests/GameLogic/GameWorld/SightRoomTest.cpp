#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "GameLogic/GameWorld/Sight/SightList.h"
#include "GameLogic/GameWorld/Sight/SightRoom.h"

namespace
{
std::vector<size_t> FreeCounts(const SightRoom& room)
{
    std::vector<size_t> counts;
    for (int cls = 0; cls < SightRoom::kClasses; ++cls)
        counts.push_back(room.GetFreeCount(cls));
    return counts;
}
} // namespace

TEST(SightRoom, SizesGoToTheSmallestClassThatHoldsThem)
{
    struct Case
    {
        size_t Bytes;
        size_t ClassBytes;
    };
    const Case cases[] = {
        {0, 16},       {1, 16},       {16, 16},      {17, 32},      {48, 48},      {64, 64},
        {65, 80},      {80, 80},      {81, 96},      {112, 112},    {113, 128},    {128, 128},
        {129, 160},    {1152, 1280},  {1440, 1536},  {2304, 2560},  {4096, 4096},  {4097, 5120},
        {12288, 12288}, {12289, 14336}, {16384, 16384},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SightRoom::ClassBytes(SightRoom::ClassOf(c.Bytes)), c.ClassBytes) << c.Bytes << " bytes";
    // The classes grow by at most a quarter, each a whole number of
    // alignments, and each size names its own class.
    EXPECT_EQ(SightRoom::ClassBytes(SightRoom::kClasses - 1), SightRoom::kLargest);
    for (int cls = 0; cls < SightRoom::kClasses; ++cls)
    {
        const size_t bytes = SightRoom::ClassBytes(cls);
        EXPECT_EQ(bytes % SightRoom::kAlign, 0u) << cls;
        EXPECT_EQ(SightRoom::ClassOf(bytes), cls) << cls;
        if (cls + 1 < SightRoom::kClasses)
        {
            EXPECT_EQ(SightRoom::ClassOf(bytes + 1), cls + 1) << cls;
            EXPECT_LE(SightRoom::ClassBytes(cls + 1) - bytes, std::max<size_t>(16, bytes / 4)) << cls;
        }
    }
}

TEST(SightRoom, BlocksOfEveryClassAreAlignedAndApart)
{
    SightRoom room;
    std::vector<std::pair<char*, size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (int cls = 0; cls < SightRoom::kClasses; ++cls)
        {
            const size_t bytes = SightRoom::ClassBytes(cls) - (cls % 2 ? 8 : 0);
            char* block = static_cast<char*>(room.Take(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % SightRoom::kAlign, 0u) << cls;
            std::memset(block, cls, bytes);
            blocks.emplace_back(block, bytes);
        }
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const auto [block, bytes] = blocks[i];
        for (size_t at = 0; at < bytes; ++at)
            ASSERT_EQ(block[at], char(i % SightRoom::kClasses)) << "block " << i << " byte " << at;
    }
    for (const auto& [block, bytes] : blocks)
        room.Give(block, bytes);
}

TEST(SightRoom, AGivenBlockWaitsInItsClassForTheNextOfThatClass)
{
    SightRoom room;
    void* a = room.Take(1440);
    void* b = room.Take(1500);
    const int cls = SightRoom::ClassOf(1440);
    ASSERT_EQ(SightRoom::ClassOf(1500), cls);
    room.Give(a, 1440);
    room.Give(b, 1500);
    EXPECT_EQ(room.GetFreeCount(cls), 2u);
    // Another class does not take it; the same class takes the last given.
    void* other = room.Take(1000);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(room.Take(1536), b);
    EXPECT_EQ(room.Take(1300), a);
    EXPECT_EQ(room.GetFreeCount(cls), 0u);
    EXPECT_EQ(room.GetChunkCount(), 1u);
    room.Give(other, 1000);
    room.Give(a, 1300);
    room.Give(b, 1536);
}

TEST(SightRoom, BlocksBeyondTheLargestClassAreNotPooled)
{
    SightRoom room;
    void* big = room.Take(SightRoom::kLargest + 1);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, SightRoom::kLargest + 1);
    EXPECT_EQ(room.GetChunkCount(), 0u);
    room.Give(big, SightRoom::kLargest + 1);
    EXPECT_EQ(FreeCounts(room), std::vector<size_t>(SightRoom::kClasses, 0));
}

TEST(SightRoom, TheTailOfAFullChunkGoesToTheClassesItHolds)
{
    SightRoom room;
    const size_t size = 12288;
    const size_t fit = SightRoom::kChunkBytes / size; // 170, and 8 KiB over
    std::vector<char*> blocks;
    for (size_t i = 0; i < fit; ++i)
        blocks.push_back(static_cast<char*>(room.Take(size)));
    ASSERT_EQ(room.GetChunkCount(), 1u);
    const char* tail = blocks.front() + fit * size;
    blocks.push_back(static_cast<char*>(room.Take(size)));
    EXPECT_EQ(room.GetChunkCount(), 2u);
    EXPECT_EQ(room.GetFreeCount(SightRoom::ClassOf(8192)), 1u);
    EXPECT_EQ(room.Take(8192), tail);
    room.Give(const_cast<char*>(tail), 8192);
    for (char* block : blocks)
        room.Give(block, size);
}

// A list's store and index move up the classes as the list grows; the blocks
// they leave wait in the thread's pool, and the next list growing the same
// way takes exactly those: it leaves the pool as it found it, where blocks
// carved anew would have added one to each class.
TEST(SightRoom, AGrowingListLeavesTheBlocksTheNextListTakes)
{
    SightRoom& room = SightRoom::OfThisThread();
    auto fill = [](SightList& list, DWORD first) {
        for (DWORD uid = first; uid < first + 64; ++uid)
            list.Append(uid).ObjType = gotNPC;
    };
    // The classes a list of 64 passes through: its store's of 1 to 32
    // entries, its index's of 16 to 64 buckets.
    std::vector<int> passed;
    for (size_t entries = 1; entries < 64; entries *= 2)
        passed.push_back(SightRoom::ClassOf(entries * sizeof(tagInSightObj)));
    for (size_t buckets = 16; buckets < 128; buckets *= 2)
        passed.push_back(SightRoom::ClassOf(buckets * 8));
    auto countsOfPassed = [&] {
        std::vector<size_t> counts;
        for (int cls : passed)
            counts.push_back(room.GetFreeCount(cls));
        return counts;
    };
    SightList a;
    fill(a, 1000);
    const std::vector<size_t> afterFirst = countsOfPassed();
    for (size_t i = 0; i < passed.size(); ++i)
        EXPECT_GE(afterFirst[i], 1u) << "class " << passed[i];
    SightList b;
    fill(b, 5000);
    EXPECT_EQ(countsOfPassed(), afterFirst);
    EXPECT_NE(a.GetAt(0), b.GetAt(0));
    for (DWORD uid = 1000; uid < 1064; ++uid)
        ASSERT_NE(a.Find(uid), nullptr);
    for (DWORD uid = 5000; uid < 5064; ++uid)
        ASSERT_NE(b.Find(uid), nullptr);
}
