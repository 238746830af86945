/*
 * Checks a list that maps keys of a chosen type to element pointers, with text, integers and a
 * small record as keys. Add refuses a key that is present, AddUnsorted appends without ordering,
 * and a lookup sorts what was appended. Whether the list owns its elements decides who must delete
 * a refused value, and the DeathLog shows which deletions took place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tracked.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"

namespace
{
template <class K>
std::vector<int> Values(const AIndexListPro<K, Tracked>& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i)->Value);
    return out;
}

// A key record with its own order, as the map-wide tables use.
struct DropKey
{
    int MapID;
    int ItemID;
    // Compares the map first and the item only within the same map, so {1, 9} comes before {2, 1}.
    bool operator<(const DropKey& o) const { return MapID != o.MapID ? MapID < o.MapID : ItemID < o.ItemID; }
    bool operator==(const DropKey& o) const { return MapID == o.MapID && ItemID == o.ItemID; }
};
} // namespace

TEST(AIndexListPro, OwningListDeletesTheRefusedValue)
{
    DeathLog log;
    AIndexListPro<std::string, Tracked> list(true);
    Tracked* first = new Tracked(1, &log);
    EXPECT_TRUE(list.Add("x", first));
    EXPECT_FALSE(list.Add("x", new Tracked(2, &log)));
    // An owning list takes charge of the pointer even when it refuses it, so the caller must not
    // use or delete it after a failed Add.
    EXPECT_EQ(log.Of(2), 1);
    EXPECT_EQ(list.Find("x"), first);
    EXPECT_EQ(list.GetCount(), 1);

    // The value that is already listed under the key is not deleted under the list.
    EXPECT_FALSE(list.Add("x", first));
    EXPECT_EQ(log.Of(1), 0);
    EXPECT_EQ(list.Find("x")->Value, 1);
}

TEST(AIndexListPro, NonOwningListLeavesTheRefusedValueToTheCaller)
{
    DeathLog log;
    // These live on the stack, so a list that deleted them on refusal or on Clear would corrupt
    // memory.
    Tracked a(1, &log), b(2, &log);
    AIndexListPro<int, Tracked> list(false);
    EXPECT_TRUE(list.Add(7, &a));
    EXPECT_FALSE(list.Add(7, &b));
    EXPECT_EQ(list.Find(7), &a);
    list.Clear();
    EXPECT_EQ(log.Total(), 0);
}

TEST(AIndexListPro, TextKeysOrderByUnsignedBytesAndKeepCase)
{
    DeathLog log;
    AIndexListPro<std::string, Tracked> list(true);
    // "\xC4\xE3" is a GBK text: its bytes lie above every ASCII letter.
    const std::vector<std::string> keys = {"abc", "Abc", "ab", "B", "a", "\xC4\xE3", "ab "};
    int v = 0;
    // Each value is the position of its key in the array above, so the expected order can be read
    // back as indexes: 1 is "Abc", 3 is "B".
    for (const std::string& k : keys)
        EXPECT_TRUE(list.Add(k, new Tracked(v++, &log))) << k;
    // Abc, B, a, ab, "ab ", abc, GBK
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4, 2, 6, 0, 5}));
    EXPECT_EQ(list.Find("abc")->Value, 0);
    EXPECT_EQ(list.Find("Abc")->Value, 1);
    EXPECT_EQ(list.Find("ABC"), nullptr);
    EXPECT_EQ(list.Find("abc "), nullptr);
}

TEST(AIndexListPro, IntegerKeysOrderByTheirOwnType)
{
    DeathLog log;
    AIndexListPro<int, Tracked> signedList(true);
    AIndexListPro<DWORD, Tracked> unsignedList(true);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (int k : {1, -1, 0, -2147483647 - 1, 2147483647})
    {
        signedList.Add(k, new Tracked(k, &log));
        // The cast turns -1 into 4294967295 and the lowest int into 2147483648, so both move
        // behind 2147483647.
        unsignedList.Add(static_cast<DWORD>(k), new Tracked(k, &log));
    }
    EXPECT_EQ(Values(signedList), (std::vector<int>{-2147483647 - 1, -1, 0, 1, 2147483647}));
    EXPECT_EQ(Values(unsignedList), (std::vector<int>{0, 1, 2147483647, -2147483647 - 1, -1}));
}

TEST(AIndexListPro, KeyRecordsUseTheirOwnOrder)
{
    DeathLog log;
    AIndexListPro<DropKey, Tracked> list(true);
    list.AddUnsorted({2, 1}, new Tracked(21, &log));
    list.AddUnsorted({1, 9}, new Tracked(19, &log));
    list.AddUnsorted({1, 2}, new Tracked(12, &log));
    EXPECT_EQ(Values(list), (std::vector<int>{21, 19, 12})) << "GetAt never sorts";
    // The lookup sorts first, giving {1, 2}, {1, 9}, {2, 1}, so the key is found at 1 and GetAt
    // sees the new order from here on.
    EXPECT_EQ(list.FindIndex({1, 9}), 1);
    EXPECT_EQ(Values(list), (std::vector<int>{12, 19, 21}));
    EXPECT_FALSE(list.Add({1, 2}, new Tracked(99, &log)));
    EXPECT_EQ(log.Of(99), 1);
    EXPECT_EQ(list.Find({3, 0}), nullptr);
    EXPECT_TRUE(list.DeleteKey({1, 9}));
    EXPECT_EQ(log.Of(19), 1);
    EXPECT_FALSE(list.DeleteKey({1, 9}));
    EXPECT_EQ(Values(list), (std::vector<int>{12, 21}));
}
