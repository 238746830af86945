// The entry points of PkTimer.so that the server binds by name.
#include "PkTimerManager.h"

// C linkage keeps the names unmangled, so a lookup by plain name finds them, and default
// visibility exports them even when the library is built with hidden symbols.
#define PKTIMER_EXPORT extern "C" __attribute__((visibility("default")))

PKTIMER_EXPORT BOOL PkTimerMgr_CreateTimerGroupFromIni(const char* iniPath)
{
    return PkTimerManager::Instance().LoadGroup(iniPath) ? TRUE : FALSE;
}

// With a null func, timers still run and count down, but their calls are dropped.
PKTIMER_EXPORT void SetPyRunFuncFunc(PkTimerRunFunc func, void* obj)
{
    PkTimerManager::Instance().SetRunFunc(func, obj);
}

// The now given here is the only clock the timers have; between calls no time passes for them.
PKTIMER_EXPORT void PkTimerMgr_Process(DWORD now)
{
    PkTimerManager::Instance().Process(now);
}

PKTIMER_EXPORT void PkTimerMgr_Stop()
{
    PkTimerManager::Instance().StopAll();
}

PKTIMER_EXPORT BOOL PkTimer_RegPyTimer(const char* name, int interval, const char* script, const char* func,
                                       int livecycle, int count, bool start)
{
    return PkTimerManager::Instance().Register(name, interval, script, func, livecycle, count, start) ? TRUE : FALSE;
}

PKTIMER_EXPORT BOOL PkTimer_Start(const char* name, int delay)
{
    return PkTimerManager::Instance().Start(name, delay) ? TRUE : FALSE;
}

PKTIMER_EXPORT BOOL PkTimer_Stop(const char* name)
{
    return PkTimerManager::Instance().Stop(name) ? TRUE : FALSE;
}

PKTIMER_EXPORT BOOL PkTimer_Delete(const char* name)
{
    return PkTimerManager::Instance().Delete(name) ? TRUE : FALSE;
}

// Gives -1 for an unknown or stopped timer, so 0 means due at the next pass.
PKTIMER_EXPORT int PkTimer_GetTimerLeftTime(const char* name)
{
    return PkTimerManager::Instance().LeftTime(name);
}

PKTIMER_EXPORT int PkTimer_GetTimerLivecycle(const char* name)
{
    return PkTimerManager::Instance().Livecycle(name);
}

// The correction shifts one firing only; Process clears it when the timer fires.
PKTIMER_EXPORT BOOL PkTimer_SetTmpTimeCorrect(const char* name, int correct)
{
    return PkTimerManager::Instance().SetCorrect(name, correct) ? TRUE : FALSE;
}

// Gives 0 both for an unknown timer and for one without a correction.
PKTIMER_EXPORT int PkTimer_GetTmpTimeCorrect(const char* name)
{
    return PkTimerManager::Instance().GetCorrect(name);
}
