/*
 * Runs one set of checks against two scoped lock classes: each must hold a recursive mutex until
 * its block ends, normally or by exception, and keep the increments of four threads apart.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/CAutoLock.h"
#include "foundation/TLockObj.h"

namespace
{
// The owner's own try_lock on a recursive mutex would succeed, so a second thread has to ask. The
// join settles got before it is read.
bool FreeForAnotherThread(std::recursive_mutex& section)
{
    bool got = false;
    std::thread([&] {
        got = section.try_lock();
        if (got)
            section.unlock();
    }).join();
    return got;
}

template <class Lock>
void HoldsForOneBlock()
{
    std::recursive_mutex section;
    {
        Lock outer(section);
        Lock inner(&section); // the holder may enter again
        EXPECT_FALSE(FreeForAnotherThread(section));
    }
    EXPECT_TRUE(FreeForAnotherThread(section));

    EXPECT_THROW(
        {
            Lock lock(section);
            throw std::runtime_error("leaving by exception");
        },
        std::runtime_error);
    EXPECT_TRUE(FreeForAnotherThread(section));

    // Mutual exclusion: a plain counter shared under the lock adds up.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                Lock lock(section);
                ++counter;
            }
        });
    for (auto& th : threads)
        th.join();
    // 4 threads times 20000 turns; increments lost to a race would leave less.
    EXPECT_EQ(counter, 80000);
}
} // namespace

TEST(TLockObj, HoldsTheSectionForOneBlock)
{
    HoldsForOneBlock<TLockObj>();
}

TEST(CAutoLock, HoldsTheSectionForOneBlock)
{
    HoldsForOneBlock<CAutoLock>();
}
