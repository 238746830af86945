#include "SecCounter.h"

#include "SysClock.h"

void SecCounter::Reset()
{
    DWORD window = m_WindowLength;
    *this = SecCounter(window);
}

void SecCounter::Add(DWORD bytes)
{
    Add(bytes, SysClock::GetTick());
}

void SecCounter::AddCount(DWORD n)
{
    m_WindowEvents += n;
    Update();
}

void SecCounter::Update()
{
    Update(SysClock::GetTick());
}

void SecCounter::Update(DWORD now)
{
    // The call that opens the first window does not count its event; its
    // bytes stay counted.
    if (m_WindowStart == 0)
    {
        m_WindowStart = now;
        m_WindowEvents = 0;
    }
    if (m_StartTime == 0)
        m_StartTime = now;
    DWORD elapsed = now - m_WindowStart;
    if (elapsed < m_WindowLength || elapsed == 0)
        return;
    // Both products are taken in 32 bits, as the rates always were.
    m_EventRate = static_cast<DWORD>(m_WindowLength * m_WindowEvents) / elapsed;
    m_ByteRate = static_cast<DWORD>(m_WindowBytes * m_WindowLength) / elapsed;
    m_WindowEvents = 0;
    m_WindowBytes = 0;
    m_WindowStart = now;
}
