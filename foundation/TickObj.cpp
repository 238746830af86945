#include "TickObj.h"

#include "SysClock.h"

TickObj::TickObj() : m_Last(SysClock::GetTick())
{
}

void TickObj::Reset()
{
    m_Last = SysClock::GetTick();
}

bool TickObj::IsTimeUp(DWORD now)
{
    if (m_Interval == 0)
        return true;
    DWORD passed = now - m_Last;
    // Half the range or more ahead of now means last lies after now: the check
    // comes from before the last reset.
    if (passed >= 0x80000000u)
        return false;
    if (passed <= m_Interval)
        return false;
    m_Last = now;
    return true;
}
