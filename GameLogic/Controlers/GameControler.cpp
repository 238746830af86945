/*
 * Builds the controllers of one world copy and drives them on each pass, with the stored index
 * tying them to their world. Init must come before Process, which logs a fatal error and returns
 * while a controller is null.
 */
#include "GameControler.h"

#include "MapItemControler.h"
#include "NPCControler.h"
#include "PlayerControler.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/ProfileBracket.h"
#include "foundation/LogFront.h"

namespace
{
// A copy where nothing moves or thinks needs no NPC or map-item work.
bool IsBusy(GameWorld* world)
{
    NPCManager* npcs = world->GetNPCManager();
    // One non-zero count is enough: with 0 players, 0 active NPCs and 0 bosses, a single summon
    // still makes the copy busy.
    return world->GetMapCopyPlayerManager()->GetPlayerCount() != 0 || npcs->GetActiveNPCCount() != 0 ||
           npcs->GetBossCount() != 0 || npcs->GetSummonNPCCount() != 0;
}
} // namespace

void GameControler::Init(int32_t index, AList<IGameControler>& controlers)
{
    m_GameWorldIndex = index;
    m_NPCControler = new NPCControler();
    m_PlayerControler = new PlayerControler();
    m_MapItemControler = new MapItemControler();
    m_NPCControler->SetGameWorldIndex(index);
    m_PlayerControler->SetGameWorldIndex(index);
    m_MapItemControler->SetGameWorldIndex(index);
    // The manager calls OnInit and OnReset in list order, so the NPC controller comes first there,
    // although Process runs the player controller first.
    controlers.Add(m_NPCControler);
    controlers.Add(m_PlayerControler);
    controlers.Add(m_MapItemControler);
}

void GameControler::Process(DWORD now)
{
    if (!m_NPCControler)
    {
        GetLog()->Fatal("GameControler::Process m_NPCControler == NULL");
        return;
    }
    if (!m_MapItemControler)
    {
        GetLog()->Fatal("GameControler::Process m_MapItemControler == NULL");
        return;
    }
    if (!m_PlayerControler)
    {
        GetLog()->Fatal("GameControler::Process m_PlayerControler == NULL");
        return;
    }
    {
        ProfileBracket b("m_PlayerControler");
        // Runs before the busy test, so a change it makes to the counts already decides this pass.
        m_PlayerControler->OnProcess(now);
    }
    GameWorld* world = curGameWorldManager()->GetGameWorldByIndex(m_GameWorldIndex);
    if (!world)
    {
        GetLog()->Fatal("GameControler::Process curGameWorld == NULL");
        return;
    }
    if (IsBusy(world))
    {
        {
            // The inner braces end this bracket before the map-item one starts.
            ProfileBracket b("m_NPCControler");
            m_NPCControler->OnProcess(now);
        }
        ProfileBracket b("m_MapItemControler");
        m_MapItemControler->OnProcess(now);
    }
    // Comes after the busy test, so an NPC added here can count only from the next pass.
    m_NPCControler->RunNPCRefreshPoint(now);
}
