// The collection of a viewer's sight: the walks that gather its candidates
// (the box of zones, the spiral of cells), the gatherings and admissions
// that viewers on one spot share, the admission rules and the adding of
// what they admit to the viewer's current list, with the player's
// registration with what it sees; and the reborn NPC's entries in the lists
// of the players around it, made as admission makes its entries.
#include "SightRefresh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "CGameMap.h"
#include "CGameMapObj.h"
#include "CandidateFacts.h"
#include "GameObj.h"
#include "GridListing.h"
#include "IGameObjWorld.h"
#include "RefreshFacts.h"
#include "SightFact.h"
#include "SightList.h"
#include "SightSettings.h"
#include "SightSpiral.h"
#include "ZoneMath.h"
#include "tagInSightObj.h"
#include "ShareDefine/ProfileBracket.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CConfigEx.h"
#include "foundation/CProfile.h"
#include "foundation/GameDefine.h"
#include "foundation/Geometry.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
constexpr int kInvalidCoord = 65535;
} // namespace

// The steps that every candidate of every collection goes through (vision
// fix, admission, cap, adding) are inlined into the collectors' loops: a
// crowd makes millions of candidates a frame, and calls cost more there than
// the steps themselves.

// Fills a new entry of the target, made in place in a sight list.
[[gnu::always_inline]] inline void SightRefresh::FillEntry(tagInSightObj& entry, GameObj* target, int targetType,
                                                     bool defVisible)
{
    entry.Obj = target->GetRef();
    entry.UniqueID = target->m_UniqueID;
    entry.ObjType = BYTE(targetType);
    entry.ID = target->m_FactID;
    entry.PosX = WORD(target->m_FactPosX);
    entry.PosY = WORD(target->m_FactPosY);
    entry.DestPosX = WORD(target->m_DestPosX);
    entry.DestPosY = WORD(target->m_DestPosY);
    entry.Visible = (defVisible || target->m_Visible) ? 1 : 0;
}

[[gnu::always_inline]] inline bool SightRefresh::PassesVisionFix(GameObj* centre, GameObj* target, bool visionFix) const
{
    return !visionFix || PassesVisionFixAt(centre, target->m_FactPosX, target->m_FactPosY);
}

[[gnu::always_inline]] inline bool SightRefresh::PassesVisionFixAt(GameObj* centre, int tx, int ty) const
{
    const int cx = centre->GetPosX();
    const int cy = centre->GetPosY();
    if (cx >= kInvalidCoord || cy >= kInvalidCoord || tx >= kInvalidCoord || ty >= kInvalidCoord)
        return false;
    return CalcDistance(cx, cy, tx, ty) <= double(centre->GetSight());
}

[[gnu::always_inline]] inline bool SightRefresh::UnderPlayerCap(int targetType, int cap) const
{
    // A cap of 0 or below is no cap: the default table has 0, and a spiral
    // that admitted no player at all would hide every player from every other.
    return targetType != gotPlayer || cap <= 0 || m_Self.m_SightPlayerCount < cap;
}

SightRefresh::ViewerFacts SightRefresh::GetViewerFacts()
{
    ViewerFacts facts;
    facts.Type = m_Self.GetGameObjType();
    facts.SightType = m_Self.GetSightType();
    facts.World = m_Self.m_GameWorld;
    facts.HasNPCs = facts.World && GameObj::s_World && GameObj::s_World->HasNPCs(*facts.World);
    if (facts.Type == gotPlayer)
        facts.Own = t_Refresh.Viewer == &m_Self && t_Refresh.OwnKnown ? t_Refresh.Own : GetOwnPlayer();
    return facts;
}

// The admission rules. Their order only matters for the log lines, which the
// org collectors write, each in its own order of the rules; the set
// procedure, which writes none, takes the same order, cheapest first.
[[gnu::always_inline]] inline bool SightRefresh::Admit(GameObj* target, int targetType, const ViewerFacts& viewer,
                                                  Collector collector)
{
    if (!target || target == &m_Self)
        return false;
    bool askedOther = false;
    if (!AdmitForClass(target, targetType, viewer, collector, askedOther))
        return false;
    // A summon of sight type 4 (a trap) is seen by its owner alone.
    if (IsTrap(target, targetType, viewer))
        if (GameObj* owner = nullptr; GameObj::s_World->FindSummonOwner(*viewer.World, target->m_FactID, owner))
            if (owner != &m_Self)
                return false;

    return !viewer.MayBeListed || !m_Self.m_CurSight->Contains(target->m_UniqueID);
}

