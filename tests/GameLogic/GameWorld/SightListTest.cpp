#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "GameLogic/GameWorld/Sight/SightList.h"
#include "GameLogic/GameWorld/Sight/UniqueIDOrder.h"

namespace
{
tagInSightObj Entry(DWORD uid, int id = 0)
{
    tagInSightObj e;
    e.UniqueID = uid;
    e.ID = id;
    return e;
}

std::vector<DWORD> Order(SightList& list)
{
    std::vector<DWORD> uids;
    for (int i = 0; i < list.GetCount(); ++i)
        uids.push_back(list.GetAt(i)->GetUniqueID());
    return uids;
}
} // namespace

TEST(SightList, PositionsFollowAddingUntilAKeyLookupSorts)
{
    SightList list;
    list.AddUnsorted(Entry(9, 90));
    list.AddUnsorted(Entry(3, 30));
    list.AddUnsorted(Entry(5, 50));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{9, 3, 5}));
    // Membership does not reorder.
    EXPECT_TRUE(list.Contains(3));
    EXPECT_FALSE(list.Contains(4));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{9, 3, 5}));
    // A key lookup sorts first, as the program's index lists do.
    ASSERT_NE(list.Find(5), nullptr);
    EXPECT_EQ(list.Find(5)->ID, 50);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{3, 5, 9}));
    EXPECT_EQ(list.Find(4), nullptr);
}

TEST(SightList, UniqueIDsOrderUnsigned)
{
    SightList list;
    list.AddUnsorted(Entry(0x80000000u));
    list.AddUnsorted(Entry(1));
    list.Sort();
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 0x80000000u}));
}

TEST(SightList, DeleteAndClearKeepTheIndexTrue)
{
    SightList list;
    for (DWORD uid : {4u, 8u, 2u, 6u})
        list.AddUnsorted(Entry(uid, int(uid) * 10));
    EXPECT_TRUE(list.DeleteKey(8));
    EXPECT_FALSE(list.DeleteKey(8));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{2, 4, 6}));
    EXPECT_EQ(list.Find(6)->ID, 60);
    EXPECT_FALSE(list.Contains(8));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Contains(2));
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.AddUnsorted(Entry(2, 7));
    EXPECT_EQ(list.Find(2)->ID, 7);
}

TEST(SightList, ManyEntriesStayFindableThroughGrowthAndRebuilds)
{
    std::vector<DWORD> uids(3000);
    for (size_t i = 0; i < uids.size(); ++i)
        uids[i] = DWORD(i * 7919 % 100003 + 1);
    std::shuffle(uids.begin(), uids.end(), std::mt19937(12345));
    SightList list;
    for (int round = 0; round < 3; ++round)
    {
        list.Clear();
        for (DWORD uid : uids)
        {
            ASSERT_FALSE(list.Contains(uid));
            list.AddUnsorted(Entry(uid, int(uid)));
        }
        EXPECT_EQ(list.GetCount(), int(uids.size()));
        for (DWORD uid : uids)
            ASSERT_TRUE(list.Contains(uid)) << uid;
        EXPECT_FALSE(list.Contains(100005));
        for (DWORD uid : uids)
            ASSERT_EQ(list.Find(uid)->ID, int(uid));
        std::vector<DWORD> order = Order(list);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
}

TEST(SightList, AppendsAfterASortJoinTheOrderAtTheNextLookup)
{
    SightList list;
    for (DWORD uid : {5u, 1u, 3u})
        list.AddUnsorted(Entry(uid, int(uid) * 10));
    tagInSightObj* three = list.Find(3);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 3, 5}));
    list.Append(2).ID = 20;
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 3, 5, 2}));
    ASSERT_NE(list.Find(2), nullptr);
    EXPECT_EQ(list.Find(2)->ID, 20);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 3, 5}));
    // A sort moves no entry.
    EXPECT_EQ(list.Lookup(3), three);
    list.AddUnsorted(Entry(9, 90)); // in order: nothing to sort
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 3, 5, 9}));
    EXPECT_TRUE(list.DeleteKey(3));
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 5, 9}));
    for (DWORD uid : {1u, 2u, 5u, 9u})
        EXPECT_EQ(list.Find(uid)->ID, int(uid) * 10);
    EXPECT_FALSE(list.Contains(3));
    list.Append(4);
    EXPECT_EQ(Order(list), (std::vector<DWORD>{1, 2, 5, 9, 4}));
    EXPECT_EQ(list.GetAt(4)->PlaceX, tagInSightObj::NoPlace);
}

// A crowd that comes and goes: the list that held thousands holds a few for
// a long while (and gives back its room), then thousands again; every
// refresh finds, orders and says the same as a list that never shrank.
TEST(SightList, ACrowdThatComesAndGoesLeavesTheListTrue)
{
    SightList list;
    std::mt19937 random(36);
    auto refresh = [&](int count) {
        list.Clear();
        std::map<DWORD, int> expected;
        while (int(expected.size()) < count)
        {
            const DWORD uid = DWORD(random() % 100000) + 1;
            if (expected.count(uid))
                continue;
            expected[uid] = int(uid % 977);
            list.AddUnsorted(Entry(uid, expected[uid]));
        }
        ASSERT_EQ(list.GetCount(), count);
        std::vector<DWORD> uids;
        for (const auto& [uid, id] : expected)
        {
            const tagInSightObj* found = list.Find(uid);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ID, id);
            uids.push_back(uid);
        }
        EXPECT_EQ(Order(list), uids);
        EXPECT_FALSE(list.Contains(100001));
    };
    refresh(3000);
    for (int i = 0; i < 200; ++i)
        refresh(i % 5);
    refresh(2500);
    refresh(40);
}

TEST(UniqueIDOrder, OrdersByTheHighHalfShortAndLongAlike)
{
    std::mt19937 random(3);
    for (size_t n : {0u, 1u, 7u, 255u, 256u, 3000u})
        for (DWORD spread : {0x3FFFu, 0xFFFFFFFFu})
        {
            std::vector<uint64_t> keys;
            std::vector<DWORD> uids;
            while (uids.size() < n)
            {
                const DWORD uid = DWORD(random()) & spread;
                if (std::find(uids.begin(), uids.end(), uid) == uids.end())
                    uids.push_back(uid);
            }
            std::map<DWORD, uint64_t> lowOf;
            for (size_t i = 0; i < n; ++i)
            {
                keys.push_back((uint64_t(uids[i]) << 32) | (i * 7));
                lowOf[uids[i]] = i * 7;
            }
            std::vector<uint64_t> scratch;
            UniqueIDOrder::Sort(keys, scratch);
            std::sort(uids.begin(), uids.end());
            ASSERT_EQ(keys.size(), n);
            for (size_t i = 0; i < n; ++i)
            {
                ASSERT_EQ(DWORD(keys[i] >> 32), uids[i]) << n << " keys, at " << i;
                // The low half travels with its unique ID.
                ASSERT_EQ(keys[i] & 0xFFFFFFFFu, lowOf[uids[i]]);
            }
        }
}
