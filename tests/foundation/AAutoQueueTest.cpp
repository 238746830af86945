/*
 * Exercises a pool that lends out elements and takes them back, checking hand-out order, counts,
 * log lines, ownership and use by several threads. Elements enter through AddElement or are made
 * by the growing take, go out through GetEmpty and come back through Free. Count covers free and
 * lent elements together, EmptyCount the free ones alone. Where deletion matters, Tracked values
 * report to a DeathLog declared outside the pool's scope, so the log is still there when the
 * pool's destructor runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <random>
#include <thread>
#include <vector>

#include "Tracked.h"
#include "foundation/AAutoQueue.h"
#include "tests/common/LogCapture.h"

using Line = std::pair<int, std::string>;

namespace
{
struct Item
{
    int Value = 0;
    // Number of threads holding the element right now. Anything above 1 means the pool lent it out
    // twice.
    std::atomic<int> Holders{0};
};
} // namespace

TEST(AAutoQueue, ANewPoolIsEmpty)
{
    LogCapture rec;
    AAutoQueue<Item> pool;
    EXPECT_EQ(pool.GetEmpty(), nullptr);
    EXPECT_EQ(pool.EmptyCount(), 0);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.GetAt(0), nullptr);
    EXPECT_EQ(pool.GetGrowCount(), 1000);
    // Running dry is a normal state: taking from an empty pool gives null and logs nothing.
    EXPECT_TRUE(rec.Lines().empty());
}

TEST(AAutoQueue, GrowingTakeMakesTheGrowCount)
{
    struct Case
    {
        int grow;
        bool got;
        int empty;
        int count;
    };
    // With a grow count of 100, the take makes 100 elements and lends one, so 99 stay free. Zero
    // or a negative count makes nothing and the take returns null.
    const Case cases[] = {{100, true, 99, 100}, {1, true, 0, 1}, {0, false, 0, 0}, {-5, false, 0, 0}};
    for (const Case& c : cases)
    {
        AAutoQueue<Item> pool;
        pool.SetGrowCount(c.grow);
        Item* item = pool.GetEmptyAutoGrow();
        EXPECT_EQ(item != nullptr, c.got) << c.grow;
        if (item)
        {
            EXPECT_EQ(item, pool.GetAt(0)) << "the first one made";
        }
        EXPECT_EQ(pool.EmptyCount(), c.empty) << c.grow;
        EXPECT_EQ(pool.Count(), c.count) << c.grow;
    }

    // With one free, the growing take makes nothing.
    AAutoQueue<Item> pool;
    pool.SetGrowCount(10);
    Item* a = pool.GetEmptyAutoGrow();
    pool.Free(a);
    // The freed element is reused, and the count staying at the first 10 shows that no second
    // batch was made.
    EXPECT_EQ(pool.GetEmptyAutoGrow(), a);
    EXPECT_EQ(pool.Count(), 10);
}

TEST(AAutoQueue, TheElementFreedLastIsHandedOutFirst)
{
    AAutoQueue<Item> pool;
    Item *a = new Item, *b = new Item, *c = new Item;
    pool.AddElement(a);
    pool.AddElement(b);
    pool.AddElement(c);
    EXPECT_EQ(pool.GetEmpty(), a);
    EXPECT_EQ(pool.GetEmpty(), b);
    pool.Free(a);
    // Free puts an element at the front of the free ones, while AddElement puts it at the back.
    // Here c was waiting alone, so freeing a gives the order a, c.
    EXPECT_EQ(pool.GetEmpty(), a) << "not c";
    pool.Free(b);
    pool.Free(a);
    EXPECT_EQ(pool.GetEmpty(), a);
    EXPECT_EQ(pool.GetEmpty(), b);
    EXPECT_EQ(pool.GetEmpty(), c);
    EXPECT_EQ(pool.GetEmpty(), nullptr);
    // GetAt goes by the order of adding and also reaches lent elements: all three are out at this
    // point, yet positions 0 and 2 still answer.
    EXPECT_EQ(pool.GetAt(0), a);
    EXPECT_EQ(pool.GetAt(2), c);
    EXPECT_EQ(pool.GetAt(3), nullptr);
    EXPECT_EQ(pool.GetAt(-1), nullptr);
}

// The pool against a double-ended queue through a long run of mixed calls.
TEST(AAutoQueue, FreeOrderMatchesADoubleEndedQueue)
{
    std::mt19937 rng(5);
    AAutoQueue<Item> pool;
    // Holds the free elements, the next one to be lent at the front. A new element is pushed at
    // the back and a freed one at the front.
    std::deque<Item*> model;
    std::vector<Item*> out;
    for (int step = 0; step < 20000; ++step)
    {
        switch (rng() % 3)
        {
        case 0:
        {
            Item* item = new Item;
            pool.AddElement(item);
            model.push_back(item);
            break;
        }
        case 1:
        {
            Item* got = pool.GetEmpty();
            Item* expected = model.empty() ? nullptr : model.front();
            // Stops at the first difference, since pool and model would disagree on nearly
            // everything after it.
            ASSERT_EQ(got, expected) << "step " << step;
            if (got)
            {
                model.pop_front();
                out.push_back(got);
            }
            break;
        }
        default:
            if (!out.empty())
            {
                // A random lent element is returned, so the order of freeing is independent of the
                // order of taking.
                size_t i = rng() % out.size();
                pool.Free(out[i]);
                model.push_front(out[i]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
        ASSERT_EQ(pool.EmptyCount(), static_cast<int>(model.size()));
    }
    EXPECT_EQ(pool.Count(), static_cast<int>(model.size() + out.size()));
}

TEST(AAutoQueue, ADoubleFreeIsLogged)
{
    AAutoQueue<Item> pool;
    Item* a = new Item;
    pool.AddElement(a);
    pool.AddElement(new Item);
    LogCapture rec;
    pool.Free(a); // free but never taken: 3 free of 2
    // The pool reports the surplus free but still carries it out, so a is now listed as free
    // twice.
    EXPECT_EQ(pool.EmptyCount(), 3);
    EXPECT_EQ(pool.GetEmpty(), a);
    // Both calls log. The take checks the counts before it lowers them, which is why its line
    // still says 3, and it hands out a all the same.
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {7, "Free Error : EmptyCount(3) > Count(2)"},
                               {7, " AAutoQueue<T>::GetEmpty EmptyCount(3)<0 || EmptyCount() > Count(2)"},
                           }));
}

TEST(AAutoQueue, CountingRecordsEachTakeAndFree)
{
    AAutoQueue<Item> pool;
    // Switched on before the first add, so that both elements get a record when they are added.
    pool.SetAllocCounting(true);
    Item* a = new Item;
    Item* b = new Item;
    LogCapture rec;
    pool.AddElement(a);
    pool.AddElement(b);
    EXPECT_TRUE(rec.Lines().empty());
    ASSERT_NE(pool.GetAllocCount(a), nullptr);
    // The key is the address cut to 32 bits, so on a 64-bit build it is just the low half of the
    // pointer.
    EXPECT_EQ(pool.GetAllocCount(a)->Key, static_cast<DWORD>(reinterpret_cast<uintptr_t>(a)));

    EXPECT_EQ(pool.GetEmpty(), a);
    pool.Free(a);
    EXPECT_EQ(pool.GetEmpty(), a);
    const tagAllocCount* record = pool.GetAllocCount(a);
    // Take, free, take: two taken less one freed leaves one in use.
    EXPECT_EQ(record->Taken, 2);
    EXPECT_EQ(record->Freed, 1);
    EXPECT_EQ(record->InUse, 1);
    EXPECT_TRUE(rec.Lines().empty());

    // The same element added twice, then taken while taken, then freed while free.
    pool.AddElement(a);
    // The repeated add is logged, yet a still joins the back, giving b, a. Taking b is normal.
    // Taking a, which is already in use, logs the second error and leaves its record at Taken 2.
    EXPECT_EQ(pool.GetEmpty(), b);
    EXPECT_EQ(pool.GetEmpty(), a);
    pool.Free(b);
    // The second free of b finds it not in use: it logs the third error and Freed stays at 1.
    pool.Free(b);
    EXPECT_EQ(record->Taken, 2);
    EXPECT_EQ(record->InUse, 1);
    EXPECT_EQ(pool.GetAllocCount(b)->Freed, 1);
    std::vector<Line> lines = rec.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Line(7, " AAutoQueue<T>::AddElement m_Alloc.AddEx Error"));
    EXPECT_EQ(lines[1], Line(7, "AAutoQueue<T>::AllocCounter Error"));
    EXPECT_EQ(lines[2], Line(7, "AAutoQueue<T>::FreeAllocCounter Error"));
}

TEST(AAutoQueue, DestroyingThePoolDeletesEveryElementOnce)
{
    DeathLog log;
    {
        AAutoQueue<Tracked> pool;
        for (int v = 0; v < 4; ++v)
            pool.AddElement(new Tracked(v, &log));
        Tracked* twice = new Tracked(9, &log);
        pool.AddElement(twice);
        // The same pointer now sits in the pool twice. The destructor has to recognise that, or it
        // would delete the object a second time.
        pool.AddElement(twice);
        // These two takes lend out 0 and 1. The pool still owns them, so its end must delete them
        // as well as the free ones.
        pool.GetEmpty(); // handed out at the end
        pool.GetEmpty();
        EXPECT_EQ(log.Total(), 0);
    }
    for (int v : {0, 1, 2, 3, 9})
        EXPECT_EQ(log.Of(v), 1) << v;
}

// DeleteAll deletes every element once, handed out or free, and leaves a pool
// that works as a new one; its end then deletes only what came after.
TEST(AAutoQueue, DeleteAllLeavesAnEmptyPool)
{
    DeathLog log;
    {
        AAutoQueue<Tracked> pool;
        pool.SetAllocCounting(true);
        Tracked* twice = new Tracked(9, &log);
        pool.AddElement(new Tracked(0, &log));
        pool.AddElement(twice);
        pool.AddElement(twice);
        pool.GetEmpty();
        pool.DeleteAll();
        EXPECT_EQ(log.Of(0), 1);
        EXPECT_EQ(log.Of(9), 1);
        EXPECT_EQ((std::pair{pool.Count(), pool.EmptyCount()}), (std::pair{0, 0}));
        EXPECT_EQ(pool.GetEmpty(), nullptr);
        EXPECT_EQ(pool.GetAt(0), nullptr);

        // Capturing starts only here because, with counting on, the repeated add above logs an
        // error of its own.
        LogCapture rec;
        // The allocator may give this object the address of a deleted one. A record left behind
        // under that address would make the add or the take log an error.
        Tracked* next = new Tracked(5, &log);
        pool.AddElement(next);
        EXPECT_EQ(pool.GetEmpty(), next);
        EXPECT_TRUE(rec.Lines().empty()) << "no allocation record is left of the deleted elements";
    }
    for (int v : {0, 5, 9})
        EXPECT_EQ(log.Of(v), 1) << v;
}

TEST(AAutoQueue, ThreadsNeverShareAnElement)
{
    AAutoQueue<Item> pool;
    // A small batch makes the threads grow the pool while others are taking and freeing.
    pool.SetGrowCount(8);
    std::atomic<int> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            std::vector<Item*> held;
            for (int i = 0; i < 5000; ++i)
            {
                Item* item = pool.GetEmptyAutoGrow();
                // fetch_add returns the value before the addition, so anything but 0 means another
                // thread holds this element too.
                if (item->Holders.fetch_add(1) != 0)
                    shared.fetch_add(1);
                held.push_back(item);
                // The limit changes with i, so elements go back in groups: one at i = 0, then five
                // at i = 5, 10 and so on. The last four are still held when the loop ends and are
                // returned below.
                if (held.size() > static_cast<size_t>(i % 5))
                {
                    for (Item* h : held)
                    {
                        // The mark must come off before Free. Afterwards another thread may
                        // already have taken the element, and its own mark would look like
                        // sharing.
                        h->Holders.fetch_sub(1);
                        pool.Free(h);
                    }
                    held.clear();
                }
            }
            for (Item* h : held)
            {
                h->Holders.fetch_sub(1);
                pool.Free(h);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(pool.EmptyCount(), pool.Count());
    // The pool grows by whole batches, so the total stays a multiple of 8 even when several
    // threads find it empty together.
    EXPECT_EQ(pool.Count() % 8, 0);
}
