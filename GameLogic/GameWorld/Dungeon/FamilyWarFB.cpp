/*
 * Applies two GameServer messages to the map's dungeon copies. Both first check that the copies
 * they need exist, then clear the old dungeon state and only after that write the new state and
 * the first-open mark. A refused message therefore leaves the copies unchanged.
 */
#include "FamilyWarFB.h"

#include "FamilyVS.h"
#include "GameFB.h"
#include "GameWorld.h"
#include "GameWorldManager.h"
#include "foundation/LogFront.h"

bool InitFamilyWarFB(GameWorldManager* manager, const tagMInitFamilyWarFB& pack)
{
    const int32_t fbCount = static_cast<int32_t>(pack.FamilyFB.size());
    const int32_t worldCount = manager->GetGameWorldCount();
    // Checked before the first Clear. With 5 entries and 4 copies nothing is touched; with 3
    // entries and 4 copies, copy 3 is just cleared.
    if (fbCount > worldCount)
    {
        // The GameServer's packet is refused, not the map: an error line,
        // never the program error that puts the map in its error state.
        GetLog()->Error("GameControlerManager::OnMInitFamilyWarFB FBCnt = %d > GameWorldCount = %d", fbCount,
                        worldCount);
        return false;
    }
    for (int32_t i = 0; i < worldCount; ++i)
        manager->GetGameWorldByIndex(i)->GetGameFB()->Clear();
    for (int32_t i = 0; i < fbCount; ++i)
    {
        const tagMFamilyWarFB& entry = pack.FamilyFB[static_cast<size_t>(i)];
        GameWorld* world = manager->GetGameWorldByIndex(i);
        // Made on demand, so a copy that never had a war gets one here.
        FamilyVS* vs = world->GetGameFB()->GetFamilyVS();
        vs->Clear();
        vs->SetFamilyID(entry.FamilyID);
        // FamilyVS::Clear keeps the levels, so both are overwritten here.
        vs->SetFamilyLV(entry.FamilyLV);
        vs->SetFamilyName(entry.FamilyName);
        vs->SetVSFamilyID(entry.VSFamilyID);
        vs->SetVSFamilyLV(entry.VSFamilyLV);
        vs->SetVSFamilyName(entry.VSFamilyName);
        world->SetFBFirstOpen(1);
    }
    return true;
}

bool OpenAnswerFB(GameWorldManager* manager)
{
    GameWorld* world = manager->GetGameWorldByIndex(0);
    if (!world)
    {
        GetLog()->Error("GameControlerManager::OnMOpenAnswerFB curGameWorld == NULL");
        return false;
    }
    world->GetGameFB()->Clear();
    world->SetFBFirstOpen(1);
    return true;
}