// The rules between the viewer itself and a trap's owner, which every viewer
// of one admission class answers alike (the same log lines aside), from the
// candidate's facts and the NPC manager's answers. askedOther: set when the
// manager held another NPC at the candidate's index and that NPC was asked.
[[gnu::always_inline]] inline bool SightRefresh::AdmitForClass(GameObj* target, int targetType,
                                                          const ViewerFacts& viewer, Collector collector,
                                                          bool& askedOther)
{
    if (!target->m_Visible && targetType != gotPlayer)
        return false;
    if (viewer.Type != gotPlayer && targetType == gotItem)
        return false;
    if (viewer.SightType == 1 && targetType == gotItem)
        return false;
    if (collector == Collector::OrgBox && m_Self.GetSightLevel() != target->m_SightLevel && m_Self.GetSightLevel() != 1 &&
        target->m_SightLevel != 1)
        return false;

    const BYTE facts = target->m_Facts;
    // Rules that ask the copy's NPC manager about the target NPC.
    if (targetType == gotNPC && (viewer.SightType == 1 || viewer.Type == gotNPC))
    {
        if (!viewer.HasNPCs)
        {
            if (collector == Collector::OrgSpiral)
                GetLog()->Fatal("Spread_CheckAddObjToSight!curGameWorld is null!");
            else if (collector == Collector::OrgBox)
                GetLog()->Fatal("CheckAddObjToSight!curGameWorld is null!");
            return false;
        }
        if (GameObj* found = GameObj::s_World->GetNPCAt(*viewer.World, target->m_Index))
        {
            // The manager holds an NPC at its own index: its facts answer,
            // and only another NPC found there is asked itself.
            askedOther = found != target;
            const BYTE kind = found == target ? facts : found->GetNPCSightFacts();
            // An NPC-blind viewer does not see ordinary NPCs; summons, trucks
            // and pets stay visible to it.
            if (viewer.SightType == 1 && (kind & FactNormalNPC))
                return false;
            if (viewer.Type == gotNPC)
            {
                if (kind & FactFunctionNPC)
                    return false;
                if (collector == Collector::OrgBox && (kind & FactPetNPC))
                    return false;
            }
        }
    }

    if (facts & FactEmpty)
        return false;
    if (targetType == gotNPC && (facts & FactDead))
    {
        if (collector != Collector::Set && IsDebugMarkerPresent())
            GetLog()->Error(collector == Collector::OrgSpiral ? "GameObj::Spread_CheckAddObjToSight target->GetVisible()==%d"
                                                              : "GameObj::CheckAddObjToSight target->GetVisible()==%d",
                            int(target->m_Visible));
        return false;
    }
    return true;
}

[[gnu::always_inline]] inline bool SightRefresh::IsTrap(GameObj* target, int targetType, const ViewerFacts& viewer)
{
    return targetType == gotNPC && viewer.HasNPCs && target->m_SightType == 4;
}

[[gnu::always_inline]] inline bool SightRefresh::AddAdmitted(GameObj* target, int targetType, const ViewerFacts& viewer,
                                                        int placeX, int placeY, int placeIndex)
{
    tagInSightObj& entry = m_Self.m_CurSight->Append(target->m_UniqueID);
    FillEntry(entry, target, targetType, m_Self.m_IsDefVisible);
    entry.PlaceX = WORD(placeX);
    entry.PlaceY = WORD(placeY);
    entry.PlaceIndex = WORD(placeIndex);
    return NoteAdded(entry, target, targetType, viewer);
}

// What follows a new entry of the current list: the count of players in it,
// and a player's registration with a non-player object.
[[gnu::always_inline]] inline bool SightRefresh::NoteAdded(tagInSightObj& entry, GameObj* target, int targetType,
                                                      const ViewerFacts& viewer)
{
    if (targetType == gotPlayer)
        ++m_Self.m_SightPlayerCount;
    if (viewer.Type != gotPlayer || targetType == gotPlayer)
        return true;
    if (viewer.Unregistered)
    {
        viewer.Unregistered->emplace_back(m_Self.m_CurSight->GetCount() - 1, target);
        return true;
    }
    return Register(entry, target, viewer);
}

