/*
 * Builds the list of objects a viewer sees by walking the map around a centre and putting each
 * object found there through a chain of tests. Run starts with the viewer and, if Set is on, goes
 * on to its allied sights; CollectAround walks single cells or whole zones, and Place tests and
 * records what they hold. The seen IDs and the player count are shared by all centres, so an
 * object in two overlapping areas is entered once, for the centre that came first. They are never
 * reset, so a Collector serves a single Run.
 */
#pragma once
// The sight collection asking every candidate object itself for what
// admission reads, through the object's own answers (its type, ID, position,
// emptiness, life, and the NPC manager's NPC at its index). It serves only as
// the reference that the differential sight test compares the collection's
// facts against; the server never runs it.
#include <set>
#include <vector>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Objects/GameObj.h"
#include "GameLogic/GameWorld/Sight/SightSpiral.h"
#include "GameLogic/GameWorld/Sight/ZoneMath.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "foundation/Geometry.h"
#include "foundation/PlayerDefine.h"

namespace ReferenceSight
{
// What a collector writes into one new sight entry.
struct Entry
{
    // PlaceX and PlaceY are cell coordinates after a spiral walk but zone coordinates after a box
    // walk. PlaceIndex is the object's index within that cell or zone.
    DWORD UniqueID;
    int ID;
    int ObjType;
    WORD PosX, PosY, DestPosX, DestPosY;
    int Visible;
    WORD PlaceX, PlaceY, PlaceIndex;
};

struct Settings
{
    // Set and Spiral are independent: Spiral picks the walk even when Set is on. ViewListMax
    // limits players only, and 0 or less means no limit.
    bool Set = false;
    bool Spiral = false;
    bool VisionFix = false;
    int ViewListMax = 0;
};

class Collector
{
public:
    Collector(GameObj* viewer, const Settings& settings) : m_Viewer(viewer), m_Settings(settings) {}

    // The entries a refresh of the viewer collects, in the order it adds them.
    std::vector<Entry> Run()
    {
        // Tested here as well as in CollectAround, because a viewer that is not ready or has no
        // sight must get nothing from its allies either.
        if (!m_Viewer->GetViewReady() || m_Viewer->GetSight() == 0)
            return {};
        CollectAround(m_Viewer);
        if (m_Settings.Set)
            for (int i = 0; i < m_Viewer->GetAllianceSightCount(); ++i)
                if (GameObj* ally = m_Viewer->GetAllianceSightAt(i))
                    CollectAround(ally);
        return m_Entries;
    }

private:
    enum class Way
    {
        OrgSpiral,
        OrgBox,
        Set,
    };
    Way GetWay() const
    {
        // Set comes before Spiral, so the rules kept for OrgBox do not apply to a Set viewer even
        // when it walks by zones.
        if (m_Settings.Set)
            return Way::Set;
        return m_Settings.Spiral ? Way::OrgSpiral : Way::OrgBox;
    }

    void CollectAround(GameObj* centre)
    {
        if (!centre->GetViewReady() || centre->GetSight() == 0)
            return;
        GameWorld* world = m_Viewer->GetGameWorld();
        CGameMap* map = world ? world->GetMap() : nullptr;
        if (!map)
            return;
        if (m_Settings.Spiral)
        {
            const int cx = ZoneMath::Clamp(centre->GetPosX(), map->GetWidth());
            const int cy = ZoneMath::Clamp(centre->GetPosY(), map->GetHeight());
            SightSpiral::Walk(cx, cy, centre->GetSight(), map->GetWidth(), map->GetHeight(), [&](int x, int y) {
                if (CGameMapObj* cell = map->GetPosObj(x, y))
                    Place(centre, cell, x, y, m_Settings.ViewListMax);
            });
            return;
        }
        const ZoneMath::ZoneSpan spanX = ZoneMath::SightZoneSpan(centre->GetPosX(), centre->GetSight(), map->GetWidth());
        const ZoneMath::ZoneSpan spanY =
            ZoneMath::SightZoneSpan(centre->GetPosY(), centre->GetSight(), map->GetHeight());
        // The order of the loops, y within x, fixes the order of the entries. The -1 switches the
        // player limit off for this walk.
        for (int zx = spanX.Low; zx <= spanX.High; ++zx)
            for (int zy = spanY.Low; zy <= spanY.High; ++zy)
                if (CGameMapObj* zone = map->GetZone(zx, zy))
                    Place(centre, zone, zx, zy, -1);
    }

