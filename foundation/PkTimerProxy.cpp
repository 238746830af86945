/*
 * Opens the timer library at run time and forwards timer calls to it through function pointers.
 * InitPkTimer must come first, since it loads the module and fills the pointers that the other
 * calls test. A null pointer turns its call into a no-op or a default answer, so callers need no
 * check of their own. The pointers are plain globals, shared by every map manager in the process.
 */
#include "PkTimerProxy.h"

#include <dlfcn.h>
#include <string>

#include "LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
void* g_Module = nullptr;
PkTimerMgr_CreateTimerGroupFromIniFunc g_CreateTimerGroupFromIni = nullptr;
SetPyRunFuncFuncFunc g_SetPyRunFuncFunc = nullptr;
PkTimerMgr_ProcessFunc g_Process = nullptr;
PkTimerMgr_StopFunc g_StopAll = nullptr;
PkTimer_RegPyTimerFunc g_RegPyTimer = nullptr;
PkTimer_StartFunc g_Start = nullptr;
PkTimer_StopFunc g_Stop = nullptr;
PkTimer_DeleteFunc g_Delete = nullptr;
PkTimer_GetTimerLeftTimeFunc g_GetTimerLeftTime = nullptr;
PkTimer_GetTimerLivecycleFunc g_GetTimerLivecycle = nullptr;
PkTimer_SetTmpTimeCorrectFunc g_SetTmpTimeCorrect = nullptr;
PkTimer_GetTmpTimeCorrectFunc g_GetTmpTimeCorrect = nullptr;
PkTimerView_InitFunc g_ViewInit = nullptr;
PkTimerView_RefreshFunc g_ViewRefresh = nullptr;
PkTimerView_ReleaseFunc g_ViewRelease = nullptr;

template <class F> bool Bind(F& entry, const char* name)
{
    // A failed lookup stores null here, even over an entry bound by an earlier load.
    entry = reinterpret_cast<F>(dlsym(g_Module, name));
    if (entry)
        return true;
    GetLog()->Error("Can't find %s function in PkTimer module!!!", name);
    return false;
}
} // namespace

bool LoadTimerLib()
{
    // Every call loads again: with several hosted maps each map manager hands
    // the library its group file once more. The loader returns the module
    // already loaded, and the library reads a group file only once.
    void* module = dlopen((GetProgramDir() + "PkTimer.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    // Returning here leaves the module and entries of an earlier successful load in use.
    if (!module)
    {
        GetLog()->Error("Can't find PkTimer.so!!!");
        return false;
    }
    // The new reference is taken before the old one is dropped, so the count goes 1, 2, 1 and
    // never reaches 0, which could unmap the code behind the bound pointers.
    if (g_Module)
        dlclose(g_Module); // one reference is enough; the module stays loaded
    g_Module = module;
    // The order matters when an entry is missing: on a first load without PkTimer_Start,
    // RegPyTimer works, while StopTimer does nothing and GetTimerLeftTime gives -1.
    return Bind(g_CreateTimerGroupFromIni, "PkTimerMgr_CreateTimerGroupFromIni") &&
           Bind(g_SetPyRunFuncFunc, "SetPyRunFuncFunc") && Bind(g_Process, "PkTimerMgr_Process") &&
           Bind(g_StopAll, "PkTimerMgr_Stop") && Bind(g_RegPyTimer, "PkTimer_RegPyTimer") &&
           Bind(g_Start, "PkTimer_Start") && Bind(g_Stop, "PkTimer_Stop") && Bind(g_Delete, "PkTimer_Delete") &&
           Bind(g_GetTimerLeftTime, "PkTimer_GetTimerLeftTime") &&
           Bind(g_GetTimerLivecycle, "PkTimer_GetTimerLivecycle") &&
           Bind(g_SetTmpTimeCorrect, "PkTimer_SetTmpTimeCorrect") &&
           Bind(g_GetTmpTimeCorrect, "PkTimer_GetTmpTimeCorrect") && Bind(g_ViewInit, "PkTimerView_Init") &&
           Bind(g_ViewRefresh, "PkTimerView_Refresh") && Bind(g_ViewRelease, "PkTimerView_Release");
}

void InitPkTimer(const char* iniPath, PkTimerRunFunc func, void* obj)
{
    if (!LoadTimerLib())
        return;
    g_CreateTimerGroupFromIni(iniPath);
    // Setting the routine after the group file is read is early enough, because timers fire only
    // inside ProcessTimers.
    g_SetPyRunFuncFunc(func, obj);
}

void ProcessTimers(DWORD now)
{
    if (g_Process)
        g_Process(now);
}

void StopTimers()
{
    if (g_StopAll)
        g_StopAll();
}

void RegPyTimer(const char* name, int interval, const char* script, const char* func, int livecycle, int count,
                bool start)
{
    if (g_RegPyTimer)
        g_RegPyTimer(name, interval, script, func, livecycle, count, start);
}

void StartTimer(const char* name, int delay)
{
    if (g_Start)
        g_Start(name, delay);
}

void StopTimer(const char* name)
{
    if (g_Stop)
        g_Stop(name);
}

void DeleteTimer(const char* name)
{
    if (g_Delete)
        g_Delete(name);
}

int GetTimerLeftTime(const char* name)
{
    return g_GetTimerLeftTime ? g_GetTimerLeftTime(name) : -1;
}

int GetTimerLivecycle(const char* name)
{
    // The default is -1 because 0 already means a timer without end.
    return g_GetTimerLivecycle ? g_GetTimerLivecycle(name) : -1;
}

void SetTmpTimeCorrect(const char* name, int correct)
{
    if (g_SetTmpTimeCorrect)
        g_SetTmpTimeCorrect(name, correct);
}

int GetTmpTimeCorrect(const char* name)
{
    // 0 stands for no correction, so a script can add it to a time without effect.
    return g_GetTmpTimeCorrect ? g_GetTmpTimeCorrect(name) : 0;
}
