#pragma once
// The front of the shared-data library (Brindlemoor.so): LoadGameDataLib binds
// its nine entries, and the wrappers below call them. Before a successful load
// (or after FreeGameDataLib) every wrapper does nothing and returns null.
// Loaded and freed on the main thread.
#include <string>

#include "IGameData.h"
#include "IMapFileLoader.h"
#include "ISysTableShareData.h"

// Loads the library (a name without "/" is looked for beside the executable)
// and binds every entry. A failed load logs SystemError "LoadLibrary(%s) failed!
// Error Code = %d"; each missing entry logs its own SystemError line and the
// library is unloaded again. True when already loaded.
bool LoadGameDataLib(const std::string& file);
// Forgets the entries and unloads the library. Shares in the library's
// records (an item's item type) are let go by the library's own code: every
// item must be gone before.
void FreeGameDataLib();

IGameData* GameData_GetGameDataPtr();
void GameData_ReleaseGameDataPtr();
// Registers the library's script module in the running interpreter.
void GameData_RegPyInterface();
// The block shared with the other map servers of the machine; opened on the
// first call. GetSysTableShareData is the same call.
ISysTableShareData* GameData_GetBrindlemoor();
ISysTableShareData* GetSysTableShareData();
void GameData_FreeBrindlemoor();
// The lock over the shared tables, across the processes of the machine;
// ShareLock and ReleaseShareLock pair up on one thread and may nest.
void GameData_ShareLock();
void GameData_ReleaseShareLock();
// Waits until no other process holds the share lock.
void GameData_WaitForShareLock();
IMapFileLoader* GameData_GetMapFileLoader();