[[gnu::always_inline]] inline bool SightRefresh::Register(tagInSightObj& entry, GameObj* target,
                                                     const ViewerFacts& viewer)
{
    // A player that registered with the object at its last refresh is still
    // registered unless the object's viewer list was emptied or a registration
    // taken from it by anyone else since (its epoch tells): the registration is
    // then left as it stands, which spares the object's list a lookup.
    const DWORD epoch = target->m_ViewerList.GetEpoch();
    const tagInSightObj* before = m_Self.m_LastSight->Lookup(entry.GetUniqueID());
    if (before && before->ViewerEpoch == epoch)
    {
        entry.ViewerEpoch = epoch;
        return true;
    }
    GameObj* own = viewer.Own;
    if (!own)
        return false;
    target->m_ViewerList.Add(DWORD(own->GetID()), own->GetRef());
    entry.ViewerEpoch = epoch;
    return true;
}

// ---------------------------------------------------------------------------
// Sight refresh: collectors

// One candidate of a collection: the object and where the walk met it.
struct SightCandidate
{
    GameObj* Obj;
    WORD X;
    WORD Y;
    WORD Index;
};

namespace
{
// The candidates of one collection, gathered before any of them is admitted.
// A candidate's data lies far apart in memory (its cell or zone, that place's
// list, the object, its subclass's fields), and a walk that reads them one
// after the other waits for memory at every step; gathered, each stage asks
// for the next stage's data of every candidate at once, so that the waits
// overlap. Admission changes no place's list, so the gathered candidates are
// those the walk would meet, in its order.
struct SightPlace
{
    CGameMapObj* Place;
    WORD X;
    WORD Y;
};
// The places of a walk, kept from one collection to the next, so that a
// steady frame allocates nothing; a collection is handed the room by
// exchange.
thread_local std::vector<SightPlace> t_PlaceRoom;
// The positions of a player's new entries whose registrations are not yet
// checked, handed to a collection by exchange as the other rooms are.
thread_local std::vector<std::pair<int, GameObj*>> t_UnregisteredRoom;

} // namespace

// What makes viewers admit the same candidates of one gathering: every rule
// but those of the viewer itself, a trap's owner, the player cap, the vision
// fix and what the viewer's list holds already reads only these of the viewer
// (the sight level only in the org box).
struct AdmissionClass
{
    int ViewerType = 0;
    int SightType = 0;
    int SightLevel = 0;
    int Collector = 0;
    bool DefVisible = false;
    bool HasNPCs = false;
    const GameWorld* World = nullptr;

    bool operator==(const AdmissionClass&) const = default;
};

// A candidate that the viewers of a class admit: its entry made as each of
// their lists takes it, or, where an answer is not the candidate's own facts
// (a trap's owner, another NPC at its index) or its position does not fit the
// entry, the object for each viewer to admit itself.
struct AdmittedCandidate
{
    tagInSightObj Entry;
    bool AskEach = false;
    GameObj* Obj = nullptr;
};

// What the viewers of one class admitted from a spot's gathering, good while
// the gathering and the candidates' facts count (CandidateFacts.h) stand.
struct AdmittedClass
{
    AdmissionClass Class;
    uint64_t Gathering = 0;
    uint64_t Facts = 0;
    // The entries are made by the second viewer of the class to come: a spot
    // that no two viewers of a class share costs nothing more.
    bool Built = false;
    std::vector<AdmittedCandidate> Admitted;
};

// What a walk over the places around one spot gathered: the viewers that
// stand in one zone with one sight walk the same zones (the spiral's, on one
// cell, the same cells), and while no grid has listed or taken out anything
// since, the places list what they listed then. Those viewers' collections
// then share one walk and one gathering, and each only admits; the viewers of
// one class share the admission as well. A small table of the spots gathered
// last, by the hash of the walk's key, each slot keeping its room.
struct GatheredSpot
{
    static constexpr size_t kClasses = 4;

    // The grids' listing count at the gathering; 0: nothing gathered.
    uint64_t Listing = 0;
    const CGameMap* Map = nullptr;
    // The walk: 0 box (the zone span), 1 spiral (centre cell and sight).
    int Key[5] = {};
    // Which gathering of the process this is: what a slot's classes admitted
    // from an earlier one is never taken for it.
    uint64_t Gathering = 0;
    std::vector<SightCandidate> Candidates;
    // A box walk's: which set of candidates it gathered (IdentifyCandidates),
    // found when a player's refresh first asks; 0 until then.
    uint64_t CandidateSet = 0;
    AdmittedClass Classes[kClasses];
    // The class slot to take next for a class not kept.
    size_t NextClass = 0;

