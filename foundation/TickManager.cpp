/*
 * Grows the timer table on demand and hands timers out by index.
 */
#include "TickManager.h"

#include "LogFront.h"

void TickManager::SetTick(int type, DWORD intervalMs)
{
    if (type < 0)
        return;
    // Fills the gaps too: type 3 on an empty table makes timers 0 to 3, so ResetAll finds one at
    // each index.
    while (m_Ticks.GetCount() <= type)
        m_Ticks.Add(new TickObj());
    m_Ticks.GetAt(type)->SetInterval(intervalMs);
}

TickObj* TickManager::GetTick(int type)
{
    TickObj* tick = m_Ticks.GetAt(type);
    if (!tick)
        GetLog()->SystemError("TickManager::GetTick 错误 : TickType = %d", type);
    return tick;
}

void TickManager::ResetAll()
{
    for (int i = 0; i < m_Ticks.GetCount(); ++i)
        m_Ticks.GetAt(i)->Reset();
}
