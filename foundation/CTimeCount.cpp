/*
 * Reads a counter at Start and at each later query and turns the difference into milliseconds; the
 * query's reading stays in m_Stop for Lap to reuse.
 */
#include "CTimeCount.h"

#include "SysClock.h"

CTimeCount::CTimeCount() : m_Frequency(SysClock::kCounterFrequency)
{
}

void CTimeCount::Start()
{
    m_Start = SysClock::GetCounter();
    m_Started = true;
}

double CTimeCount::GetElapsedMs()
{
    if (!m_Started)
        return 0;
    m_Stop = SysClock::GetCounter();
    m_Elapsed = static_cast<double>(m_Stop - m_Start);
    return m_Elapsed / m_Frequency * 1000;
}

double CTimeCount::Lap()
{
    const double elapsed = GetElapsedMs();
    m_Start = m_Stop;
    return elapsed;
}
