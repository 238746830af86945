#pragma once
// The platform clocks, with a seam that tests can hold:
// - the millisecond clock: milliseconds of the monotonic clock as an unsigned
//   32-bit number that wraps after 2^32 ms, as the interval timers expect;
// - the high-resolution counter: monotonic nanoseconds.
#include <cstdint>

#include "BaseType.h"

class SysClock
{
public:
    using TickSource = DWORD (*)();
    using CounterSource = int64_t (*)();

    // Counts of the high-resolution counter per second.
    static constexpr double kCounterFrequency = 1e9;

    // The millisecond clock now.
    static DWORD GetTick();
    // The high-resolution counter now.
    static int64_t GetCounter();

    // Tests replace a clock with their own; null gives the platform's back.
    static void SetTickSource(TickSource source);
    static void SetCounterSource(CounterSource source);
};
