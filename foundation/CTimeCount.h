#pragma once
// A high-resolution stopwatch for single steps: Start, then the milliseconds
// since as often as wanted.
#include <cstdint>

class CTimeCount
{
public:
    CTimeCount();

    void Start();
    // 0 before the first Start; else the milliseconds since the last Start.
    double GetElapsedMs();
    // The milliseconds since the last Start or Lap, and a start from the same
    // reading of the clock: runs timed one after the other read it once each.
    double Lap();

private:
    int64_t m_Start = 0;
    int64_t m_Stop = 0;
    double m_Frequency;
    double m_Elapsed = 0;
    bool m_Started = false;
};
