/*
 * Loads a required library once and creates configuration readers through it. CreateConfig loads
 * on demand, so no earlier call is needed; FailStart does not return, so code after each check can
 * rely on the pointer.
 */
#include "ConfigProxy.h"

#include <cstdlib>
#include <dlfcn.h>

#include "posix/ErrorReport.h"
#include "posix/ProgramPath.h"

namespace
{
void* g_Module = nullptr;
CreateConfigFunc g_CreateConfig = nullptr;
FreeConfigFunc g_FreeConfig = nullptr; // bound so the library is whole; readers live for the run

[[noreturn]] void FailStart(const char* text)
{
    ShowErrorReport(text);
    std::exit(1);
}
} // namespace

void LoadConfigLib()
{
    if (g_Module)
        return;
    // RTLD_NOW resolves the library's functions here, so an unresolved one stops the start instead
    // of a later call.
    g_Module = dlopen((GetProgramDir() + "RmConfig.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_Module)
        FailStart("Can't find RmConfig.so!!!Fail to start server!!!");
    g_CreateConfig = reinterpret_cast<CreateConfigFunc>(dlsym(g_Module, "CreateConfig"));
    if (!g_CreateConfig)
        FailStart("Can't find CreateConfig function in RmConfig module!!!Fail to start server!!!");
    g_FreeConfig = reinterpret_cast<FreeConfigFunc>(dlsym(g_Module, "FreeConfig"));
    if (!g_FreeConfig)
        FailStart("Can't find FreeConfig function in RmConfig module!!!Fail to start server!!!");
}

IConfig* CreateConfig()
{
    LoadConfigLib();
    return g_CreateConfig();
}
