/*
 * Checks a list of element pointers ordered by a 32-bit unsigned key, where a name can stand in
 * for the key. A name becomes a number through KeyOf, which uses m_KeyFunc when it is set and
 * otherwise reads a decimal number. AddEx refuses a key that is present, while AddUnsorted appends
 * in any order and leaves the sorting to the next lookup. A long random run against std::map ties
 * these operations together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <zlib.h>

#include "Tracked.h"
#include "foundation/AIndexList.h"

namespace
{
// Gives the CRC-32 of the name's bytes without the closing zero. The name must not be null, since
// strlen reads it.
DWORD Crc32Key(const char* name)
{
    return static_cast<DWORD>(crc32(0, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))));
}

std::vector<int> Values(const AIndexList<Tracked>& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i)->Value);
    return out;
}
} // namespace

TEST(AIndexList, PresentKeyIsRefusedAndTheCallerKeepsTheElement)
{
    DeathLog log;
    AIndexList<Tracked> list(true);
    Tracked* a = new Tracked(1, &log);
    // On the stack on purpose: unlike a refused Add of AIndexListPro, a refused AddEx leaves the
    // element alone even though this list owns what it stores.
    Tracked b(2, &log);
    EXPECT_TRUE(list.AddEx(5, a));
    EXPECT_FALSE(list.AddEx(5, &b));
    EXPECT_EQ(list.Find(5), a);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(log.Total(), 0);
}

TEST(AIndexList, UnsortedAddsAreSortedByTheFirstLookup)
{
    DeathLog log;
    AIndexList<Tracked> list(true);
    list.AddUnsorted(9, new Tracked(9, &log));
    list.AddUnsorted(3, new Tracked(3, &log));
    EXPECT_EQ(list.GetAt(0)->Value, 9) << "GetAt never sorts";
    EXPECT_EQ(list.Find(3)->Value, 3);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 9}));

    // The same key twice is allowed by AddUnsorted only.
    list.AddUnsorted(4, new Tracked(4, &log));
    list.AddUnsorted(4, new Tracked(40, &log));
    EXPECT_EQ(list.GetCount(), 4);
    Tracked refused(41, &log);
    EXPECT_FALSE(list.AddEx(4, &refused));
    // The keys are now 3, 4, 4, 9. A lookup among equal keys gives the first of them, position 1,
    // and 9 follows at 3.
    EXPECT_EQ(list.FindIndex(4), 1);
    EXPECT_EQ(list.FindIndex(9), 3);
}

TEST(AIndexList, KeysOrderAsUnsignedNumbers)
{
    AIndexList<int> list(false);
    int a = 0, b = 0, c = 0, d = 0;
    // Read as a signed number this key would be negative and come first. As unsigned it lies
    // between 1 and 0xFFFFFFFF.
    EXPECT_TRUE(list.AddEx(0x80000000u, &a));
    EXPECT_TRUE(list.AddEx(1, &b));
    EXPECT_TRUE(list.AddEx(0xFFFFFFFFu, &c));
    EXPECT_TRUE(list.AddEx(0, &d)); // a literal 0 is a key, not a name
    EXPECT_EQ(list.GetAt(0), &d);
    EXPECT_EQ(list.GetAt(1), &b);
    EXPECT_EQ(list.GetAt(2), &a);
    EXPECT_EQ(list.GetAt(3), &c);
}

TEST(AIndexList, KeyOfReadsADecimalNumberWithoutAKeyFunction)
{
    struct Case
    {
        const char* name;
        DWORD key;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "0x10" gives its leading 0. Text without a number, and a null name, give 0 too. A
    // negative result is kept as its unsigned pattern: -7 becomes 0xFFFFFFF9.
    const Case cases[] = {
        {"123abc", 123},
        {"  \t42", 42},
        {"+17", 17},
        {"-7x", static_cast<DWORD>(-7)},
        {"abc", 0},
        {"", 0},
        {"0x10", 0},
        {"2147483647", 2147483647u},
        {"99999999999", 2147483647u}, // a 32-bit long stops at its limits
        {"-99999999999", 0x80000000u},
        {nullptr, 0},
    };
    AIndexList<int> list(false);
    for (const Case& c : cases)
        EXPECT_EQ(list.KeyOf(c.name), c.key) << (c.name ? c.name : "(null)");
    EXPECT_EQ(list.KeyOf(std::string("88 keys")), 88u);
}

TEST(AIndexList, NamesGoThroughTheKeyFunctionWhenSet)
{
    DeathLog log;
    AIndexList<Tracked> list(true);
    // Set before the first name is added, because stored keys are plain numbers and a name looked
    // up later must hash to the same one.
    list.m_KeyFunc = Crc32Key;
    EXPECT_EQ(list.KeyOf("123abc"), Crc32Key("123abc"));
    EXPECT_NE(list.KeyOf("123abc"), 123u);
    EXPECT_TRUE(list.AddEx("Alice", new Tracked(1, &log)));
    // The two names differ in case only, and the checksum tells them apart, so both are accepted.
    EXPECT_TRUE(list.AddEx(std::string("alice"), new Tracked(2, &log)));
    Tracked again(3, &log);
    EXPECT_FALSE(list.AddEx("Alice", &again));
    EXPECT_EQ(list.Find("Alice")->Value, 1);
    EXPECT_EQ(list.Find(std::string("alice"))->Value, 2);
    EXPECT_EQ(list.Find(Crc32Key("Alice"))->Value, 1);
    EXPECT_EQ(list.Find("Bob"), nullptr);
}

TEST(AIndexList, DeletingAbsentKeysAndPositionsChangesNothing)
{
    DeathLog log;
    AIndexList<Tracked> list(true);
    for (int v : {10, 20, 30})
        list.AddEx(static_cast<DWORD>(v), new Tracked(v, &log));
    EXPECT_FALSE(list.DeleteKey(15));
    EXPECT_FALSE(list.DeleteAt(-1));
    EXPECT_FALSE(list.DeleteAt(3));
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(log.Total(), 0);

    EXPECT_TRUE(list.DeleteKey(20));
    EXPECT_EQ(log.Of(20), 1);
    EXPECT_TRUE(list.DeleteAt(0));
    EXPECT_EQ(log.Of(10), 1);
    EXPECT_EQ(Values(list), (std::vector<int>{30}));
    // One element is left, so position 1 has become out of range.
    EXPECT_EQ(list.GetAt(1), nullptr);
    list.Clear();
    EXPECT_EQ(log.Of(30), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(AIndexList, NonOwningListNeverDeletes)
{
    DeathLog log;
    Tracked a(1, &log), b(2, &log);
    {
        AIndexList<Tracked> list(false);
        list.AddEx(1, &a);
        list.AddUnsorted(2, &b);
        list.DeleteKey(1);
        // The key can be added again because DeleteKey dropped the entry, though not the element.
        // The last add leaves an entry for the destructor to handle.
        list.AddEx(1, &a);
        list.Clear();
        list.AddEx(1, &a);
    }
    EXPECT_EQ(log.Total(), 0);
}

// The list against an ordered map, through a long run of mixed operations.
TEST(AIndexList, BehavesLikeAnOrderedMap)
{
    std::mt19937 rng(3);
    AIndexList<int> list(false);
    std::map<DWORD, int*> model;
    std::vector<int> slots(64);
    for (int step = 0; step < 20000; ++step)
    {
        DWORD key = rng() % 64;
        // In the first 30 steps of each thousand the keys get the top bit, so the run also covers
        // the upper half of the unsigned range.
        if (step % 1000 < 30)
            key |= 0x80000000u;
        // 0x80000000 is a multiple of 64, so a key shares its slot with its twin that has the top
        // bit set.
        int* element = &slots[key % 64];
        switch (rng() % 4)
        {
        case 0:
            EXPECT_EQ(list.AddEx(key, element), model.emplace(key, element).second);
            break;
        case 1:
            // AddUnsorted would store a second entry under a present key, which the map cannot
            // mirror.
            if (!model.count(key))
            {
                list.AddUnsorted(key, element);
                model.emplace(key, element);
            }
            break;
        case 2:
            EXPECT_EQ(list.DeleteKey(key), model.erase(key) == 1);
            break;
        default:
            // The count is asked first because model[key] on an absent key would insert it.
            EXPECT_EQ(list.Find(key), model.count(key) ? model[key] : nullptr);
            break;
        }
    }
    ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
    int pos = 0;
    for (auto& [key, element] : model)
    {
        // This lookup must come before GetAt: the run may end with unsorted adds, and GetAt does
        // not sort them.
        EXPECT_EQ(list.FindIndex(key), pos);
        EXPECT_EQ(list.GetAt(pos), element);
        ++pos;
    }
}
