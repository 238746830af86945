/*
 * Checks a growable array of element pointers that may own what it holds: capacity, insertion,
 * bounds, deletion and sorting. Filled bundles a list of Tracked values with the DeathLog they
 * report to, and Values turns the list into plain numbers to compare. Calls with a position
 * outside the list are expected to change nothing. Owning and non-owning lists run through the
 * same deletions, and the log tells the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Tracked.h"
#include "foundation/AList.h"

namespace
{
// The values of a list of Tracked, in list order.
std::vector<int> Values(const AList<Tracked>& list)
{
    std::vector<int> out;
    // Every slot must hold an element here, because a null one would be dereferenced.
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetAt(i)->Value);
    return out;
}

struct Filled
{
    explicit Filled(std::vector<int> values, bool owns = true) : List(owns, 10)
    {
        for (int v : values)
            List.Add(new Tracked(v, &Log));
    }
    // Must stay above List. Members are destroyed in reverse order, so the list deletes its
    // elements while the log they report to still exists.
    DeathLog Log;
    AList<Tracked> List;
};

int Highest(Tracked* a, Tracked* b)
{
    // Positive when b is larger, which puts b first: for 5 and 9 it gives 4, so 9 comes before 5.
    // The subtraction suits the small values used here but would overflow for ones far apart.
    return b->Value - a->Value;
}
} // namespace

TEST(AList, CapacityStartsAtOneAtLeastAndDoubles)
{
    struct Case
    {
        int start;
        std::vector<int> afterEachAdd;
    };
    // A start below 1 counts as 1. From there the second add doubles to 2, the third to 4, and the
    // fifth to 8. A start of 10 holds until the eleventh add makes it 20.
    const Case cases[] = {
        {0, {1, 2, 4, 4, 8}},
        {-5, {1, 2, 4, 4, 8}},
        {1, {1, 2, 4, 4, 8}},
        {10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20}},
    };
    for (const Case& c : cases)
    {
        AList<int> list(false, c.start);
        int slot = 0;
        for (size_t i = 0; i < c.afterEachAdd.size(); ++i)
        {
            // The same address goes in each time: the list accepts repeated pointers, and being
            // non-owning it never deletes them.
            EXPECT_TRUE(list.Add(&slot));
            EXPECT_EQ(list.GetCapacity(), c.afterEachAdd[i]) << "start " << c.start << " add " << i + 1;
        }
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.afterEachAdd.size()));
        list.Clear();
        EXPECT_EQ(list.GetCapacity(), c.afterEachAdd.back()) << "clear keeps the capacity";
    }
}

TEST(AList, AddAtFrontShiftsTheOthers)
{
    Filled f({1, 2, 3});
    f.List.Add(new Tracked(0, &f.Log), true);
    EXPECT_EQ(Values(f.List), (std::vector<int>{0, 1, 2, 3}));

    Filled empty({});
    // In an empty list front and back are the same place, so nothing is shifted.
    empty.List.Add(new Tracked(7, &empty.Log), true);
    EXPECT_EQ(Values(empty.List), (std::vector<int>{7}));
}

TEST(AList, InsertStoresOnlyInsideTheListOrIntoAnEmptyOne)
{
    struct Case
    {
        std::vector<int> start;
        int index;
        std::vector<int> expected;
        bool stored;
    };
    const Case cases[] = {
        {{1, 2, 3}, 0, {9, 1, 2, 3}, true},
        {{1, 2, 3}, 1, {1, 9, 2, 3}, true},
        {{1, 2, 3}, 2, {1, 2, 9, 3}, true},
        {{1, 2, 3}, 3, {1, 2, 3}, false}, // count itself stores nothing
        {{1, 2, 3}, -1, {1, 2, 3}, false},
        {{1, 2, 3}, 100, {1, 2, 3}, false},
        {{}, 7, {9}, true}, // an empty list takes it at 0 whatever the index
        {{}, -3, {9}, true},
    };
    for (const Case& c : cases)
    {
        Filled f(c.start);
        // The smart pointer deletes the element if the list refuses it. Once it is stored the
        // pointer has to let go, or the element would be deleted twice.
        auto element = std::make_unique<Tracked>(9, nullptr);
        f.List.Insert(c.index, element.get());
        EXPECT_EQ(Values(f.List), c.expected) << "index " << c.index;
        if (c.stored)
            element.release(); // the list owns it now
        EXPECT_EQ(f.Log.Total(), 0) << "a refused element is neither stored nor deleted";
    }
}

TEST(AList, InsertIntoAFullListGrowsIt)
{
    AList<Tracked> small(true, 2);
    small.Add(new Tracked(1, nullptr));
    small.Add(new Tracked(2, nullptr));
    small.Insert(1, new Tracked(3, nullptr));
    // Both places were taken, so the insert doubles the capacity from 2 to 4 before it shifts 2 to
    // the right.
    EXPECT_EQ(small.GetCapacity(), 4);
    EXPECT_EQ(Values(small), (std::vector<int>{1, 3, 2}));
}

TEST(AList, PositionsOutsideTheListAreRefused)
{
    Filled f({1, 2, 3});
    // The count itself is already outside, and the two int limits would expose a check that
    // overflows.
    for (int bad : {-1, 3, 4, -2147483647 - 1, 2147483647})
    {
        EXPECT_EQ(f.List.GetAt(bad), nullptr) << bad;
        f.List.Delete(bad);
        EXPECT_EQ(Values(f.List), (std::vector<int>{1, 2, 3})) << bad;
    }
    EXPECT_EQ(f.Log.Total(), 0);
}

TEST(AList, DeleteRemovesAndDeletesOnlyWhenOwning)
{
    for (bool owns : {true, false})
    {
        Filled f({1, 2, 3, 4}, owns);
        // A non-owning list merely drops its pointers, so the test keeps copies to delete at the
        // end. With an owning list some of these copies dangle after Delete and must not be used.
        std::vector<Tracked*> kept;
        for (int i = 0; i < 4; ++i)
            kept.push_back(f.List.GetAt(i));
        f.List.Delete(1);
        EXPECT_EQ(Values(f.List), (std::vector<int>{1, 3, 4}));
        EXPECT_EQ(f.List.GetAt(3), nullptr);
        EXPECT_EQ(f.Log.Of(2), owns ? 1 : 0);
        // The first removal closed the gap, so position 2 now holds 4 where it held 3 before.
        f.List.Delete(2);
        EXPECT_EQ(Values(f.List), (std::vector<int>{1, 3}));
        EXPECT_EQ(f.Log.Of(4), owns ? 1 : 0);
        if (!owns)
        {
            f.List.Clear();
            // Checked before the loop below, whose own deletes also report to this log.
            EXPECT_EQ(f.Log.Total(), 0);
            for (Tracked* t : kept)
                delete t;
        }
    }
}

TEST(AList, OwningListDeletesEachElementOnceOnClearAndDestruction)
{
    DeathLog log;
    {
        AList<Tracked> list(true, 10);
        for (int v = 0; v < 5; ++v)
            list.Add(new Tracked(v, &log));
        list.Add(nullptr); // an empty slot is skipped
        list.Clear();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetAt(0), nullptr);
        for (int v = 0; v < 5; ++v)
            EXPECT_EQ(log.Of(v), 1) << v;
        for (int v = 10; v < 13; ++v)
            list.Add(new Tracked(v, &log));
    }
    for (int v = 10; v < 13; ++v)
        EXPECT_EQ(log.Of(v), 1) << v;
    // Five elements from the Clear and three from the destructor. The total also rules out a
    // deletion under some other value.
    EXPECT_EQ(log.Total(), 8);
}

TEST(AList, SortOrdersByTheComparator)
{
    Filled f({5, 0, 9});
    f.List.Sort(Highest);
    EXPECT_EQ(Values(f.List), (std::vector<int>{9, 5, 0}));

    std::mt19937 rng(7);
    const std::vector<std::vector<int>> shapes = {
        {},
        {1},
        {2, 1},
        {1, 2, 3, 4, 5, 6, 7, 8},
        {8, 7, 6, 5, 4, 3, 2, 1},
        std::vector<int>(50, 3),
        {3, 1, 3, 1, 3, 1, 2, 2, 2, 0, 0},
    };
    std::vector<std::vector<int>> inputs = shapes;
    for (int n : {17, 100, 1000})
    {
        std::vector<int> v(static_cast<size_t>(n));
        for (int& x : v)
            x = static_cast<int>(rng() % 50) - 25;
        inputs.push_back(v);
    }
    for (const auto& input : inputs)
    {
        Filled g(input);
        g.List.Sort(Highest);
        std::vector<int> expected = input;
        // The same descending order as Highest. As only values are compared, the order of equal
        // elements among themselves is left open.
        std::sort(expected.begin(), expected.end(), std::greater<int>());
        EXPECT_EQ(Values(g.List), expected) << "size " << input.size();
        EXPECT_EQ(g.Log.Total(), 0);
    }
}

TEST(AList, SortWithAContradictoryComparatorKeepsEveryElement)
{
    Filled f({});
    for (int v = 0; v < 500; ++v)
        f.List.Add(new Tracked(v, &f.Log));
    std::mt19937 rng(11);
    // The answer is -1, 0 or 1 at random, whatever the arguments, so no particular order can be
    // expected. The sort still has to end, stay within the list, and neither lose nor repeat an
    // element.
    f.List.Sort([&](Tracked*, Tracked*) { return static_cast<int>(rng() % 3) - 1; });
    std::vector<int> values = Values(f.List);
    // Sorted again by value, each number from 0 to 499 must appear at its own index, which shows a
    // lost or doubled element at once.
    std::sort(values.begin(), values.end());
    for (int v = 0; v < 500; ++v)
        ASSERT_EQ(values[static_cast<size_t>(v)], v);
}
