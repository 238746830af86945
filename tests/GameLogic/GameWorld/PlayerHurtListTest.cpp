/*
 * Checks the list that adds up the damage each attacker has done, and the 32-bit word addition it
 * rests on. Hits go in through AddHurtValue, which finds or makes the entry for the attacker and
 * type, adds the low and high words separately and also records the hit as the last one. Entries
 * stay in the order of first hits until Sort reorders them by the signed low word, the same word
 * GetMaxHurtValue compares. Clear empties the list and leaves it ready for use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "GameLogic/GameWorld/Actors/HPWord.h"
#include "GameLogic/GameWorld/Actors/PlayerHurtList.h"

namespace
{
struct Hit
{
    DWORD id;
    // Wider than the byte the list keeps, so a test can pass a type above 255.
    int type;
    int32_t hurt;
    int32_t hurtEx;
};

// The order of the hits matters: it sets the order of the entries, which attacker wins a tie and
// which hit is the last one.
void Apply(PlayerHurtList& list, const std::vector<Hit>& hits)
{
    for (const Hit& h : hits)
        list.AddHurtValue(h.id, h.type, h.hurt, h.hurtEx);
}

// The entries as (ID, type, low word, high word), in list order.
std::vector<std::vector<int64_t>> Entries(const PlayerHurtList& list)
{
    // 64-bit elements hold both the unsigned IDs and the signed words without changing a value.
    std::vector<std::vector<int64_t>> out;
    for (int i = 0; i < list.GetHurtCount(); ++i)
    {
        const PlayerHurtValue* v = list.GetHurtAt(i);
        out.push_back({v->GetValueID(), v->GetValueType(), v->GetHurtValue(), v->GetHurtValueEx()});
    }
    return out;
}
} // namespace

TEST(HPWordTest, AWordWrapsWithinItself)
{
    // 0x7FFFFFFF plus 1 gives the bits 0x80000000, which read as INT32_MIN. A plain signed
    // addition that overflows is undefined in C++, so the helper must not rely on one.
    EXPECT_EQ(AddHPWord(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(AddHPWord(-1, 1), 0);
    EXPECT_EQ(AddHPWord(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(AddHPWord(-7, -8), -15);
}

TEST(PlayerHurtListTest, OneEntryPerAttackerAndTypeInTheOrderOfFirstHits)
{
    PlayerHurtList list;
    Apply(list, {{5, 1, 10, 0}, {9, 2, 7, 0}, {5, 1, 4, 1}, {5, 2, 3, 0}, {9, 2, 1, 0}});
    // Attacker 5 with type 1 hits twice, giving 10 + 4 = 14 low and 0 + 1 = 1 high, and keeps its
    // first place. Its hit with type 2 opens an entry of its own at the end.
    EXPECT_EQ(Entries(list), (std::vector<std::vector<int64_t>>{{5, 1, 14, 1}, {9, 2, 8, 0}, {5, 2, 3, 0}}));
    // Compares pointers: the lookup returns the entry in the list, not a copy.
    EXPECT_EQ(list.FindHurtValue(5, 2), list.GetHurtAt(2));
    EXPECT_EQ(list.FindHurtValue(5, 3), nullptr);
    EXPECT_EQ(list.FindHurtValue(6, 1), nullptr);
}

TEST(PlayerHurtListTest, OnlyTheLowByteOfTheTypeIsKept)
{
    PlayerHurtList list;
    list.AddHurtValue(7, 0x102, 3, 0);
    ASSERT_EQ(list.GetHurtCount(), 1);
    EXPECT_EQ(list.GetHurtAt(0)->GetValueType(), 2);
    EXPECT_EQ(list.GetLastTimeHurtValue()->GetValueType(), 2);
    // A lookup compares the type in full: above 255 nothing matches.
    EXPECT_EQ(list.FindHurtValue(7, 0x102), nullptr);
    EXPECT_EQ(list.FindHurtValue(7, 2), list.GetHurtAt(0));
    // Another hit of the same type, spelled either way, adds to that entry.
    list.AddHurtValue(7, 2, 4, 0);
    list.AddHurtValue(7, 0x202, 1, 0);
    // 0x102 and 0x202 both end in the byte 2, so the three hits sum to 3 + 4 + 1 = 8 in one entry.
    EXPECT_EQ(Entries(list), (std::vector<std::vector<int64_t>>{{7, 2, 8, 0}}));

    PlayerHurtValue value;
    // The cut is made by the setter of the value itself, so it also holds for a value outside a
    // list.
    value.SetValueType(0x1FF);
    EXPECT_EQ(value.GetValueType(), 0xFF);
}

TEST(PlayerHurtListTest, TheHPWordsAddEachOnItsOwn)
{
    struct Case
    {
        int32_t low, ex, addLow, addEx, wantLow, wantEx;
    };
    const Case cases[] = {
        {INT32_MAX, 0, 1, 0, INT32_MIN, 0},  // the low word wraps and carries nothing
        {-1, 5, 1, 0, 0, 5},                 // nor when it passes zero
        {0, INT32_MAX, 0, 1, 0, INT32_MIN},  // the high word wraps on its own
        {-1, -1, -1, -1, -2, -2},
        {100, 0, -150, 0, -50, 0},           // a negative hit lowers the low word only
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.low << "," << c.ex << " + " << c.addLow << "," << c.addEx);
        PlayerHurtList list;
        // The first hit opens the entry with the starting words. The second has the same ID and
        // type, so it is added to that entry.
        list.AddHurtValue(1, 1, c.low, c.ex);
        list.AddHurtValue(1, 1, c.addLow, c.addEx);
        ASSERT_EQ(list.GetHurtCount(), 1);
        EXPECT_EQ(list.GetHurtAt(0)->GetHurtValue(), c.wantLow);
        EXPECT_EQ(list.GetHurtAt(0)->GetHurtValueEx(), c.wantEx);
        // The last hit is the hit itself, not the sum.
        EXPECT_EQ(list.GetLastTimeHurtValue()->GetHurtValue(), c.addLow);
        EXPECT_EQ(list.GetLastTimeHurtValue()->GetHurtValueEx(), c.addEx);
    }
}

TEST(PlayerHurtListTest, TheLastHitAndClear)
{
    PlayerHurtList list;
    Apply(list, {{3, 1, 50, 0}, {4, 2, 20, 9}});
    // The pointer is kept across the Clear below on purpose: the last hit lives inside the list
    // and is reset in place, so the pointer then shows the cleared values.
    const PlayerHurtValue* last = list.GetLastTimeHurtValue();
    EXPECT_EQ(last->GetValueID(), 4u);
    EXPECT_EQ(last->GetValueType(), 2);
    EXPECT_EQ(last->GetHurtValue(), 20);
    EXPECT_EQ(last->GetHurtValueEx(), 9);

    list.Clear();
    EXPECT_EQ(list.GetHurtCount(), 0);
    EXPECT_EQ(list.GetHurtAt(0), nullptr);
    EXPECT_EQ(list.GetMaxHurtValue(), nullptr);
    EXPECT_EQ(last->GetValueID(), 0u);
    EXPECT_EQ(last->GetValueType(), 0);
    EXPECT_EQ(last->GetHurtValue(), 0);
    // Clearing a hurt value keeps its high word.
    EXPECT_EQ(last->GetHurtValueEx(), 9);

    // The list works on after a clear; new entries start from nothing.
    list.AddHurtValue(4, 2, 1, 0);
    // The high word is 0, although the last hit still held 9 after the clear: that leftover does
    // not reach a new entry.
    EXPECT_EQ(Entries(list), (std::vector<std::vector<int64_t>>{{4, 2, 1, 0}}));
}

TEST(PlayerHurtListTest, IndexesOutsideTheListGiveNull)
{
    PlayerHurtList list;
    EXPECT_EQ(list.GetHurtAt(0), nullptr);
    Apply(list, {{1, 1, 1, 0}, {2, 1, 1, 0}});
    // A negative index is refused as well as one equal to the count; with two entries, 0 and 1 are
    // valid.
    EXPECT_EQ(list.GetHurtAt(-1), nullptr);
    EXPECT_EQ(list.GetHurtAt(2), nullptr);
    EXPECT_NE(list.GetHurtAt(1), nullptr);
}

TEST(PlayerHurtListTest, MaxHurtValueIsTheEarliestOfTheHighestLowWords)
{
    struct Case
    {
        const char* name;
        std::vector<Hit> hits;
        // 0 can mark the absence of a result because no case uses it as an attacker's ID.
        DWORD wantID; // 0: none
    };
    // In the sum case attacker 1 reaches 6 + 6 = 12 and passes the 10 of attacker 2. In the
    // wrapped case INT32_MAX + 1 becomes INT32_MIN, so attacker 2 wins with a low word of 1.
    const Case cases[] = {
        {"empty", {}, 0},
        {"a tie goes to the first attacker", {{1, 1, 10, 0}, {2, 1, 10, 0}}, 1},
        {"highest wins", {{1, 1, 5, 0}, {2, 1, 10, 0}, {3, 1, 7, 0}}, 2},
        {"zero or below never counts", {{1, 1, -5, 0}, {2, 1, 0, 0}}, 0},
        {"a sum counts, not a hit", {{1, 1, 6, 0}, {2, 1, 10, 0}, {1, 1, 6, 0}}, 1},
        {"the high word is not looked at", {{1, 1, 1, 1000}, {2, 1, 2, 0}}, 2},
        {"a wrapped low word is negative", {{1, 1, INT32_MAX, 0}, {2, 1, 1, 0}, {1, 1, 1, 0}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerHurtList list;
        Apply(list, c.hits);
        const PlayerHurtValue* best = list.GetMaxHurtValue();
        if (c.wantID == 0)
        {
            EXPECT_EQ(best, nullptr);
            continue;
        }
        // Stops the test before the next line would read through a null pointer.
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->GetValueID(), c.wantID);
    }
}

TEST(PlayerHurtListTest, SortPutsTheHighestLowWordFirst)
{
    PlayerHurtList list;
    // Signed order; the high word does not count.
    Apply(list, {{1, 1, 5, 0}, {2, 1, -3, 0}, {3, 1, 20, -9}, {4, 1, 0, 500}, {5, 1, INT32_MIN, 0}});
    list.Sort();
    std::vector<DWORD> order;
    for (int i = 0; i < list.GetHurtCount(); ++i)
        order.push_back(list.GetHurtAt(i)->GetValueID());
    // The low words run 20, 5, 0, -3, INT32_MIN. An unsigned comparison would put the two negative
    // ones in front, and counting the high word would lift attacker 4 with its 500.
    EXPECT_EQ(order, (std::vector<DWORD>{3, 1, 4, 2, 5}));
    // Sorting moves the entries, not their values.
    EXPECT_EQ(list.FindHurtValue(3, 1)->GetHurtValueEx(), -9);
}

TEST(PlayerHurtListTest, ManyAttackersBeyondTheFirstRoom)
{
    // More attackers than the list first has room for, each hitting with a
    // distinct value, some of them twice.
    std::vector<int32_t> values;
    // The values run from -100 to 173 in steps of 7, so no two are equal and some are negative.
    for (int i = 0; i < 40; ++i)
        values.push_back(i * 7 - 100);
    // The seed is fixed, but the order std::shuffle makes from it may differ between standard
    // libraries. The checks below hold for any order.
    std::mt19937 random(12345);
    std::shuffle(values.begin(), values.end(), random);

    PlayerHurtList list;
    for (size_t i = 0; i < values.size(); ++i)
        list.AddHurtValue(DWORD(i + 1), 1, values[i], 0);
    // Indexes 0, 3, 6 and so on up to 39 hit again. Their sums lie between 900 and 1173, above all
    // the others, so the totals stay distinct and the sorted order has no ties.
    for (size_t i = 0; i < values.size(); i += 3)
        list.AddHurtValue(DWORD(i + 1), 1, 1000, 0);
    ASSERT_EQ(list.GetHurtCount(), 40);
    // The second hits must not move an entry or add one.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(list.GetHurtAt(i)->GetValueID(), DWORD(i + 1)) << "hit order at " << i;

    std::vector<int32_t> want;
    for (size_t i = 0; i < values.size(); ++i)
        want.push_back(values[i] + (i % 3 == 0 ? 1000 : 0));
    // Sorting through reverse iterators leaves the vector in descending order, as the list's own
    // Sort does.
    std::sort(want.rbegin(), want.rend());
    // Asked before the sort, while the entries are still in hit order, so returning the first
    // entry would not be enough in general.
    ASSERT_EQ(list.GetMaxHurtValue()->GetHurtValue(), want.front());
    list.Sort();
    std::vector<int32_t> got;
    for (int i = 0; i < list.GetHurtCount(); ++i)
        got.push_back(list.GetHurtAt(i)->GetHurtValue());
    EXPECT_EQ(got, want);
    // Every attacker is still found after the sort.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NE(list.FindHurtValue(DWORD(i + 1), 1), nullptr);
}
