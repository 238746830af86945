#pragma once
// Counts events and bytes over a time window (each player counts what it
// sends and receives). When a window of at least its length has passed, the
// counts of that window become rates scaled to one window length.
#include <cstdint>

#include "BaseType.h"

class SecCounter
{
public:
    explicit SecCounter(DWORD windowMs) : m_WindowLength(windowMs) {}

    // Zeroes everything except the window length.
    void Reset();

    // One event of bytes bytes.
    void Add(DWORD bytes);
    // The same at a millisecond time the caller read: a send to many players
    // reads the clock once for all of their counters, and most of those adds
    // fall inside an open window, so that case costs three additions.
    void Add(DWORD bytes, DWORD now)
    {
        m_TotalBytes += bytes;
        m_WindowBytes += bytes;
        m_WindowEvents += 1;
        if (m_WindowStart != 0 && m_StartTime != 0 && now - m_WindowStart < m_WindowLength)
            return;
        Update(now);
    }
    // n events.
    void AddCount(DWORD n);
    // Closes the window when it has lasted its length.
    void Update();

    DWORD GetStartTime() const { return m_StartTime; }
    DWORD GetWindowStart() const { return m_WindowStart; }
    DWORD GetEventRate() const { return m_EventRate; }
    DWORD GetWindowEvents() const { return m_WindowEvents; }
    DWORD GetWindowLength() const { return m_WindowLength; }
    DWORD GetByteRate() const { return m_ByteRate; }
    DWORD GetWindowBytes() const { return m_WindowBytes; }
    uint64_t GetTotalBytes() const { return m_TotalBytes; }

private:
    void Update(DWORD now);

    DWORD m_StartTime = 0;
    DWORD m_WindowStart = 0;
    DWORD m_EventRate = 0;
    DWORD m_WindowEvents = 0;
    DWORD m_WindowLength;
    DWORD m_ByteRate = 0;
    DWORD m_WindowBytes = 0;
    uint64_t m_TotalBytes = 0;
};