    void Place(GameObj* centre, CGameMapObj* place, int x, int y, int cap)
    {
        // The index counts skipped objects too: if the first of three is refused, the others are
        // still entered with 1 and 2.
        for (int i = 0; i < place->GetObjCount(); ++i)
        {
            GameObj* target = place->GetObjByIndex(i);
            if (!PassesVisionFix(centre, target))
                continue;
            if (!Admit(target))
                continue;
            const int type = target->GetGameObjType();
            // With a limit of 2 the third player is passed over, but an NPC after it is still
            // entered. The count runs on from one centre to the next.
            if (GetWay() != Way::OrgBox && type == gotPlayer && cap > 0 && m_PlayerCount >= cap)
                continue;
            if (type == gotPlayer)
                ++m_PlayerCount;
            // Marked only once every test is passed, so an object refused for one centre can still
            // be entered for a later one.
            m_Seen.insert(target->GetUniqueID());
            m_Entries.push_back(Entry{target->GetUniqueID(), target->GetID(), type, WORD(target->GetPosX()),
                                      WORD(target->GetPosY()), WORD(target->GetDestPosX()),
                                      WORD(target->GetDestPosY()),
                                      (m_Viewer->GetIsDefVisible() || target->GetVisible()) ? 1 : 0, WORD(x), WORD(y),
                                      WORD(i)});
        }
    }

    // Distance and sight are those of the centre, so an ally's surroundings are measured from the
    // ally. An object exactly at the sight distance passes, and a coordinate of 65535 or more on
    // either side fails.
    bool PassesVisionFix(GameObj* centre, GameObj* target) const
    {
        if (!m_Settings.VisionFix)
            return true;
        const int cx = centre->GetPosX();
        const int cy = centre->GetPosY();
        const int tx = target->GetPosX();
        const int ty = target->GetPosY();
        if (cx >= 65535 || cy >= 65535 || tx >= 65535 || ty >= 65535)
            return false;
        return CalcDistance(cx, cy, tx, ty) <= double(centre->GetSight());
    }

    // These rules compare the target with the viewer, also when the centre is an ally.
    bool Admit(GameObj* target) const
    {
        GameObj* viewer = m_Viewer;
        const int viewerType = viewer->GetGameObjType();
        const int sightType = viewer->GetSightType();
        const int targetType = target ? target->GetGameObjType() : 0;
        if (!target || target == viewer)
            return false;
        // Hidden players go on to the later tests; their entry gets Visible 0 unless the viewer's
        // GetIsDefVisible holds.
        if (!target->GetVisible() && targetType != gotPlayer)
            return false;
        if (viewerType != gotPlayer && targetType == gotItem)
            return false;
        if (sightType == 1 && targetType == gotItem)
            return false;
        // Level 1 on either side matches every level: 2 and 3 do not see each other, 2 and 1 do.
        if (GetWay() == Way::OrgBox && viewer->GetSightLevel() != target->GetSightLevel() &&
            viewer->GetSightLevel() != 1 && target->GetSightLevel() != 1)
            return false;
        NPCManager* npcs = viewer->GetGameWorld() ? viewer->GetGameWorld()->GetNPCManager() : nullptr;
        if (targetType == gotNPC && (sightType == 1 || viewerType == gotNPC))
        {
            if (!npcs)
                return false;
            // An NPC the manager does not find at this index skips the rules on kind and still has
            // to pass those below.
            if (GameNPC* npc = npcs->GetNPCByIndex(target->GetIndex()))
            {
                if (sightType == 1 && npc->GetGameNPCObjType() == gnotNormal)
                    return false;
                if (viewerType == gotNPC)
                {
                    if (npc->GetType() == ntFunctionNPC)
                        return false;
                    if (GetWay() == Way::OrgBox && npc->GetGameNPCObjType() == gnotPet)
                        return false;
                }
            }
        }
        if (target->IsEmpty())
            return false;
        if (targetType == gotNPC && !target->IsAlive())
            return false;
        // A target of sight type 4 that the manager knows as a summon is entered for its owner
        // alone; one it does not know passes.
        if (targetType == gotNPC && npcs && target->GetSightType() == 4)
            if (SummonNPC* summon = npcs->FindSummonNPCByID(target->GetID()))
                if (summon->GetOwner() != viewer)
                    return false;
        return m_Seen.count(target->GetUniqueID()) == 0;
    }

    GameObj* m_Viewer;
    Settings m_Settings;
    std::vector<Entry> m_Entries;
    std::set<DWORD> m_Seen;
    int m_PlayerCount = 0;
};
} // namespace ReferenceSight
