/*
 * Copies the map's state into the block shared with the map manager and takes an administrator
 * command back out of it. Update passes a time gate, fetches the block through the current world
 * manager, writes the counters, the logger's flags and, in the error state, its two status texts,
 * and last hands a waiting command to the client scripts. Between calls it keeps only the time of
 * the last attempt.
 */
#include "ShareViewUpdater.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/XMLScriptFunctions.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
constexpr DWORD kRefreshInterval = 1000;
// The manager reads a status text as a zero-padded field of 20 bytes, of
// which the server writes the first 19 and never the last.
constexpr size_t kStatusTextWritten = tagMapServerData::kLogStatusTextSize - 1;

void PutStatusText(char* field, const std::string& text)
{
    // Zeroing first keeps the tail of a longer earlier text from showing behind a shorter one; a
    // text of 25 bytes is cut to its first 19.
    std::memset(field, 0, kStatusTextWritten);
    std::memcpy(field, text.data(), std::min(text.size(), kStatusTextWritten));
}
} // namespace

bool ShareViewUpdater::Update(DWORD now, const LogicValues& values)
{
    // The unsigned difference holds across a wrap of the clock: from 4294967000 to 705 it is 1001,
    // so the refresh runs.
    if (now - m_ViewTime <= kRefreshInterval)
        return false;
    // Stored before the block is looked up, so a missing block is tried again only after another
    // interval, not on every call.
    m_ViewTime = now;

    GameWorldManager* manager = curGameWorldManager();
    MapServerData* view = manager->GetMapServerData();
    tagMapServerData* data = view ? view->GetData() : nullptr;
    if (!data)
        return false;

    PlayerManager* players = manager->GetPlayerManager();
    ItemFactory* items = manager->GetItemFactory();
    data->LiveObjCount = manager->LiveGameObjCount;
    data->OnlinePlayerCount = players->OnlineCount();
    data->MaxPlayerCount = players->GetMaxPlayerCount();
    data->FPS = values.FPS;
    data->UsedItemCount = items->GetUsedItemCount();
    data->PooledItemCount = items->GetItemPoolCount();
    data->ServerState = manager->GetServerState();
    data->Alive = 1;
    data->ConsoleHandle = values.ConsoleHandle;
    data->ProcessID = static_cast<int32_t>(getpid());
    data->CatchXMLCount = CatchXMLCount();
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    data->RecvPacketCount = proxy ? proxy->GetRecvPacketCount() : 0;
    data->UsedMapCopyCount = manager->GetGameWorldCount() - manager->GetEmptyGameWorldCount();
    data->HeldPlayerCount = players->GetHeldCount();
    data->ItemRecordCount = items->GetItemRecordCount();
    data->BackupCost = values.BackupCostMs;

    ILogger* log = GetLog();
    BYTE* flags = data->LogStatusFlags;
    flags[0] = log->GetStatusFlag1();
    flags[1] = log->GetStatusFlag2();
    flags[2] = log->GetStatusFlag3();
    flags[3] = log->GetStatusFlag4();
    flags[4] = log->GetStatusFlag5();
    flags[5] = log->GetStatusFlag6();
    flags[6] = log->GetStatusFlag7();
    // Outside the error state the texts stay untouched, so the block may still hold those of an
    // earlier error.
    if (data->ServerState == mssCError)
    {
        PutStatusText(data->LogStatusText1, log->GetStatusText1());
        PutStatusText(data->LogStatusText2, log->GetStatusText2());
    }

    // A nonzero first byte marks a waiting command. Zeroing the field after the hand-over keeps
    // the next refresh from passing the same command on again.
    if (data->AdminCmd[0] != 0)
    {
        // The manager may fill the whole field without a terminating zero:
        // the command ends at the field's end then.
        const std::string command(data->AdminCmd, strnlen(data->AdminCmd, tagMapServerData::kAdminCmdSize));
        GetClientScriptLoader()->AddDebugAsk("Administrator Cmd\r\n" + command, 1);
        std::memset(data->AdminCmd, 0, tagMapServerData::kAdminCmdSize);
    }
    return true;
}