    bool Holds(uint64_t listing, const CGameMap* map, const int (&key)[5]) const
    {
        return Listing == listing && Map == map && std::equal(std::begin(key), std::end(key), Key);
    }
};

namespace
{
constexpr size_t kGatheredSpots = 64;
thread_local uint64_t t_Gatherings = 0;
thread_local std::vector<GatheredSpot> t_GatheredSpots;

// The slot of a walk in a table of `slots` slots.
size_t WalkSlot(const CGameMap* map, const int (&key)[5], size_t slots)
{
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(map));
    for (int k : key)
        h = (h ^ uint32_t(k)) * 0x9E3779B97F4A7C15u;
    return size_t(h >> 56) % slots;
}

// The slot of a walk: holding what it gathered when Holds says so, else to
// be filled anew.
GatheredSpot& SpotOf(const CGameMap* map, const int (&key)[5])
{
    if (t_GatheredSpots.empty())
        t_GatheredSpots.resize(kGatheredSpots);
    return t_GatheredSpots[WalkSlot(map, key, kGatheredSpots)];
}

// The places' objects, in order, into the spot's candidates.
void GatherCandidates(const std::vector<SightPlace>& places, std::vector<SightCandidate>& candidates)
{
    for (const SightPlace& place : places)
        place.Place->GetObjList().PrefetchEntries();
    candidates.clear();
    for (const SightPlace& place : places)
        place.Place->GetObjList().ForEach([&](GameObj* obj, int i) {
            __builtin_prefetch(obj);
            candidates.push_back(SightCandidate{obj, place.X, place.Y, WORD(i)});
        });
}

// The sets of candidates that box walks gathered, one for each walk (the
// slot of its key), so that a walk that gathers the objects it gathered last
// time, in whatever order and zone, is known to: a crowd that walks about
// among itself lists its members in other zones at every step, and the
// walks gather anew, but the same objects. A set keeps its number while a
// gathering of its walk finds the same objects; another walk in its slot
// starts a new number.
struct CandidateSet
{
    const CGameMap* Map = nullptr;
    int Key[5] = {};
    uint64_t Hash = 0;
    // The objects, in the order gathered until a gathering is compared.
    std::vector<GameObj*> Objs;
    bool Sorted = false;
    uint64_t ID = 0;
};
constexpr size_t kCandidateSets = 256;
thread_local std::vector<CandidateSet> t_CandidateSets;
thread_local uint64_t t_CandidateSetIDs = 0;
thread_local std::vector<GameObj*> t_CompareRoom;

// The hash of a set adds its members' hashes, whatever their order. It only
// finds which gatherings to compare: the comparison is of the objects.
uint64_t MemberHash(const GameObj* obj)
{
    uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(obj));
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDu;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53u;
    return x ^ (x >> 33);
}

// The number of the set of candidates that a box walk gathered. An object
// that leaves the set and an object made where one went are told apart by
// the admission count (CandidateFacts.h), which both move: equal sets of one
// walk, under one count, hold the same objects under the same unique IDs.
uint64_t IdentifyCandidates(const CGameMap* map, const int (&key)[5], const std::vector<SightCandidate>& candidates)
{
    if (t_CandidateSets.empty())
        t_CandidateSets.resize(kCandidateSets);
    CandidateSet& set = t_CandidateSets[WalkSlot(map, key, kCandidateSets)];
    uint64_t hash = 0;
    for (const SightCandidate& c : candidates)
        hash += MemberHash(c.Obj);
    if (set.ID != 0 && set.Map == map && std::equal(std::begin(key), std::end(key), set.Key) &&
        set.Objs.size() == candidates.size() && set.Hash == hash)
    {
        std::vector<GameObj*>& objs = t_CompareRoom;
        objs.clear();
        for (const SightCandidate& c : candidates)
            objs.push_back(c.Obj);
        std::sort(objs.begin(), objs.end());
        if (!set.Sorted)
        {
            std::sort(set.Objs.begin(), set.Objs.end());
            set.Sorted = true;
        }
        if (objs == set.Objs)
            return set.ID;
    }
    set.Map = map;
    std::copy(std::begin(key), std::end(key), set.Key);
    set.Hash = hash;
    set.Objs.clear();
    for (const SightCandidate& c : candidates)
        set.Objs.push_back(c.Obj);
    set.Sorted = false;
    set.ID = ++t_CandidateSetIDs;
    return set.ID;
}

