#pragma once
// The process-wide profiler: named enter/leave brackets around the steps of a
// pass, collected per thread into trees of CProfileNode. Callers test the
// profile switch before every Begin and End, so while profiling is off it is
// not touched at all.
#include <mutex>

#include "AIndexListPro.h"
#include "BaseType.h"
#include "CProfileManager.h"

class CProfile
{
public:
    // Made on the first call and never deleted.
    static CProfile* GetInstance();

    // Opens the step `name` on the calling thread (whose profile is made on
    // its first Begin, named "Thread:<id>").
    void Begin(const char* name);
    // Closes the calling thread's innermost step; nothing for a thread
    // that never began one.
    void End();

    int GetManagerCount();
    // The profile at a position of the table; null outside 0 .. count-1.
    CProfileManager* GetManagerAt(int index);

    // Guards the table and every tree in it: held by Begin and End, and by
    // a reader for as long as it walks the trees.
    std::recursive_mutex& GetLock() { return m_Lock; }

    // The platform's ID of the calling thread.
    static DWORD CurrentThreadID();

private:
    CProfile() = default;
    ~CProfile() = default;

    AIndexListPro<DWORD, CProfileManager> m_Managers{true};
    std::recursive_mutex m_Lock; // the critical section, held through CAutoLock
};
