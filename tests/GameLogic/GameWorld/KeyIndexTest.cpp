#include <gtest/gtest.h>

#include <map>
#include <random>

#include "GameLogic/GameWorld/Sight/KeyIndex.h"

TEST(KeyIndex, FindsWhatItHoldsAndNothingElse)
{
    KeyIndex index;
    EXPECT_EQ(index.Find(0), -1);
    index.Insert(0, 3); // 0 is a key like any other
    index.Insert(0xFFFFFFFFu, 4);
    index.Insert(17, 5);
    EXPECT_EQ(index.Find(0), 3);
    EXPECT_EQ(index.Find(0xFFFFFFFFu), 4);
    EXPECT_EQ(index.Find(17), 5);
    EXPECT_EQ(index.Find(18), -1);
    index.SetPosition(17, 9);
    EXPECT_EQ(index.Find(17), 9);
    index.Erase(18);
    EXPECT_EQ(index.GetCount(), 3);
    index.Erase(0);
    EXPECT_EQ(index.Find(0), -1);
    EXPECT_EQ(index.GetCount(), 2);
    index.Clear();
    EXPECT_EQ(index.Find(17), -1);
    EXPECT_EQ(index.GetCount(), 0);
}

// Inserts and erases at random against a reference map, with keys chosen to
// collide (multiples of a power of two), so that erasing in the middle of
// long probe runs is exercised.
TEST(KeyIndex, AgreesWithAMapThroughInsertsAndErases)
{
    std::mt19937 random(7);
    for (DWORD stride : {1u, 64u, 4096u, 0x10000u})
    {
        SCOPED_TRACE(stride);
        KeyIndex index;
        std::map<DWORD, int> reference;
        for (int step = 0; step < 20000; ++step)
        {
            const DWORD key = DWORD(random() % 3000) * stride;
            const bool present = reference.count(key) != 0;
            if (random() % 3 == 0 && present)
            {
                index.Erase(key);
                reference.erase(key);
            }
            else if (!present)
            {
                index.Insert(key, step);
                reference[key] = step;
            }
            if (step % 997 == 0)
                for (DWORD probe = 0; probe < 3000; ++probe)
                {
                    auto it = reference.find(probe * stride);
                    ASSERT_EQ(index.Find(probe * stride), it == reference.end() ? -1 : it->second);
                }
        }
        EXPECT_EQ(index.GetCount(), int(reference.size()));
    }
}

// Room is given back only by an empty index, and what is stored afterwards is
// found as before, through growth again.
TEST(KeyIndex, GivesBackRoomOnlyWhenEmpty)
{
    KeyIndex index;
    for (DWORD key = 1; key <= 2000; ++key)
        index.Insert(key, int(key));
    index.ReleaseRoom(4);
    EXPECT_EQ(index.GetCount(), 2000);
    EXPECT_EQ(index.Find(1999), 1999);
    index.Clear();
    index.ReleaseRoom(4);
    EXPECT_EQ(index.Find(1999), -1);
    for (DWORD key = 5000; key < 5300; ++key)
        index.Insert(key, int(key - 5000));
    EXPECT_EQ(index.GetCount(), 300);
    for (DWORD key = 5000; key < 5300; ++key)
        EXPECT_EQ(index.Find(key), int(key - 5000));
    EXPECT_EQ(index.Find(4999), -1);
    EXPECT_EQ(index.Find(1), -1);
}

// Room made ahead keeps what the index holds, and the keys it was made for go
// in without the table growing again.
TEST(KeyIndex, RoomMadeAheadTakesTheKeysWithoutGrowing)
{
    KeyIndex index;
    for (DWORD key = 1; key <= 40; ++key)
        index.Insert(key * 7, int(key));
    index.Reserve(5000);
    const size_t room = index.GetRoom();
    EXPECT_GE(room, 10000u);
    for (DWORD key = 1; key <= 40; ++key)
        ASSERT_EQ(index.Find(key * 7), int(key));
    for (DWORD key = 41; key <= 5000; ++key)
        index.Insert(key * 7, int(key));
    EXPECT_EQ(index.GetRoom(), room);
    EXPECT_EQ(index.GetCount(), 5000);
    for (DWORD key = 1; key <= 5000; ++key)
        ASSERT_EQ(index.Find(key * 7), int(key));
    // Less than it has changes nothing.
    index.Reserve(10);
    EXPECT_EQ(index.GetRoom(), room);
}
