#pragma once
// Holds the platform clocks at values the test sets, for the life of a test.
#include <cstdint>

#include "foundation/SysClock.h"

class FakeClock
{
public:
    FakeClock()
    {
        s_Tick = 0;
        s_Counter = 0;
        SysClock::SetTickSource([] { return s_Tick; });
        SysClock::SetCounterSource([] { return s_Counter; });
    }
    ~FakeClock()
    {
        SysClock::SetTickSource(nullptr);
        SysClock::SetCounterSource(nullptr);
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void SetTick(DWORD ms) { s_Tick = ms; }
    void SetCounter(int64_t ns) { s_Counter = ns; }

private:
    static inline DWORD s_Tick = 0;
    static inline int64_t s_Counter = 0;
};
