/*
 * Carries one map through its announcement to the GameServer. The first pass registers it, the
 * acknowledgement moves it from mssConnecting to mssIniting, and the ready report sends the
 * prepared record, at once or after the crash data are taken. A process-wide queue pairs each
 * nameless acknowledgement with the oldest registration sent. Whether this map requests the shared
 * game data is decided under the machine's shared-data lock, and that choice later decides whether
 * the default maps go out before the prepared record.
 */
#include "MapServerLoginControler.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataShareLocked.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"
#include "tagGMapServerLoginState.h"
#include "tagMGMapServerPrepared.h"
#include "tagMGRegisterMapServer.h"

namespace
{
constexpr int kTickUnused = 0;
constexpr int kTickState = 1;


// Takes the size from the string, not from a terminator, so zero bytes inside a binary record are
// sent too.
void SendRaw(const std::string& bytes)
{
    GetGameServerProcess()->GetNetProxy()->SendRawData(bytes.data(), static_cast<int>(bytes.size()));
}

// The controllers whose registration went out and is not yet answered, in
// the order they went out on the process's one link.
struct AwaitingAnswers
{
    // Held just for a single queue operation. Registration takes it while it holds the shared-data
    // lock, so code that holds this one must not ask for that one.
    std::mutex Lock;
    std::deque<MapServerLoginControler*> Controlers;
};

AwaitingAnswers& Awaiting()
{
    // Allocated once and never deleted, so a controller destroyed during process exit can still
    // lock the queue and remove itself.
    static AwaitingAnswers* awaiting = new AwaitingAnswers();
    return *awaiting;
}

// Two different checks of BuildRegDefaultMap end here, so the line alone does not tell which one
// failed.
void ReportDefaultMapError(DWORD mapID)
{
    GetLog()->ConfigError("%s!MapID.txt config error : MapID = %d", "MapServerLoginControler::SetMapServerPrepared",
                          static_cast<int32_t>(mapID));
}
} // namespace

MapServerLoginControler::MapServerLoginControler()
{
    m_TickManager.SetTick(kTickUnused, 5000);
    m_TickManager.SetTick(kTickState, 90000);
}

