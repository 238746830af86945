#pragma once
// One interval timer on the millisecond clock. It fires when strictly more
// than its interval has passed since it last fired or was reset, and firing
// starts the next interval at the moment of the check.
#include "BaseType.h"

class TickObj
{
public:
    TickObj();

    void SetInterval(DWORD ms) { m_Interval = ms; }
    DWORD GetInterval() const { return m_Interval; }
    DWORD GetLast() const { return m_Last; }

    // Starts the interval now.
    void Reset();

    // Whether the timer fires at now, the clock value the caller works with
    // (often read once per pass). Interval 0 fires at every call. A now taken
    // before the last reset or firing never fires it: on the wrapping clock
    // that is a now less than half the clock's range behind last, so a timer
    // keeps working across the wrap of the 32-bit clock.
    bool IsTimeUp(DWORD now);

private:
    DWORD m_Last;
    DWORD m_Interval = 1000;
};