// The candidates a player's box walk gathers from which its refresh notes
// what it stood on.
constexpr size_t kStandFrom = 64;

// The number of the set of candidates that a box walk's spot holds.
uint64_t CandidateSetOf(GatheredSpot& spot)
{
    if (spot.CandidateSet == 0)
        spot.CandidateSet = IdentifyCandidates(spot.Map, spot.Key, spot.Candidates);
    return spot.CandidateSet;
}

// Walks the places into the spot unless it holds them already: walk(places)
// appends the places in the walk's order.
template <class Walk>
GatheredSpot& Gathered(const CGameMap* map, const int (&key)[5], Walk&& walk)
{
    const uint64_t listing = GridListing::Count();
    GatheredSpot& spot = SpotOf(map, key);
    if (spot.Holds(listing, map, key))
        return spot;
    std::vector<SightPlace> places;
    places.swap(t_PlaceRoom);
    places.clear();
    walk(places);
    GatherCandidates(places, spot.Candidates);
    places.swap(t_PlaceRoom);
    spot.CandidateSet = 0;
    spot.Listing = listing;
    spot.Map = map;
    std::copy(std::begin(key), std::end(key), spot.Key);
    spot.Gathering = ++t_Gatherings;
    return spot;
}
} // namespace


void SightRefresh::SpiralCollect(GameObj* centre, Collector collector)
{
    if (!centre || !centre->m_ViewReady || centre->GetSight() == 0)
        return;
    CConfigEx& table = RefreshTable(&m_Self);
    const int cap = SightSettings::ViewListMax(table);
    const bool visionFix = SightSettings::VisionFix(table);
    CGameMap* map = m_Self.GetMap();
    if (!map)
        return;
    const int width = map->GetWidth();
    const int height = map->GetHeight();
    const int cx = ZoneMath::Clamp(centre->GetPosX(), width);
    const int cy = ZoneMath::Clamp(centre->GetPosY(), height);
    // While the profiler runs, the org spiral takes every cell and candidate
    // through the steps that bracket them; otherwise the walk passes over the
    // empty cells, which are most of a sight square on a map of some size,
    // many at a time.
    if (collector == Collector::OrgSpiral && IsProfileEnabled())
    {
        SightSpiral::Walk(cx, cy, centre->GetSight(), width, height,
                          [&](int x, int y) { SpreadViewAddObj(centre, x, y, visionFix, cap); });
        return;
    }
    const int sight = centre->GetSight();
    const int key[5] = {1, cx, cy, sight, 0};
    GatheredSpot& spot = Gathered(map, key, [&](std::vector<SightPlace>& places) {
        SightSpiral::WalkOccupied(cx, cy, sight, width, height, map->GetOccupiedCells(), [&](int x, int y) {
            if (CGameMapObj* cell = map->GetOccupiedPosObj(x, y))
            {
                __builtin_prefetch(cell);
                places.push_back(SightPlace{cell, WORD(x), WORD(y)});
            }
        });
    });
    CollectGathered(centre, collector, cap, visionFix, spot);
}

void SightRefresh::SpreadViewAddObj(GameObj* centre, int cellX, int cellY, bool visionFix, int cap)
{
    ProfileBracket bracket("GameObj::SpreadViewAddObj()");
    CGameMap* map = m_Self.GetMap();
    CGameMapObj* cell = map ? map->GetPosObj(cellX, cellY) : nullptr;
    if (!cell || !centre)
        return;
    for (int i = 0; i < cell->GetObjCount(); ++i)
    {
        GameObj* target = cell->GetObjByIndex(i);
        if (PassesVisionFix(centre, target, visionFix))
            Spread_CheckAddObjToSight(target, cap, cellX, cellY, i);
    }
}

bool SightRefresh::Spread_CheckAddObjToSight(GameObj* target, int cap, int cellX, int cellY, int position)
{
    ProfileBracket bracket("GameObj::Spread_CheckAddObjToSight()");
    return AdmitAndAdd(target, cap, GetViewerFacts(), Collector::OrgSpiral, cellX, cellY, position);
}