MapServerLoginControler::~MapServerLoginControler()
{
    // Without this removal a later acknowledgement would make TakeAnswered return a pointer to a
    // destroyed controller.
    std::lock_guard<std::mutex> lock(Awaiting().Lock);
    auto& waiting = Awaiting().Controlers;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

MapServerLoginControler* MapServerLoginControler::TakeAnswered()
{
    std::lock_guard<std::mutex> lock(Awaiting().Lock);
    auto& waiting = Awaiting().Controlers;
    if (waiting.empty())
        return nullptr;
    MapServerLoginControler* answered = waiting.front();
    waiting.pop_front();
    return answered;
}

void MapServerLoginControler::OnProcess(DWORD now)
{
    if (!m_Registered)
        RegisterMapServer();
    // The periodic state does not wait for the acknowledgement; it goes out whenever the tick is
    // up.
    if (TickObj* tick = m_TickManager.GetTick(kTickState); tick && tick->IsTimeUp(now))
        SendState();
}

void MapServerLoginControler::OnReset()
{
    // m_Registered stays set, so a pass after the reset does not register the map a second time.
    m_Acknowledged = false;
    ReleaseSharedDataAsked();
}

void MapServerLoginControler::ReleaseSharedDataAsked()
{
    // A map that requested nothing leaves here without taking the lock that other map servers wait
    // for.
    if (!m_RegisteredMap || !m_RegisteredMap->GetNeedDataLoad())
        return;
    GameDataShareLocked locked;
    ISysTableShareData* share = GetSysTableShareData();
    // One state still at sdlLoading is enough to release. With the game data arrived and the
    // script data still loading, both go back to sdlNone; with neither loading, nothing changes.
    if (!share || (share->GetGameDataInitState() != sdlLoading && share->GetPyShareDataInitState() != sdlLoading))
        return;
    // Both, even when one of them arrived: the next map server asks for both.
    share->SetGameDataInitState(sdlNone);
    share->SetPyShareDataInitState(sdlNone);
    // Makes a second call return at the first check. AnnouncePrepared reads the same mark, so it
    // sends no default maps afterwards.
    m_RegisteredMap->SetNeedDataLoad(false);
    GetLog()->Warning("MapServerLoginControler: map %d stops before the shared game data it asked for arrived; they "
                      "are marked unasked for, and the next map server of the data root to register asks for them",
                      m_RegisteredMap->GetRealMapID());
}

void MapServerLoginControler::RegisterMapServer()
{
    if (m_Registered)
        return;
    // Set before the map list is searched, so a missing map ID is logged once and not tried again
    // on each pass.
    m_Registered = true;
    GameWorldManager* manager = curGameWorldManager();
    const int32_t realMapID = manager->GetRealMapID();
    GetLog()->Info("地图Server注册自己, id = %d", realMapID);

    tagMGRegisterMapServer rec;
    rec.RealMapID = static_cast<DWORD>(realMapID);
    rec.DataMapID = static_cast<DWORD>(manager->GetMapID());
    IMapFileLoader* loader = GameData_GetMapFileLoader();
    const tagMapListRecord* map = loader ? loader->FindByID(realMapID) : nullptr;
    if (!map)
    {
        GetLog()->ConfigError("MapServerLoginControler::RegisterMapServer mapid = %d not found!", realMapID);
        return;
    }
    rec.FirstLineID = static_cast<WORD>(map->GetFirstLineID());
    rec.QueryMapAnswer = loader->QueryMap(manager->GetMapID(), realMapID);
    // A start that ends must end before it marks the shared data loading:
    // the map servers of the machine would wait for data that nobody asked
    // the GameServer for. The checks write files (a backup may be large), so
    // they run before the lock that every map server of the machine takes.
    if (m_CheckBeforeRegistering)
        m_CheckBeforeRegistering();

    // Another map server of the machine may be reading or loading the shared
    // data: the request for them is decided and marked under its lock.
    GameDataShareLocked locked;
    // The lock lasts until the function returns, so it also covers the send and the restore call
    // below.
    ISysTableShareData* share = GetSysTableShareData();
    // The first map server finds sdlNone, marks the data loading and requests them. A second one
    // then finds sdlLoading and registers without a request.
    if (share && share->GetGameDataInitState() == sdlNone)
    {
        rec.DataRequested = 1;
        manager->SetNeedDataLoad(true);
        share->SetGameDataInitState(sdlLoading);
        share->SetPyShareDataInitState(sdlLoading);
        GetLog()->Info("Requesting data, id = %d", realMapID);
    }
    // Waiting before it goes out: its answer may come at once.
    m_RegisteredMap = manager;
    {
        // The inner block frees the queue before the send, so handling the answer need not wait
        // for it.
        std::lock_guard<std::mutex> lock(Awaiting().Lock);
        Awaiting().Controlers.push_back(this);
    }
    SendRaw(rec.GetBuffer());
    if (m_RestoreStreamData)
        m_RestoreStreamData();
}

void MapServerLoginControler::OnRegistered()
{
    GameWorldManager* manager = curGameWorldManager();
    // A server that has already left mssConnecting, for instance through a script error, keeps its
    // state; the acknowledgement is recorded below either way.
    if (manager->GetServerState() == mssConnecting)
    {
        manager->SetServerState(mssIniting);
        SendState();
    }
    m_Acknowledged = true;
    manager->SetRegisteredAtGameServer(true);
}

void MapServerLoginControler::SendState()
{
    GameWorldManager* manager = curGameWorldManager();
    tagGMapServerLoginState rec;
    rec.RealMapID = static_cast<DWORD>(manager->GetRealMapID());
    rec.ServerState = static_cast<BYTE>(manager->GetServerState());
    const std::string bytes = rec.GetBuffer();
    // Kind 6: the GameServer takes the state itself.
    manager->SendServerPacket(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void MapServerLoginControler::SetMapServerPrepared()
{
    // The first test stops a repeated report after the announcement, the second while the record
    // is still kept for the crash data.
    if (m_Prepared || !m_KeptPrepared.empty())
        return;
    GameWorldManager* manager = curGameWorldManager();
    tagMGMapServerPrepared rec;
    rec.RealMapID = static_cast<DWORD>(manager->GetRealMapID());
    if (GameWorld* world = manager->GetCurGameWorld())
        rec.MapFBType = static_cast<BYTE>(world->GetMap()->GetMapFBType());
    else
        GetLog()->Error("%s!pCurGameWorld == NULL", "MapServerLoginControler::SetMapServerPrepared");
    // Made now, while the copy that reports it is the current one; sent once
    // the crash data are taken.
    m_KeptPrepared = rec.GetBuffer();
    if (!manager->GetCrashDataPending())
        AnnouncePrepared();
}

void MapServerLoginControler::CrashDataTaken()
{
    // Nothing is kept when the scripts have not reported yet, or when the announcement is already
    // out, so the record cannot go out twice.
    if (!m_KeptPrepared.empty())
        AnnouncePrepared();
}

void MapServerLoginControler::AnnouncePrepared()
{
    // Set before the kept record is cleared, so that one of the two guards in SetMapServerPrepared
    // holds throughout.
    m_Prepared = true;
    if (curGameWorldManager()->GetNeedDataLoad())
        SendRegDefaultMap();
    SendRaw(m_KeptPrepared);
    m_KeptPrepared.clear();
    SendState();
}

std::vector<tagMGRegDefaultMapEntry> MapServerLoginControler::MapListCandidates()
{
    std::vector<tagMGRegDefaultMapEntry> out;
    IMapFileLoader* loader = GameData_GetMapFileLoader();
    // A missing loader counts as an empty list, so the loop never touches the null pointer.
    const int count = loader ? loader->GetMapListCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        const tagMapListRecord* map = loader->GetMapListEntry(i);
        tagMGRegDefaultMapEntry entry;
        entry.MapID = static_cast<DWORD>(map->GetMapID());
        entry.DataMapID = static_cast<DWORD>(map->GetDataMapID());
        entry.CopyCount = static_cast<DWORD>(map->GetCopyCount());
        entry.MaxFbCount = static_cast<DWORD>(map->GetMaxFbCount());
        out.push_back(entry);
    }
    return out;
}

void MapServerLoginControler::BuildRegDefaultMap(const std::vector<tagMGRegDefaultMapEntry>& candidates,
                                                 IMapInfoTable* maps, tagMGRegDefaultMap& out)
{
    out.Maps.clear();
    if (!maps)
        return;
    for (const tagMGRegDefaultMapEntry& candidate : candidates)
    {
        const IMapInfo* info = maps->Find(static_cast<int>(candidate.MapID));
        if (!info)
            continue;
        // This alone does not drop the entry. Say map 10 names second map 20: if 10 has type 1 and
        // 20 type 0, one error is logged and the entry stays with type 1; if 20 has type 2, two
        // errors are logged and it is left out.
        if (info->GetMapFBType() != 0 && candidate.SecondMapID != 0)
            ReportDefaultMapError(candidate.MapID);
        if (candidate.SecondMapID != 0)
        {
            const IMapInfo* second = maps->Find(static_cast<int>(candidate.SecondMapID));
            if (!second || second->GetMapFBType() != 0)
            {
                ReportDefaultMapError(candidate.MapID);
                continue;
            }
        }
        tagMGRegDefaultMapEntry entry = candidate;
        entry.MapFBType = static_cast<BYTE>(info->GetMapFBType());
        out.Maps.push_back(entry);
    }
}

void MapServerLoginControler::SendRegDefaultMap()
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    tagMGRegDefaultMap rec;
    // Without game data the table is null and the record goes out with no maps in it.
    BuildRegDefaultMap(MapListCandidates(), data ? data->GetMapTable() : nullptr, rec);
    SendRaw(rec.GetBuffer());
}
