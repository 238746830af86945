// The shared-data library: the entries that the server's loader binds. One game
// data object, one shared block and one map list per process.
#include <memory>
#include <mutex>

#include "core/GameData.h"
#include "core/MapFileLoader.h"
#include "core/ShareLock.h"
#include "core/SysTableShareData.h"
#include "posix/ProgramPath.h"

namespace
{
// The library's objects, declared so that they go in the right order when the
// library is unloaded or the process ends without letting them go first: the
// shared tables detach while the lock they take is still there.
std::once_flag g_LockMade;
std::unique_ptr<ShareLock> g_ShareLock;
std::unique_ptr<GameData> g_GameData;
std::unique_ptr<SysTableShareData> g_Share;

ShareLock& TheShareLock()
{
    std::call_once(g_LockMade, [] { g_ShareLock = std::make_unique<ShareLock>(SysTableShareData::DefaultName()); });
    return *g_ShareLock;
}

void Connect()
{
    if (g_GameData)
        g_GameData->SetShare(g_Share.get());
    if (g_Share)
        g_Share->SetRefreshHandler([](DWORD checksum) {
            if (g_GameData)
                g_GameData->RefreshFromShare(checksum);
        });
}
} // namespace

#define BRINDLEMOOR_EXPORT __attribute__((visibility("default")))

extern "C" {

BRINDLEMOOR_EXPORT IGameData* GameData_GetGameDataPtr()
{
    if (!g_GameData)
    {
        g_GameData = std::make_unique<GameData>(GetProgramDir() + "GameData/");
        Connect();
    }
    return g_GameData.get();
}

BRINDLEMOOR_EXPORT void GameData_ReleaseGameDataPtr()
{
    g_GameData.reset();
}

// The library's script types are not offered to scripts yet: there is no script
// module of this library to register, so registering does nothing.
BRINDLEMOOR_EXPORT void GameData_RegPyInterface() {}

BRINDLEMOOR_EXPORT ISysTableShareData* GameData_GetBrindlemoor()
{
    if (!g_Share)
    {
        auto share = std::make_unique<SysTableShareData>(SysTableShareData::DefaultName(), TheShareLock());
        if (!share->Attach())
            return nullptr;
        g_Share = std::move(share);
        Connect();
    }
    return g_Share.get();
}

BRINDLEMOOR_EXPORT void GameData_FreeBrindlemoor()
{
    if (g_GameData)
        g_GameData->SetShare(nullptr);
    g_Share.reset();
}

BRINDLEMOOR_EXPORT void GameData_ShareLock()
{
    TheShareLock().Lock();
}

BRINDLEMOOR_EXPORT void GameData_ReleaseShareLock()
{
    TheShareLock().Unlock();
}

BRINDLEMOOR_EXPORT void GameData_WaitForShareLock()
{
    TheShareLock().Wait();
}

BRINDLEMOOR_EXPORT IMapFileLoader* GameData_GetMapFileLoader()
{
    static MapFileLoader loader;
    return &loader;
}
}