// Admission and adding of one candidate, the viewer's facts found by the
// caller: a collection finds them once for all its candidates. The org box
// has no player cap; the set procedure's box is handed none (-1).
[[gnu::always_inline]] inline bool SightRefresh::AdmitAndAdd(GameObj* target, int cap, const ViewerFacts& viewer,
                                                        Collector collector, int placeX, int placeY, int placeIndex)
{
    if (!target)
        return false;
    const int targetType = target->m_FactType;
    if (!Admit(target, targetType, viewer, collector))
        return false;
    if (collector != Collector::OrgBox && !UnderPlayerCap(targetType, cap))
        return false;
    return AddAdmitted(target, targetType, viewer, placeX, placeY, placeIndex);
}

void SightRefresh::Spread_RefreshObjViewEx(GameObj* centre)
{
    ProfileBracket bracket("GameObj::Spread_RefreshObjViewEx()");
    if (!centre || !centre->m_ViewReady || centre->GetSight() == 0)
        return;
    m_Self.m_CurSight->Clear();
    SpiralCollect(centre, Collector::OrgSpiral);
    ViewDiff_AppearProc();
}

void SightRefresh::Spread_CollectView(GameObj* centre)
{
    SpiralCollect(centre, Collector::Set);
}

void SightRefresh::BoxKey(GameObj* centre, const CGameMap& map, int (&key)[5])
{
    const int sight = centre->GetSight();
    const ZoneMath::ZoneSpan spanX = ZoneMath::SightZoneSpan(centre->GetPosX(), sight, map.GetWidth());
    const ZoneMath::ZoneSpan spanY = ZoneMath::SightZoneSpan(centre->GetPosY(), sight, map.GetHeight());
    key[0] = 0;
    key[1] = spanX.Low;
    key[2] = spanX.High;
    key[3] = spanY.Low;
    key[4] = spanY.High;
}

GatheredSpot& SightRefresh::BoxSpot(CGameMap& map, const int (&key)[5])
{
    return Gathered(&map, key, [&](std::vector<SightPlace>& places) {
        map.ForEachOccupiedZone(key[1], key[2], key[3], key[4], [&](CGameMapObj* zone, int zx, int zy) {
            __builtin_prefetch(zone);
            places.push_back(SightPlace{zone, WORD(zx), WORD(zy)});
        });
    });
}

uint64_t SightRefresh::BoxCandidateSet(CGameMap& map, const int (&key)[5])
{
    return CandidateSetOf(BoxSpot(map, key));
}

void SightRefresh::BoxCollect(GameObj* centre, Collector collector)
{
    if (!centre || !centre->m_ViewReady || centre->GetSight() == 0)
        return;
    const bool visionFix = SightSettings::VisionFix(RefreshTable(&m_Self));
    CGameMap* map = m_Self.GetMap();
    if (!map)
        return;
    int key[5];
    BoxKey(centre, *map, key);
    GatheredSpot& spot = BoxSpot(*map, key);
    // What a player's refresh may note that it stood on, where its walk
    // gathered enough for a refresh to cost more than the check whether it
    // stands: a sparse neighbourhood is rebuilt in little more time, and
    // one walked through changes between most refreshes anyway.
    if (m_Self.GetGameObjType() == gotPlayer && spot.Candidates.size() >= kStandFrom)
    {
        m_Box.Map = map;
        std::copy(std::begin(key), std::end(key), m_Box.Key);
        m_Box.CandidateSet = CandidateSetOf(spot);
    }
    CollectGathered(centre, collector, -1, visionFix, spot);
}

// Admission changes nothing that the gathering read, and runs no script: the
// candidates stay where they are while it runs.
void SightRefresh::CollectGathered(GameObj* centre, Collector collector, int cap, bool visionFix, GatheredSpot& spot)
{
    ViewerFacts viewer = GetViewerFacts();
    // A walk meets every object once (an object stands in one cell and one
    // zone, listed there once): into a list that starts empty, no candidate
    // can be listed already.
    viewer.MayBeListed = m_Self.m_CurSight->GetCount() != 0;
    // A player's registrations with what it sees are checked once every
    // candidate is in: the checks look its previous list up, which has mostly
    // left the caches, and a loop of lookups alone has them wait for memory
    // side by side. What a registration changes (the object's viewer list)
    // no admission reads.
    std::vector<std::pair<int, GameObj*>> unregistered;
    unregistered.swap(t_UnregisteredRoom);
    unregistered.clear();
    viewer.Unregistered = &unregistered;
    if (const AdmittedClass* admitted = SharedAdmission(spot, viewer, collector))
    {
        AddAdmittedOfClass(*admitted, centre, collector, cap, visionFix, viewer);
    }
    else
    {
        const SightCandidate* candidates = spot.Candidates.data();
        const size_t count = spot.Candidates.size();
        PrefetchCandidates(candidates, count);
        for (size_t i = 0; i < count; ++i)
        {
            const SightCandidate& c = candidates[i];
            if (PassesVisionFix(centre, c.Obj, visionFix))
                AdmitAndAdd(c.Obj, cap, viewer, collector, c.X, c.Y, c.Index);
        }
    }
    for (const auto& [position, target] : unregistered)
        Register(*m_Self.m_CurSight->GetAt(position), target, viewer);
    unregistered.swap(t_UnregisteredRoom);
}

