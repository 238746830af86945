/*
 * Divides the passes by whole elapsed seconds: 150 passes in 2500 ms give 75.
 */
#include "CFPSCounter.h"

#include "SysClock.h"

void CFPSCounter::Tick()
{
    ++m_Frames;
    DWORD now = SysClock::GetTick();
    DWORD passed = now - m_Last;
    if (passed <= 1000)
        return;
    m_FPS = m_Frames / (passed / 1000);
    m_Last = now;
    m_Frames = 0;
}
