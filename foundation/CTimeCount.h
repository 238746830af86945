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

private:
    int64_t m_Start = 0;
    int64_t m_Stop = 0;
    double m_Frequency;
    double m_Elapsed = 0;
    bool m_Started = false;
};