// The subclasses' fields of every candidate, once its own first line has had
// time to come.
void SightRefresh::PrefetchCandidates(const SightCandidate* candidates, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        candidates[i].Obj->PrefetchSightData();
}

// What the viewers of the viewer's class admitted from the spot's gathering,
// made now when this is the second viewer of the class to come; null when
// the viewer admits on its own: the first of its class, or a rule that might
// write a log line (each line is written as the viewer's own admission
// writes it).
const AdmittedClass* SightRefresh::SharedAdmission(GatheredSpot& spot, const ViewerFacts& viewer, Collector collector)
{
    if (collector != Collector::Set &&
        ((!viewer.HasNPCs && (viewer.SightType == 1 || viewer.Type == gotNPC)) || IsDebugMarkerPresent()))
        return nullptr;
    AdmissionClass key;
    key.ViewerType = viewer.Type;
    key.SightType = viewer.SightType;
    key.SightLevel = collector == Collector::OrgBox ? m_Self.GetSightLevel() : 0;
    key.Collector = int(collector);
    key.DefVisible = m_Self.m_IsDefVisible;
    key.HasNPCs = viewer.HasNPCs;
    key.World = viewer.World;
    const uint64_t facts = CandidateFacts::Count();
    AdmittedClass* admitted = nullptr;
    for (AdmittedClass& kept : spot.Classes)
        if (kept.Gathering != 0 && kept.Class == key)
            admitted = &kept;
    if (!admitted)
    {
        admitted = &spot.Classes[spot.NextClass];
        spot.NextClass = (spot.NextClass + 1) % GatheredSpot::kClasses;
        admitted->Class = key;
    }
    else if (admitted->Gathering == spot.Gathering && admitted->Facts == facts)
    {
        if (!admitted->Built)
            BuildAdmittedClass(*admitted, spot, viewer, collector);
        return admitted;
    }
    admitted->Gathering = spot.Gathering;
    admitted->Facts = facts;
    admitted->Built = false;
    return nullptr;
}

// The candidates that the viewer's class admits, in the order of the
// gathering, made into entries.
void SightRefresh::BuildAdmittedClass(AdmittedClass& admitted, const GatheredSpot& spot,
                                      const ViewerFacts& viewer, Collector collector)
{
    PrefetchCandidates(spot.Candidates.data(), spot.Candidates.size());
    admitted.Admitted.clear();
    for (const SightCandidate& c : spot.Candidates)
    {
        GameObj* target = c.Obj;
        if (!target)
            continue;
        const int targetType = target->m_FactType;
        bool askedOther = false;
        const bool admits = AdmitForClass(target, targetType, viewer, collector, askedOther);
        // Off the range of the entry's words, the vision fix reads the object.
        const bool offWords = WORD(target->m_FactPosX) != target->m_FactPosX ||
                              WORD(target->m_FactPosY) != target->m_FactPosY;
        const bool askEach = askedOther || (admits && (IsTrap(target, targetType, viewer) || offWords));
        if (!admits && !askEach)
            continue;
        AdmittedCandidate& a = admitted.Admitted.emplace_back();
        a.AskEach = askEach;
        a.Obj = target;
        FillEntry(a.Entry, target, targetType, m_Self.m_IsDefVisible);
        a.Entry.PlaceX = c.X;
        a.Entry.PlaceY = c.Y;
        a.Entry.PlaceIndex = c.Index;
    }
    admitted.Built = true;
}

