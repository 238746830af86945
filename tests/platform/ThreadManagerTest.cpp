// Named worker threads: each repeats its routine, waiting what it returns;
// StopAll waits for them, FreeAll forgets them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/GameProcessLib.h"
#include "tests/common/LogCapture.h"

namespace
{
using namespace std::chrono_literals;

template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds timeout = 20s)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

struct Probe
{
    std::atomic<int> Calls{0};
    std::atomic<int> Inside{0};
    std::atomic<int> LastValue{0};
    int Wait = 0;
    int ThrowFirst = 0;   // calls that throw before the routine counts
    char Name[16] = {};
};

int Routine(void* obj, int value)
{
    auto* p = static_cast<Probe*>(obj);
    p->Inside.fetch_add(1);
    p->LastValue = value;
    pthread_getname_np(pthread_self(), p->Name, sizeof p->Name);
    if (p->ThrowFirst > 0)
    {
        --p->ThrowFirst;
        p->Inside.fetch_sub(1);
        throw std::runtime_error("routine failed");
    }
    p->Calls.fetch_add(1);
    std::this_thread::sleep_for(1ms);
    p->Inside.fetch_sub(1);
    return p->Wait;
}

// Stops the thread manager from inside its first call, then stays in the
// routine until the test has started the threads again.
struct SelfStopper
{
    IThreadManager* Threads = nullptr;
    std::atomic<int> Calls{0};
    std::atomic<int> Inside{0};
    std::atomic<int> MostInside{0};
    std::atomic<bool> Stopped{false};
    std::atomic<bool> Restarted{false};
};

int SelfStoppingRoutine(void* obj, int /*value*/)
{
    auto* s = static_cast<SelfStopper*>(obj);
    int inside = s->Inside.fetch_add(1) + 1;
    int most = s->MostInside.load();
    while (inside > most && !s->MostInside.compare_exchange_weak(most, inside))
    {
    }
    if (s->Calls.fetch_add(1) == 0)
    {
        s->Threads->StopAll();
        s->Stopped = true;
        Eventually([&] { return s->Restarted.load(); });
        // Long enough for a second thread, had one been started, to come in.
        std::this_thread::sleep_for(100ms);
    }
    else
        std::this_thread::sleep_for(1ms);
    s->Inside.fetch_sub(1);
    return 1;
}

class ThreadManagerTest : public ::testing::Test
{
protected:
    // The probes outlive the threads: TearDown stops them first.
    void TearDown() override { m_Threads->FreeAll(); }
    IThreadManager* m_Threads = GetThreadManagerInterface();
    Probe a;
    Probe b;
};

TEST_F(ThreadManagerTest, ThreadsRepeatTheirRoutineFromStartAllUntilStopAll)
{
    b.Wait = 1;
    ASSERT_TRUE(m_Threads->CreateThread("GameLogicThread", &Routine, &a, 1));
    ASSERT_TRUE(m_Threads->CreateThread("SecondThread", &Routine, &b, 5));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(a.Calls.load(), 0) << "created threads wait for StartAll";

    m_Threads->StartAll();
    ASSERT_TRUE(Eventually([&] { return a.Calls.load() >= 3 && b.Calls.load() >= 3; }));
    EXPECT_EQ(a.LastValue.load(), 1);
    EXPECT_EQ(b.LastValue.load(), 5);

    m_Threads->StopAll();
    EXPECT_EQ(a.Inside.load(), 0) << "StopAll returns once the routines are done";
    EXPECT_EQ(b.Inside.load(), 0);
    // The routines write their thread's name at every call: read it once they are done.
    EXPECT_STREQ(a.Name, "GameLogicThread");
    EXPECT_STREQ(b.Name, "SecondThread");
    int calls = a.Calls.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(a.Calls.load(), calls);

    // Started again after a stop.
    m_Threads->StartAll();
    EXPECT_TRUE(Eventually([&] { return a.Calls.load() > calls; }));
}

TEST_F(ThreadManagerTest, TheReturnedWaitIsKeptButAStopEndsItAtOnce)
{
    Probe& slow = a;
    slow.Wait = 600000;
    ASSERT_TRUE(m_Threads->CreateThread("Slow", &Routine, &slow, 0));
    m_Threads->StartAll();
    ASSERT_TRUE(Eventually([&] { return slow.Calls.load() == 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(slow.Calls.load(), 1) << "the routine waits what it returned";
    auto begin = std::chrono::steady_clock::now();
    m_Threads->StopAll();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 60s) << "a stop does not sit out a ten-minute wait";
}

TEST_F(ThreadManagerTest, ARoutineThatThrowsIsLoggedAndCalledAgain)
{
    LogCapture log;
    Probe& p = a;
    p.ThrowFirst = 1;
    ASSERT_TRUE(m_Threads->CreateThread("Thrower", &Routine, &p, 0));
    m_Threads->StartAll();
    EXPECT_TRUE(Eventually([&] { return p.Calls.load() >= 1; }));
    EXPECT_EQ(log.Count("Thread Thrower: routine exception: routine failed", lsFatal), 1);
}

TEST_F(ThreadManagerTest, FreeAllForgetsTheThreadsAndARoutineIsRequired)
{
    Probe& p = a;
    EXPECT_FALSE(m_Threads->CreateThread("NoRoutine", nullptr, &p, 0));
    ASSERT_TRUE(m_Threads->CreateThread("Freed", &Routine, &p, 0));
    m_Threads->FreeAll();
    m_Threads->StartAll();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(p.Calls.load(), 0);
}

TEST_F(ThreadManagerTest, ARoutineThatStoppedItselfIsNeverEnteredTwiceAtOnce)
{
    LogCapture log;
    SelfStopper s;
    s.Threads = m_Threads;
    ASSERT_TRUE(m_Threads->CreateThread("SelfStopper", &SelfStoppingRoutine, &s, 0));
    m_Threads->StartAll();
    ASSERT_TRUE(Eventually([&] { return s.Stopped.load(); }));
    EXPECT_EQ(log.Count("IThreadManager::StopAll called from thread SelfStopper: it ends after this call", lsError), 1);

    // Started again while its first thread is still inside the routine.
    m_Threads->StartAll();
    s.Restarted = true;
    ASSERT_TRUE(Eventually([&] { return s.Calls.load() >= 3; })) << "the routine runs again once it is free";
    m_Threads->StopAll();
    // The first thread was let go: wait until it has left before the probe goes.
    EXPECT_TRUE(Eventually([&] { return s.Inside.load() == 0; }));
    EXPECT_EQ(s.MostInside.load(), 1);
}
} // namespace
