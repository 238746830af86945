/*
 * Loads an optional library at run time and forwards reports and settings to it. Both forwarding
 * functions go through EnsureCollector, which loads and initialises on first use, so callers need
 * no set-up call. The state is kept in file-level variables: a tried load with no module means the
 * library stays unavailable to them.
 */
#include "CollectorProxy.h"

#include <dlfcn.h>
#include <string>

#include "LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
bool g_LoadTried = false;
void* g_Module = nullptr;
EventReportEasyInitFunc g_EasyInit = nullptr;
EventReportEasyCleanupFunc g_EasyCleanup = nullptr;
EventReportAFunc g_Report = nullptr;
InstallEventReportAFunc g_Install = nullptr;
SetEventReportParamAFunc g_SetParam = nullptr;
bool g_EasyInited = false;

template <class F> bool Bind(F& entry, const char* name)
{
    entry = reinterpret_cast<F>(dlsym(g_Module, name));
    return entry != nullptr;
}
} // namespace

bool LoadCollecterDll()
{
    // Set before the attempt, so that a failure is remembered too and EnsureCollector does not
    // search the disk again for each report.
    g_LoadTried = true;
    // Only the program's own directory: a library planted in the parent or
    // the current directory would run inside the server.
    std::string path = GetProgramDir() + "VorlithCollector.so";
    g_Module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_Module)
    {
        GetLog()->Info("LoadCollecterDll Fail");
        return false;
    }
    GetLog()->Info("LoadCollecterDll Ok!  path: %s", path.c_str());
    // All five entries must bind, since the forwarding calls use their pointers without a further
    // check.
    if (!Bind(g_EasyInit, "EventReportEasyInit") || !Bind(g_EasyCleanup, "EventReportEasyCleanup") ||
        !Bind(g_Report, "EventReportA") || !Bind(g_Install, "InstallEventReportA") ||
        !Bind(g_SetParam, "SetEventReportParamA"))
    {
        dlclose(g_Module);
        g_Module = nullptr;
        // The entries bound so far point into the library just closed, so they are cleared along
        // with the handle.
        g_EasyInit = nullptr;
        g_EasyCleanup = nullptr;
        g_Report = nullptr;
        g_Install = nullptr;
        g_SetParam = nullptr;
        return false;
    }
    return true;
}

bool EnsureCollector()
{
    if (g_LoadTried && !g_Module)
        return false;
    if (!g_LoadTried && !LoadCollecterDll())
        return false;
    if (!g_EasyInited)
    {
        g_EasyInited = true;
        g_EasyInit();
    }
    return true;
}

bool ReportEvent(const char* sessionID, const char* productID, const char* zoneName, const char* operatorID,
                 int eventID, const char* text)
{
    if (!EnsureCollector())
        return false;
    return g_Report(sessionID, productID, zoneName, operatorID, eventID, text) != FALSE;
}

bool SetReportParam(const char* appID, const char* secret)
{
    if (!EnsureCollector())
        return false;
    return g_SetParam(appID, secret) != FALSE;
}
