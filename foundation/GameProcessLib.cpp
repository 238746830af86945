/*
 * Forwards plain function calls to pointers looked up by name in a shared library at run time. The
 * wrappers fetch their pointer through Entries, which loads the library on demand and returns the
 * one table that all threads share. BindAll fills that table under a once flag, and g_Loaded lets
 * later calls skip the work of building a path. A library that cannot be loaded, or that lacks a
 * required entry, ends the process, so the wrappers call their pointers without a null check.
 */
#include "GameProcessLib.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

#include "posix/ErrorReport.h"
#include "posix/ProgramPath.h"

namespace
{
const char* const kLibFile = "Tollgrove.so";

struct GameProcessEntries
{
    GetGameServerProcessFunc GetGameServerProcess = nullptr;
    FreeGameServerProcessFunc FreeGameServerProcess = nullptr;
    GetThreadManagerInterfaceFunc GetThreadManagerInterface = nullptr;
    NewMMORPGPacketQueueFunc NewMMORPGPacketQueue = nullptr;
    FreeMMORPGPacketQueueFunc FreeMMORPGPacketQueue = nullptr;
    NewPackageDispatcherFunc NewPackageDispatcher = nullptr;
    FreePackageDispatcherFunc FreePackageDispatcher = nullptr;
    PackRecorderAddRecorderFunc AddRecorder = nullptr;
    PackRecorderSetEnableAllFunc SetEnableAll = nullptr;
    PackRecorderCreateFormFunc CreateForm = nullptr;
    PackRecorderShowFormFunc ShowForm = nullptr;
    PackRecorderFreeFormFunc FreeForm = nullptr;
    // Optional: null when the library does not have it.
    TollgroveSetLinkBudgetsFunc SetLinkBudgets = nullptr;
};

// Bound once and never unbound: packets made on any thread reach the library.
GameProcessEntries g_Entries;
// Threads that arrive during the first load wait here until it is done, so none reads a
// half-filled table. Once it is done, a call with a different path changes nothing.
std::once_flag g_LoadOnce;
// Set only after g_Entries is filled, so a thread that reads true also sees the finished table.
std::atomic<bool> g_Loaded{false};

[[noreturn]] void FailStart(const std::string& text)
{
    ShowErrorReport(text);
    std::exit(1);
}

// Func is deduced from the slot, so the cast follows the slot's declared type. dlsym matches the
// name alone: a function exported with another signature would still bind.
template <typename Func>
void Bind(void* module, const char* name, Func& slot)
{
    slot = reinterpret_cast<Func>(dlsym(module, name));
    if (!slot)
        FailStart(std::string("Can't find ") + name + " function in " + kLibFile + " module!!!Fail to start server!!!");
}

void BindAll(const std::string& path)
{
    // RTLD_NOW resolves the library's own undefined functions at this point, so a missing
    // dependency fails at start and not in a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        FailStart(std::string("Can't find ") + kLibFile + "!!!Fail to start server!!!");
    // Collected in a local and copied out at the end, so g_Entries changes only when each required
    // entry has been found.
    GameProcessEntries e;
    Bind(module, "GetGameServerProcess", e.GetGameServerProcess);
    Bind(module, "FreeGameServerProcess", e.FreeGameServerProcess);
    Bind(module, "GetThreadManagerInterface", e.GetThreadManagerInterface);
    Bind(module, "NewMMORPGPacketQueue", e.NewMMORPGPacketQueue);
    Bind(module, "FreeMMORPGPacketQueue", e.FreeMMORPGPacketQueue);
    Bind(module, "NewPackageDispatcher", e.NewPackageDispatcher);
    Bind(module, "FreePackageDispatcher", e.FreePackageDispatcher);
    Bind(module, "PackRecorder_AddRecorder", e.AddRecorder);
    Bind(module, "PackRecorder_SetEnableAll", e.SetEnableAll);
    Bind(module, "PackRecorder_CreateForm", e.CreateForm);
    Bind(module, "PackRecorder_ShowForm", e.ShowForm);
    Bind(module, "PackRecorder_FreeForm", e.FreeForm);
    // Looked up without Bind, which would end the process over a missing name.
    // SetGameServerLinkBudgets tests this pointer before use.
    e.SetLinkBudgets = reinterpret_cast<TollgroveSetLinkBudgetsFunc>(dlsym(module, "Tollgrove_SetLinkBudgets"));
    g_Entries = e;
}

const GameProcessEntries& Entries()
{
    LoadGameProcessLib();
    return g_Entries;
}
} // namespace

void LoadGameProcessLibFile(const std::string& path)
{
    std::call_once(g_LoadOnce, [&] {
        BindAll(path);
        g_Loaded.store(true);
    });
}

void LoadGameProcessLib()
{
    // Once bound, no path is built: objects that give back what the library
    // made (a player's packet queue) may do so while the process ends, when
    // the program's directory is gone.
    if (g_Loaded.load())
        return;
    // The two parts are joined as they stand, so GetProgramDir has to supply the trailing slash.
    LoadGameProcessLibFile(GetProgramDir() + kLibFile);
}

IGameServerProcess* GetGameServerProcess()
{
    return Entries().GetGameServerProcess();
}

void FreeGameServerProcess()
{
    Entries().FreeGameServerProcess();
}

IThreadManager* GetThreadManagerInterface()
{
    return Entries().GetThreadManagerInterface();
}

ZvPacketQueue* NewMMORPGPacketQueue()
{
    return Entries().NewMMORPGPacketQueue();
}

void FreeMMORPGPacketQueue(ZvPacketQueue* queue)
{
    Entries().FreeMMORPGPacketQueue(queue);
}

IPackageDispatcher* NewPackageDispatcher()
{
    return Entries().NewPackageDispatcher();
}

void FreePackageDispatcher(IPackageDispatcher* dispatcher)
{
    Entries().FreePackageDispatcher(dispatcher);
}

void PackRecorder_AddRecorder(const char* name, int kind, bool enable)
{
    Entries().AddRecorder(name, kind, enable);
}

void PackRecorder_SetEnableAll(bool enable)
{
    Entries().SetEnableAll(enable);
}

bool SetGameServerLinkBudgets(int sendBytes, int receiveBytes)
{
    TollgroveSetLinkBudgetsFunc set = Entries().SetLinkBudgets;
    if (!set)
        return false;
    set(sendBytes, receiveBytes);
    return true;
}