// The viewer's own rules over what its class admitted: not itself, the vision
// fix, what its list holds already, the player cap.
void SightRefresh::AddAdmittedOfClass(const AdmittedClass& admitted, GameObj* centre, Collector collector, int cap,
                                      bool visionFix, const ViewerFacts& viewer)
{
    const DWORD self = m_Self.m_UniqueID;
    for (const AdmittedCandidate& a : admitted.Admitted)
    {
        const tagInSightObj& made = a.Entry;
        if (a.AskEach)
        {
            if (PassesVisionFix(centre, a.Obj, visionFix))
                AdmitAndAdd(a.Obj, cap, viewer, collector, made.PlaceX, made.PlaceY, made.PlaceIndex);
            continue;
        }
        if (made.UniqueID == self)
            continue;
        if (visionFix && !PassesVisionFixAt(centre, made.PosX, made.PosY))
            continue;
        if (viewer.MayBeListed && m_Self.m_CurSight->Contains(made.UniqueID))
            continue;
        if (collector != Collector::OrgBox && !UnderPlayerCap(made.ObjType, cap))
            continue;
        NoteAdded(m_Self.m_CurSight->AddUnsorted(made), a.Obj, made.ObjType, viewer);
    }
}

bool SightRefresh::CheckAddObjToSight(GameObj* target, int zoneX, int zoneY, int position)
{
    return AdmitAndAdd(target, -1, GetViewerFacts(), Collector::OrgBox, zoneX, zoneY, position);
}

void SightRefresh::RefreshObjView(GameObj* centre)
{
    if (!centre || !centre->m_ViewReady || centre->GetSight() == 0)
        return;
    m_Self.m_CurSight->Clear();
    {
        ProfileBracket bracket("GameObj::CheckAddObjToSight()");
        BoxCollect(centre, Collector::OrgBox);
    }
    if (m_Self.GetGameObjType() == gotPlayer)
    {
        ProfileBracket bracket("GameObj::SendSeeOther()");
        AppearPass();
    }
}

void SightRefresh::CollectView(GameObj* centre)
{
    BoxCollect(centre, Collector::Set);
}

bool SightRefresh::CanAddObjToSight(GameObj* target)
{
    return target && Admit(target, target->GetGameObjType(), GetViewerFacts(), Collector::Set);
}

bool SightRefresh::AddObjToSight(GameObj* target, int cap, int placeX, int placeY, int placeIndex)
{
    if (!target)
        return false;
    const int targetType = target->GetGameObjType();
    if (!UnderPlayerCap(targetType, cap))
        return false;
    return AddAdmitted(target, targetType, GetViewerFacts(), placeX, placeY, placeIndex);
}


void SightRefresh::RefreshView_NPCReborn()
{
    ProfileBracket bracket("GameObj::RefreshView_NPCReborn()");
    if (!m_Self.m_ViewReady || m_Self.GetSight() == 0 || m_Self.GetGameObjType() != gotNPC)
        return;
    CGameMap* map = m_Self.GetMap();
    if (!map)
        return;
    const int sight = m_Self.GetSight();
    const ZoneMath::ZoneSpan spanX = ZoneMath::SightZoneSpan(m_Self.GetPosX(), sight, map->GetWidth());
    const ZoneMath::ZoneSpan spanY = ZoneMath::SightZoneSpan(m_Self.GetPosY(), sight, map->GetHeight());
    for (int zx = spanX.Low; zx <= spanX.High; ++zx)
    {
        for (int zy = spanY.Low; zy <= spanY.High; ++zy)
        {
            CGameMapObj* zone = map->GetZone(zx, zy);
            if (!zone)
                continue;
            for (int i = 0; i < zone->GetObjCount(); ++i)
            {
                GameObj* obj = zone->GetObjByIndex(i);
                if (!obj || obj->IsEmpty() || obj->GetGameObjType() != gotPlayer)
                    continue;
                GameObj* player = GameObj::s_World ? GameObj::s_World->GetPlayerAt(obj->GetIndex()) : nullptr;
                if (!player)
                    continue;
                m_Self.AddViewer(player);
                SightList& theirs = obj->GetCurSight();
                if (!theirs.Contains(m_Self.GetUniqueID()))
                {
                    tagInSightObj& entry = theirs.Append(m_Self.GetUniqueID());
                    FillEntry(entry, &m_Self, m_Self.GetGameObjType(), false);
                    entry.ViewerEpoch = m_Self.m_ViewerList.GetEpoch();
                }
            }
        }
    }
}
