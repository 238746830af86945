#include "LogFront.h"

#include <cstdlib>
#include <dlfcn.h>

#include "platform/posix/ErrorReport.h"
#include "platform/posix/ProgramPath.h"

namespace
{
using GetLogFunc = ILogger* (*)();
using LogFreeFunc = void (*)();

// Bound once on the main thread before any other thread exists, never unbound.
void* g_LogModule = nullptr;
GetLogFunc g_GetLog = nullptr;
LogFreeFunc g_LogFree = nullptr;

[[noreturn]] void FailStart(const char* text)
{
    ShowErrorReport(text);
    std::exit(1);
}
} // namespace

void LoadLogLib()
{
    if (g_GetLog)
        return;
    g_LogModule = dlopen((GetProgramDir() + "Logvane.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_LogModule)
        FailStart("Can't find logvane.so!!!Fail to start server!!!");
    g_GetLog = reinterpret_cast<GetLogFunc>(dlsym(g_LogModule, "GetLog"));
    if (!g_GetLog)
        FailStart("Can't find GetLog function in logvane module!!!Fail to start server!!!");
    g_LogFree = reinterpret_cast<LogFreeFunc>(dlsym(g_LogModule, "Log_Free"));
    if (!g_LogFree)
    {
        g_GetLog = nullptr;
        FailStart("Can't find Log_Free function in logvane module!!!Fail to start server!!!");
    }
}

ILogger* GetLog()
{
    if (!g_GetLog)
        LoadLogLib();
    return g_GetLog();
}

void ReleaseLog()
{
    LoadLogLib();
    g_LogFree();
}
