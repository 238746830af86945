#include "GameObjWorld.h"

#include "GameNPC.h"
#include "GameObj.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "NPCManager.h"
#include "Player.h"
#include "PlayerManager.h"
#include "SendFacts.h"
#include "SightAnnouncer.h"
#include "SummonNPC.h"

namespace
{
// Objects can be made, and fixtures can ask for the announcer, before any map
// manager exists: the world is there from the start.
[[maybe_unused]] const bool s_Installed = (GameObjWorld::Install(), true);
} // namespace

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

bool GameObjWorld::FindSummonOwner(GameWorld& world, int id, GameObj*& owner)
{
    NPCManager* npcs = world.GetNPCManager();
    SummonNPC* summon = npcs ? npcs->FindSummonNPCByID(id) : nullptr;
    if (!summon)
        return false;
    owner = summon->GetOwner();
    return true;
}

namespace
{
// Whether a broadcast of an object of that sight level reaches a registered
// viewer: a player still there, not blind, its map loaded, of that level or
// either at level 1. Asks the viewer's send facts, not the viewer.
bool ReachesViewer(const GameObjRef& viewer, int level)
{
    if (!viewer.Get())
        return false;
    const SendFacts& facts = SendFacts::At(viewer.GetSlot());
    return facts.Has(SendFacts::MapLoaded) && facts.SeesLevel(level);
}
} // namespace

Player* GameObjWorld::GetReachedViewer(GameObj& obj, int index)
{
    const GameObjRef viewer = obj.GetViewerList().GetRefAt(index);
    return ReachesViewer(viewer, obj.GetSightLevel()) ? static_cast<Player*>(viewer.Get()) : nullptr;
}

int GameObjWorld::NotifyViewers(GameObj& obj, const char* data, int length)
{
    ViewerList& viewers = obj.GetViewerList();
    PlayerConnection::ClientBroadcast out(data, length);
    const int level = obj.GetSightLevel();
    viewers.ForEachRefInIDOrder([&](const GameObjRef& viewer) {
        if (ReachesViewer(viewer, level))
            out.Add(viewer);
    });
    out.Flush();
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
