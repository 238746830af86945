#pragma once
// A numbered table of interval timers: each step of a controller or object
// runs when its tick number fires. The table only grows.
#include "AList.h"
#include "BaseType.h"
#include "TickObj.h"

class TickManager
{
public:
    TickManager() : m_Ticks(true, 10) {}

    // Makes the timers up to type (new ones start now with 1000 ms) and sets
    // the interval of the one at type. A negative type does nothing.
    void SetTick(int type, DWORD intervalMs);

    // The timer at type; a type never set is logged and gives null.
    TickObj* GetTick(int type);

    // Starts every interval now.
    void ResetAll();

    int GetCount() const { return m_Ticks.GetCount(); }

private:
    AList<TickObj> m_Ticks;
};
