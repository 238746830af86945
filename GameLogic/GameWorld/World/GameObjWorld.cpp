/*
 * Answers the objects' questions about players, maps, NPCs and viewers by passing them to the
 * current map manager or to the given GameWorld. It keeps no state of its own: the single instance
 * is registered with GameObj during static initialization, and the managers are fetched anew on
 * each call. The calls that use the map manager therefore need one to exist, although the
 * registration does not.
 */
#include "GameObjWorld.h"

#include "GameNPC.h"
#include "GameObj.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerManager.h"
#include "SightAnnouncer.h"
#include "SummonNPC.h"

namespace
{
// Objects can be made, and fixtures can ask for the announcer, before any map
// manager exists: the world is there from the start.
[[maybe_unused]] const bool s_Installed = (GameObjWorld::Install(), true);
} // namespace

// The local static is built on the first call, so it is ready for Install whatever the order in
// which other files initialize their statics.
GameObjWorld& GameObjWorld::GetInstance()
{
    static GameObjWorld instance;
    return instance;
}

void GameObjWorld::Install()
{
    GameObj::SetWorld(&GetInstance());
}

GameObj* GameObjWorld::GetPlayerAt(int index)
{
    return curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(index);
}

bool GameObjWorld::PlayerMoveFail(int index)
{
    Player* player = curGameWorldManager()->GetPlayerManager()->GetPlayerByIndex(index);
    if (!player)
        return false;
    player->MoveFail();
    return true;
}

CGameMap* GameObjWorld::GetMap(GameWorld& world)
{
    return world.GetMap();
}

bool GameObjWorld::HasNPCs(GameWorld& world)
{
    return world.GetNPCManager() != nullptr;
}

GameObj* GameObjWorld::GetNPCAt(GameWorld& world, int index)
{
    NPCManager* npcs = world.GetNPCManager();
    return npcs ? npcs->GetNPCByIndex(index) : nullptr;
}

// True means that the summon was found, not that it has an owner: owner takes whatever GetOwner
// returns. On false it is left untouched.
bool GameObjWorld::FindSummonOwner(GameWorld& world, int id, GameObj*& owner)
{
    NPCManager* npcs = world.GetNPCManager();
    SummonNPC* summon = npcs ? npcs->FindSummonNPCByID(id) : nullptr;
    if (!summon)
        return false;
    owner = summon->GetOwner();
    return true;
}

Player* GameObjWorld::GetReachedViewer(GameObj& obj, int index)
{
    Player* player = obj.GetViewerList().GetAt(index);
    // A viewer that is blind or has not finished loading the map is not reached.
    if (!player || player->GetIsBlind() || !player->GetMapLoadOK())
        return nullptr;
    // Different sight levels block each other unless one of them is 1: a viewer at 2 misses an
    // object at 3, but reaches one at 1 or 2.
    if (player->GetSightLevel() != obj.GetSightLevel() && player->GetSightLevel() != 1 && obj.GetSightLevel() != 1)
        return nullptr;
    return player;
}

int GameObjWorld::NotifyViewers(GameObj& obj, const char* data, int length)
{
    ViewerList& viewers = obj.GetViewerList();
    // The broadcast collects the reached players first, and Flush after the loop completes it.
    PlayerConnection::ClientBroadcast out(data, length);
    for (int i = 0; i < viewers.GetCount(); ++i)
        if (Player* player = GetReachedViewer(obj, i))
            out.Add(*player);
    out.Flush();
    // The result is the length of the viewer list, not the number reached: with five viewers, two
    // of them blind, it is still 5.
    return viewers.GetCount();
}

CConfigEx& GameObjWorld::GetSettingsTable()
{
    return *curGameWorldManager()->GetConfigEx();
}

ISightAnnouncer* GameObjWorld::GetSightAnnouncer()
{
    return &SightAnnouncer::GetInstance();
}
