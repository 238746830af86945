/*
 * Checks the clock functions, interval timers, rate counters and stopwatch, mostly against a
 * FakeClock whose readings the tests set by hand. A test sets a tick or counter value, calls the
 * object under its eye and compares exact numbers, so nothing there depends on how fast the
 * machine runs. The FakeClock is made before the timed object because a TickObj takes its starting
 * point from the clock when it is built. Ticks are milliseconds in 32 bits and wrap around, while
 * counter values are nanoseconds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FakeClock.h"
#include "foundation/CFPSCounter.h"
#include "foundation/CTimeCount.h"
#include "foundation/SecCounter.h"
#include "foundation/SysClock.h"
#include "foundation/TickManager.h"
#include "foundation/TickObj.h"
#include "tests/common/LogCapture.h"

TEST(SysClock, PlatformClocksMoveForward)
{
    DWORD tick = SysClock::GetTick();
    int64_t counter = SysClock::GetCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The difference is taken in DWORD, so it stays right even if the tick count wraps between the
    // two readings.
    EXPECT_GE(static_cast<DWORD>(SysClock::GetTick() - tick), 5u);
    // The counter runs in nanoseconds: 5 ms are 5,000,000 of them.
    EXPECT_GE(SysClock::GetCounter() - counter, 5000000);
}

TEST(TickObj, FiresOnlyWhenMoreThanTheIntervalHasPassed)
{
    FakeClock clock;
    clock.SetTick(5000);
    TickObj tick;
    EXPECT_EQ(tick.GetInterval(), 1000u);
    EXPECT_EQ(tick.GetLast(), 5000u);
    struct Step
    {
        DWORD now;
        bool up;
        DWORD last;
    };
    // The rows run in order on one object, so each starts from the last firing the rows before it
    // left. At 7001 only 1000 ms have passed since 6001, at 7002 it is 1001. The 4999 row is 1 ms
    // before the start; read as a plain unsigned difference it would be huge and would fire.
    const Step steps[] = {
        {4999, false, 5000}, // from before the last firing
        {5000, false, 5000},
        {6000, false, 5000}, // exactly the interval is not more than it
        {6001, true, 6001},  // firing restarts from the check
        {7001, false, 6001},
        {7002, true, 7002},
        {9999, true, 9999},  // late: restarts from now, not from the plan
        {10999, false, 9999},
    };
    for (const Step& s : steps)
    {
        EXPECT_EQ(tick.IsTimeUp(s.now), s.up) << s.now;
        EXPECT_EQ(tick.GetLast(), s.last) << s.now;
    }
}

TEST(TickObj, IntervalZeroFiresAlwaysAndNeverMovesLast)
{
    FakeClock clock;
    clock.SetTick(300);
    TickObj tick;
    tick.SetInterval(0);
    // The values lie before, at and after the start of 300, and at the top of the range. With
    // interval 0 the answer is yes even for a time before the last firing.
    for (DWORD now : {0u, 299u, 300u, 301u, 0xFFFFFFFFu})
    {
        EXPECT_TRUE(tick.IsTimeUp(now)) << now;
        EXPECT_EQ(tick.GetLast(), 300u);
    }
}

TEST(TickObj, ANowFromBeforeTheResetNeverFires)
{
    FakeClock clock;
    clock.SetTick(100);
    TickObj tick;
    tick.SetInterval(10);
    // Stands for a time read before someone else reset the timer: 4000 is 1000 ms older than the
    // new start of 5000 and must not count as a long wait.
    DWORD readBeforeReset = 4000;
    clock.SetTick(5000);
    tick.Reset();
    EXPECT_EQ(tick.GetLast(), 5000u);
    EXPECT_FALSE(tick.IsTimeUp(readBeforeReset));
    EXPECT_FALSE(tick.IsTimeUp(5010));
    EXPECT_TRUE(tick.IsTimeUp(5011));
}

TEST(TickObj, KeepsWorkingAcrossTheWrapOfTheClock)
{
    FakeClock clock;
    clock.SetTick(0xFFFFFC18u); // 1000 ms before the wrap
    TickObj tick;
    struct Step
    {
        DWORD now;
        bool up;
    };
    // The third row fires and moves the last firing to 1. From there 0xFFFFFFF0 is 17 ms in the
    // past, 1000 is 999 ms later and 1002 is 1001 ms later, so only the last one fires.
    const Step steps[] = {
        {0xFFFFFFFFu, false}, // 999 ms
        {0u, false},          // 1000 ms
        {1u, true},           // 1001 ms: across the wrap
        {0xFFFFFFF0u, false}, // from before the firing, across the wrap the other way
        {1000u, false},
        {1002u, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(tick.IsTimeUp(s.now), s.up) << std::hex << s.now;
}

TEST(TickManager, SetTickMakesTheTicksBelowIt)
{
    FakeClock clock;
    clock.SetTick(700);
    TickManager ticks;
    EXPECT_EQ(ticks.GetCount(), 0);
    // Setting index 3 in an empty manager also makes 0 to 2, which get the default interval of
    // 1000 and start from the clock's 700.
    ticks.SetTick(3, 250);
    ASSERT_EQ(ticks.GetCount(), 4);
    for (int t = 0; t < 3; ++t)
    {
        ASSERT_NE(ticks.GetTick(t), nullptr);
        EXPECT_EQ(ticks.GetTick(t)->GetInterval(), 1000u) << t;
        EXPECT_EQ(ticks.GetTick(t)->GetLast(), 700u) << t;
    }
    EXPECT_EQ(ticks.GetTick(3)->GetInterval(), 250u);

    // An index that exists already only gets a new interval, and a negative one is ignored, so the
    // count stays 4 both times.
    ticks.SetTick(1, 50);
    ticks.SetTick(-1, 50);
    EXPECT_EQ(ticks.GetCount(), 4);
    EXPECT_EQ(ticks.GetTick(1)->GetInterval(), 50u);

    clock.SetTick(2000);
    ticks.ResetAll();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(ticks.GetTick(t)->GetLast(), 2000u) << t;
}

TEST(TickManager, AnUnsetTickIsLoggedAndNull)
{
    TickManager ticks;
    ticks.SetTick(3, 250);
    LogCapture rec;
    // With ticks 0 to 3 made, 4 is the first index past the end. Each refused lookup leaves one
    // line that names the index asked for.
    EXPECT_EQ(ticks.GetTick(4), nullptr);
    EXPECT_EQ(ticks.GetTick(-1), nullptr);
    using Line = std::pair<int, std::string>;
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {7, "TickManager::GetTick 错误 : TickType = 4"},
                               {7, "TickManager::GetTick 错误 : TickType = -1"},
                           }));
}

TEST(SecCounter, CountsWindowsAndScalesRatesToTheWindowLength)
{
    FakeClock clock;
    SecCounter counter(1000);
    struct Step
    {
        DWORD now;
        int events; // -1: Add(bytes), else AddCount(events)
        DWORD bytes;
        // The window values belong to the window still open, the two rates to the last one closed.
        // They therefore stay at 4 and 160 in the 11700 row, while new events are already being
        // counted.
        DWORD windowStart, windowEvents, windowBytes, eventRate, byteRate;
    };
    // The call that closes a window still counts in it, and the next window starts from zero. At
    // 13000 the window is 2000 ms long with 5 + 1 events and 400 bytes: 6 x 1000 / 2000 = 3 and
    // 400 x 1000 / 2000 = 200.
    const Step steps[] = {
        // The call that opens the first window does not count its event.
        {10000, -1, 100, 10000, 0, 100, 0, 0},
        {10500, -1, 50, 10000, 1, 150, 0, 0},
        {10999, 2, 0, 10000, 3, 150, 0, 0},
        // 1000 ms after the window start: closed with 4 events and 160 bytes.
        {11000, -1, 10, 11000, 0, 0, 4, 160},
        // Two window lengths: the rates are per one window length.
        {11700, 5, 0, 11000, 5, 0, 4, 160},
        {13000, -1, 400, 13000, 0, 0, 3, 200},
    };
    for (const Step& s : steps)
    {
        clock.SetTick(s.now);
        if (s.events < 0)
            counter.Add(s.bytes);
        else
            counter.AddCount(static_cast<DWORD>(s.events));
        EXPECT_EQ(counter.GetWindowStart(), s.windowStart) << s.now;
        EXPECT_EQ(counter.GetWindowEvents(), s.windowEvents) << s.now;
        EXPECT_EQ(counter.GetWindowBytes(), s.windowBytes) << s.now;
        EXPECT_EQ(counter.GetEventRate(), s.eventRate) << s.now;
        EXPECT_EQ(counter.GetByteRate(), s.byteRate) << s.now;
    }
    EXPECT_EQ(counter.GetStartTime(), 10000u);
    // The total runs across windows: 100 + 50 + 10 + 400.
    EXPECT_EQ(counter.GetTotalBytes(), 560u);

    // A reset clears the counts, rates and times but keeps the window length given at
    // construction.
    counter.Reset();
    EXPECT_EQ(counter.GetWindowLength(), 1000u);
    EXPECT_EQ(counter.GetTotalBytes(), 0u);
    EXPECT_EQ(counter.GetWindowStart(), 0u);
    EXPECT_EQ(counter.GetStartTime(), 0u);
    EXPECT_EQ(counter.GetByteRate(), 0u);
}

TEST(SecCounter, RateProductsAreTakenInThirtyTwoBits)
{
    FakeClock clock;
    SecCounter counter(1000);
    clock.SetTick(1);
    counter.Add(5000000);
    clock.SetTick(1001);
    // Brings no bytes of its own: it is there to close the window, 1000 ms after it opened at 1.
    counter.Add(0);
    // 5,000,000 x 1000 does not fit 32 bits: 5e9 - 2^32 = 705,032,704.
    EXPECT_EQ(counter.GetByteRate(), 705032704u / 1000u);
    EXPECT_EQ(counter.GetTotalBytes(), 5000000u);
}

TEST(CFPSCounter, RateIsPassesPerWholeSecond)
{
    FakeClock clock;
    CFPSCounter fps;
    EXPECT_EQ(fps.GetFPS(), 0u);
    clock.SetTick(10000);
    fps.Tick(); // closes the first "second" since 0
    // One pass over the ten whole seconds since 0 is 0 in integer division.
    EXPECT_EQ(fps.GetFPS(), 0u);
    clock.SetTick(10500);
    // These 88, the pass at 11000 and the one at 12500 make the 90.
    for (int i = 0; i < 88; ++i)
        fps.Tick();
    clock.SetTick(11000);
    fps.Tick(); // exactly 1000 ms: still open
    EXPECT_EQ(fps.GetFPS(), 0u);
    clock.SetTick(12500);
    fps.Tick(); // the 90th, 2500 ms after the close: 90 / 2
    EXPECT_EQ(fps.GetFPS(), 45u);
    clock.SetTick(13501);
    // 13501 is 1001 ms after the last close, so the first of the 30 passes closes a second holding
    // just itself, and the other 29 go to the next one.
    for (int i = 0; i < 30; ++i)
        fps.Tick();
    EXPECT_EQ(fps.GetFPS(), 1u) << "the first tick after more than a second closes it";
}

TEST(CTimeCount, MeasuresFromTheLastStart)
{
    FakeClock clock;
    CTimeCount timer;
    clock.SetCounter(1000000);
    // Before any Start the answer is 0, whatever the counter shows.
    EXPECT_EQ(timer.GetElapsedMs(), 0.0);
    timer.Start();
    clock.SetCounter(3500000);
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 2.5);
    // Reading does not stop or restart the measurement: 3,000,000 ns since the start at 1,000,000.
    clock.SetCounter(4000000);
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 3.0);
    clock.SetCounter(10000000);
    timer.Start();
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
    clock.SetCounter(10000250);
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.00025);
}

TEST(CTimeCount, ALapMeasuresAndStartsAgainFromOneReading)
{
    FakeClock clock;
    CTimeCount timer;
    clock.SetCounter(1000000);
    EXPECT_EQ(timer.Lap(), 0.0) << "nothing started, nothing measured";
    timer.Start();
    clock.SetCounter(3000000);
    EXPECT_DOUBLE_EQ(timer.Lap(), 2.0);
    clock.SetCounter(3500000);
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.5) << "from where the last lap ended";
    clock.SetCounter(4500000);
    // GetElapsedMs, too, measures from the end of the last lap, at 3,500,000.
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 1.0);
}
