/*
 * Binds a shared library's exported functions at run time and forwards each wrapper to the address
 * found for it. LoadGameDataLib fills g_Entries in EntryIndex order and sets g_Module only once
 * every symbol is there, so a load is all or nothing. The wrappers go through Call, which turns an
 * unbound entry into a null result or no action.
 */
#include "GameDataLib.h"

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

#include "LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
// The entries in binding order: exported symbol and the name the failure line gives.
enum EntryIndex
{
    // The values index both kEntries and g_Entries, so a new entry needs its row in kEntries at
    // the same position.
    eGetGameDataPtr,
    eReleaseGameDataPtr,
    eRegPyInterface,
    eGetBrindlemoor,
    eFreeBrindlemoor,
    eShareLock,
    eReleaseShareLock,
    eWaitForShareLock,
    eGetMapFileLoader,
    eEntryCount,
};

struct Entry
{
    const char* symbol;
    const char* name;
};

const Entry kEntries[eEntryCount] = {
    {"GameData_GetGameDataPtr", "GetGameDataPtr"},     {"GameData_ReleaseGameDataPtr", "ReleaseGameDataPtr"},
    {"GameData_RegPyInterface", "RegPyInterface"},     {"GameData_GetBrindlemoor", "GetBrindlemoor"},
    {"GameData_FreeBrindlemoor", "FreeBrindlemoor"},   {"GameData_ShareLock", "ShareLock"},
    {"GameData_ReleaseShareLock", "ReleaseShareLock"}, {"GameData_WaitForShareLock", "WaitForShareLock"},
    {"GameData_GetMapFileLoader", "GetMapFileLoader"},
};

void* g_Module = nullptr;
void* g_Entries[eEntryCount] = {};

template <class Result>
Result Call(EntryIndex index, Result fallback)
{
    // Result must match what the library's function really returns; the cast from void* checks
    // nothing.
    void* entry = g_Entries[index];
    return entry ? reinterpret_cast<Result (*)()>(entry)() : fallback;
}

void Call(EntryIndex index)
{
    if (void* entry = g_Entries[index])
        reinterpret_cast<void (*)()>(entry)();
}

void ClearEntries()
{
    for (void*& entry : g_Entries)
        entry = nullptr;
}
} // namespace

bool LoadGameDataLib(const std::string& file)
{
    // With a library already loaded, file is not even looked at: another name needs
    // FreeGameDataLib first.
    if (g_Module)
        return true;
    // "a.so" becomes GetProgramDir() + "a.so", while "./a.so" holds a slash and is used as given.
    std::string path = file.find('/') == std::string::npos ? GetProgramDir() + file : file;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
    {
        // The code says why: the file is missing or unreadable (its errno), or it
        // is there but is no library that loads (ENOEXEC).
        int code = access(path.c_str(), R_OK) == 0 ? ENOEXEC : errno;
        GetLog()->SystemError("LoadLibrary(%s) failed! Error Code = %d", file.c_str(), code);
        return false;
    }
    bool complete = true;
    // A miss does not end the loop, so one run logs every absent symbol.
    for (int i = 0; i < eEntryCount; ++i)
    {
        g_Entries[i] = dlsym(module, kEntries[i].symbol);
        if (!g_Entries[i])
        {
            GetLog()->SystemError("GetProcAddress() failed! Func name = %s, Error Code = %d", kEntries[i].name, ENOENT);
            complete = false;
        }
    }
    if (!complete)
    {
        ClearEntries();
        dlclose(module);
        return false;
    }
    g_Module = module;
    return true;
}

void FreeGameDataLib()
{
    // Cleared before dlclose, so no wrapper is left with an address in unmapped code.
    ClearEntries();
    if (g_Module)
    {
        dlclose(g_Module);
        g_Module = nullptr;
    }
}

IGameData* GameData_GetGameDataPtr()
{
    return Call<IGameData*>(eGetGameDataPtr, nullptr);
}

void GameData_ReleaseGameDataPtr()
{
    Call(eReleaseGameDataPtr);
}

void GameData_RegPyInterface()
{
    Call(eRegPyInterface);
}

ISysTableShareData* GameData_GetBrindlemoor()
{
    return Call<ISysTableShareData*>(eGetBrindlemoor, nullptr);
}

ISysTableShareData* GetSysTableShareData()
{
    return GameData_GetBrindlemoor();
}

void GameData_FreeBrindlemoor()
{
    Call(eFreeBrindlemoor);
}

void GameData_ShareLock()
{
    Call(eShareLock);
}

void GameData_ReleaseShareLock()
{
    Call(eReleaseShareLock);
}

void GameData_WaitForShareLock()
{
    Call(eWaitForShareLock);
}

IMapFileLoader* GameData_GetMapFileLoader()
{
    return Call<IMapFileLoader*>(eGetMapFileLoader, nullptr);
}
