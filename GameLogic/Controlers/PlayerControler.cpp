/*
 * Drives one world copy's players from OnProcess, which tests two ticks against the pass time. The
 * sight step goes first: ProcessAllPlayer times ProcessRefreshView, which initialises marked
 * players and refreshes sight, and adds the cost to the map's record. The player-state step then
 * rebuilds the active-player list through Filter and queues the script if somebody is on it. Both
 * steps work on the copy's MapCopyPlayerManager, while the hook for marked players is shared by
 * all controllers.
 */
#include "PlayerControler.h"

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "GameLogic/GameWorld/World/DBMapServerInfo.h"
#include "GameLogic/GameWorld/World/DBMapServerInfoManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ProfileBracket.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"

namespace
{
PlayerControler::ChangeMapInitHook& ChangeMapInit()
{
    // Built at the first call, so a hook can be installed even during the start-up of other
    // statics.
    static PlayerControler::ChangeMapInitHook hook;
    return hook;
}
} // namespace

void PlayerControler::SetChangeMapInitHook(ChangeMapInitHook hook)
{
    ChangeMapInit() = std::move(hook);
}

PlayerControler::PlayerControler()
{
    SetName("PlayerControler");
    m_TickManager.SetTick(tkPlayerState, 200);
    m_TickManager.SetTick(tkSightStep, 500);
    m_TickManager.SetTick(tkWalk, 75);
    m_TickManager.SetTick(tkRefreshView, 500);
}

void PlayerControler::SetSynIntervals(DWORD refreshView, DWORD sightStep, DWORD walk)
{
    // All three parameters are DWORD, so swapped arguments compile without a warning.
    m_TickManager.SetTick(tkRefreshView, refreshView);
    m_TickManager.SetTick(tkSightStep, sightStep);
    m_TickManager.SetTick(tkWalk, walk);
}

void PlayerControler::OnProcess(DWORD now)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->Fatal("PlayerControler::OnProcess curGameWorld == NULL");
        return;
    }
    // A failed sight step ends the pass here, before tick 0 is tested: the active list stays as it
    // was and no script is queued.
    if (IsTickUp(tkSightStep, now) && !ProcessAllPlayer())
        return;

    if (IsTickUp(tkPlayerState, now))
    {
        ProfileBracket b("PlayerControler::ProcessPlayerState");
        MapCopyPlayerManager* players = world->GetMapCopyPlayerManager();
        // Filter only appends, so without this clearing the players of the last round would stay
        // listed.
        players->ClearActivePlayers();
        Filter(now);
        if (players->GetActivePlayerCount() > 0)
        {
            ProfileBracket run("PlayerControler::RunPlayerStateScript");
            RunPlayerScript(now);
        }
    }
}

bool PlayerControler::ProcessAllPlayer()
{
    ProfileBracket b("PlayerControler::ProcessAllPlayer");
    GameWorldManager* manager = curGameWorldManager();
    DBMapServerInfo* info =
        manager->GetDBMapServerInfoManager()->GetDBMapServerInfo(manager->GetRealMapID(), "PlayerSightRefresh");
    if (!info)
    {
        GetLog()->Fatal("PlayerControler::OnProcess curDBMapServerInfo == NULL");
        return false;
    }
    // Measured on the clock itself, so that the record holds the real cost of
    // the refresh whatever the pass time says.
    const DWORD start = SysClock::GetTick();
    // Tested only inside the sight step, so setting tick 4 below tick 1 alone does not make
    // refreshes more frequent.
    if (IsTickUp(tkRefreshView, start))
        ProcessRefreshView();
    // The unsigned difference survives a wrap of the clock: from 4294967290 to 10 it gives 16.
    info->SetValue(info->GetValue() + (SysClock::GetTick() - start));
    return true;
}

void PlayerControler::Filter(DWORD now)
{
    GameWorld* world = GetGameWorld();
    if (!world)
    {
        GetLog()->Error("PlayerControler::Filter curGameWorld == NULL");
        return;
    }
    MapCopyPlayerManager* players = world->GetMapCopyPlayerManager();
    const int32_t count = players->GetPlayerCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Player* player = players->GetPlayerByIndex(i);
        if (player && player->GetActionControl().IsProcessDue(now))
            players->AddActivePlayer(player);
    }
}

void PlayerControler::ProcessRefreshView()
{
    ProfileBracket b("PlayerControler::ProcessRefreshView");
    GameWorld* world = GetGameWorld();
    if (!world)
        return;
    MapCopyPlayerManager* players = world->GetMapCopyPlayerManager();
    // A player that comes into the sight of many in this pass has its appear
    // record built once for all of them.
    SightAnnouncer::RefreshPass pass;
    const int32_t count = players->GetPlayerCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Player* player = players->GetPlayerByIndex(i);
        // Unused slots are skipped before any state of the player is read.
        if (!player || player->IsEmpty())
            continue;
        if (player->GetLifeState().ChangeMapNeedInit && ChangeMapInit())
        {
            // The arrival step moves the player.
            SightAnnouncer::ObjectsMayChange change;
            ChangeMapInit()(*player);
        }
        // Read after the hook has run, so an arriving player whose map is loaded gets its sight in
        // this same pass, from its new place.
        if (player->GetMapLoadOK())
        {
            ProfileBracket view("PlayerControler::RefreshView");
            player->RefreshView();
        }
    }
}
