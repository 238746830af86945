#include "LogFront.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

#include "posix/ErrorReport.h"
#include "posix/ProgramPath.h"

namespace
{
using GetLogFunc = ILogger* (*)();
using LogFreeFunc = void (*)();

// Bound once and never unbound. Start-up binds them on the main thread before
// any other thread exists; the atomics only keep a late first call from two
// threads at once sound.
std::atomic<GetLogFunc> g_GetLog{nullptr};
std::atomic<LogFreeFunc> g_LogFree{nullptr};
std::mutex g_LoadLock;

[[noreturn]] void FailStart(const char* text)
{
    ShowErrorReport(text);
    std::exit(1);
}
} // namespace

void LoadLogLib()
{
    if (g_GetLog.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(g_LoadLock);
    if (g_GetLog.load(std::memory_order_relaxed))
        return;
    void* module = dlopen((GetProgramDir() + "Logvane.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        FailStart("Can't find logvane.so!!!Fail to start server!!!");
    auto getLog = reinterpret_cast<GetLogFunc>(dlsym(module, "GetLog"));
    if (!getLog)
        FailStart("Can't find GetLog function in logvane module!!!Fail to start server!!!");
    auto logFree = reinterpret_cast<LogFreeFunc>(dlsym(module, "Log_Free"));
    if (!logFree)
        FailStart("Can't find Log_Free function in logvane module!!!Fail to start server!!!");
    g_LogFree.store(logFree, std::memory_order_relaxed);
    g_GetLog.store(getLog, std::memory_order_release);
}

ILogger* GetLog()
{
    GetLogFunc getLog = g_GetLog.load(std::memory_order_acquire);
    if (!getLog)
    {
        LoadLogLib();
        getLog = g_GetLog.load(std::memory_order_acquire);
    }
    return getLog();
}

void ReleaseLog()
{
    LoadLogLib();
    g_LogFree.load(std::memory_order_acquire)();
}
