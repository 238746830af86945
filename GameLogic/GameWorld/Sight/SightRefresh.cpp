#include "SightRefresh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "CGameMap.h"
#include "CGameMapObj.h"
#include "CandidateFacts.h"
#include "GameObj.h"
#include "GridListing.h"
#include "IGameObjWorld.h"
#include "ISightAnnouncer.h"
#include "SightFact.h"
#include "SightList.h"
#include "SightSettings.h"
#include "SightSpiral.h"
#include "UniqueIDOrder.h"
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


namespace
{
// What a refresh finds once at its start and reads again and again: the
// settings table (each value is still read from it when the refresh needs it,
// so a changed table counts from the very next refresh) and, for its
// collections, the viewer's player that its release has found. Without them
// every value read and every collection looked for the current manager anew,
// under the lock that guards it. A refresh procedure installs them for its
// viewer; one that runs inside another's announcements (a script called by an
// appearing NPC) installs its own and gives the outer ones back at its end.
struct RefreshFacts
{
    const GameObj* Viewer = nullptr;
    CConfigEx* Table = nullptr;
    // Found by RefreshView for the procedure it runs next.
    bool Handed = false;
    // Set while the collections run: after them scripts may change anything.
    bool OwnKnown = false;
    GameObj* Own = nullptr;
};
thread_local RefreshFacts t_Refresh;

class RefreshScope
{
public:
    // handOn: the facts serve the procedure that the caller runs next, which
    // takes them over instead of finding its own.
    RefreshScope(const GameObj* viewer, bool handOn) : m_Outer(t_Refresh)
    {
        if (t_Refresh.Viewer == viewer && t_Refresh.Handed)
        {
            t_Refresh.Handed = false;
            m_Restore = false;
            return;
        }
        t_Refresh = RefreshFacts{viewer, &SightSettings::Table(), handOn, false, nullptr};
    }
    ~RefreshScope()
    {
        if (m_Restore)
            t_Refresh = m_Outer;
    }
    RefreshScope(const RefreshScope&) = delete;
    RefreshScope& operator=(const RefreshScope&) = delete;

private:
    RefreshFacts m_Outer;
    bool m_Restore = true;
};

// How many rebuilds are running on this thread, one inside another's
// announcements included.
thread_local int t_RebuildDepth = 0;

// A rebuild from its opening to its end. When the outermost one ends, its
// viewer's list of the refresh before keeps only what is read of it again
// (SightList::ShedAfterRefresh): a player's registrations with non-player
// objects, nothing of another viewer's. A rebuild run inside another's
// announcements leaves the lists as they are, for the outer one may still be
// reading them.
class RebuildScope
{
public:
    RebuildScope(SightList*& lastSight, bool player) : m_LastSight(lastSight), m_Player(player) { ++t_RebuildDepth; }
    ~RebuildScope()
    {
        if (--t_RebuildDepth != 0)
            return;
        m_LastSight->ShedAfterRefresh(m_Player);
    }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

private:
    // The viewer's own pointer: a rebuild inside the announcements may turn
    // the lists round again.
    SightList*& m_LastSight;
    bool m_Player;
};

// A viewer's refresh from its opening to its end, marked on the viewer. A
// script that its announcements call (an appearing NPC's warning) may ask
// for the same viewer's refresh, itself or through anything that refreshes
// the players around it; run there, that refresh would turn the lists round
// and empty the one whose positions the running refresh still holds. It is
// refused, not put off: the running refresh ends with the list that the
// world shows and tells the client what changed, so the client gets what it
// would have got had the script not asked, and a refresh run after it would
// find nothing more to tell.
class RunningRefresh
{
public:
    explicit RunningRefresh(bool& running) : m_Running(running) { m_Running = true; }
    ~RunningRefresh() { m_Running = false; }
    RunningRefresh(const RunningRefresh&) = delete;
    RunningRefresh& operator=(const RunningRefresh&) = delete;

private:
    bool& m_Running;
};

// The settings table of the viewer's refresh, or the current one outside it.
CConfigEx& RefreshTable(const GameObj* viewer)
{
    return t_Refresh.Viewer == viewer && t_Refresh.Table ? *t_Refresh.Table : SightSettings::Table();
}

// The viewer's collections may take its player from the facts.
void KnowOwnPlayer(const GameObj* viewer, GameObj* own)
{
    if (t_Refresh.Viewer != viewer)
        return;
    t_Refresh.Own = own;
    t_Refresh.OwnKnown = true;
}

void ForgetOwnPlayer(const GameObj* viewer)
{
    if (t_Refresh.Viewer == viewer)
        t_Refresh.OwnKnown = false;
}
} // namespace

GameObj* SightRefresh::GetOwnPlayer()
{
    IGameObjWorld* world = GameObj::s_World;
    return world ? world->GetPlayerAt(m_Self.GetIndex()) : nullptr;
}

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

void SightRefresh::ReleaseViewerRegistrations(SightList& list, GameObj* player)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        tagInSightObj* entry = list.GetAt(i);
        if (entry->ObjType == gotPlayer)
            continue;
        if (GameObj* obj = entry->GetObj())
            obj->ReleaseViewer(player);
    }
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

// ---------------------------------------------------------------------------
// Sight refresh: an arrival under the ID of an object that left

namespace
{
// The key a client knows an object by: its kind and the ID its records carry
// (a map item's record carries 16 bits of it).
uint64_t ClientKey(int objType, int id)
{
    const DWORD shown = objType == gotItem ? DWORD(WORD(id)) : DWORD(id);
    return (uint64_t(BYTE(objType)) << 32) | shown;
}

// The entries of the previous list that left sight while the client shows
// them, as (client key, unique ID) in key order; kept from one refresh to the
// next and handed over by exchange, as the other rooms of the refresh.
thread_local std::vector<std::pair<uint64_t, DWORD>> t_LeftRoom;
} // namespace

SightRefresh::LeftUnderID::LeftUnderID()
{
    Entries.swap(t_LeftRoom);
    Entries.clear();
}

SightRefresh::LeftUnderID::~LeftUnderID()
{
    Entries.swap(t_LeftRoom);
}

// The appear records of a refresh go out before its disappear records. An
// object that comes into sight under the ID of one that left in the same
// refresh (a player logged in again on another slot, an object reused since
// the last refresh) would then be dropped by the client at once: the client
// is first told that the one it shows under that ID left. Only refreshes in
// which something comes into sight pay for the look at what left.
void SightRefresh::SendGoneUnderSameID(LeftUnderID& left, GameObj& arriving)
{
    if (!left.Gathered)
    {
        left.Gathered = true;
        for (int i = 0; i < m_Self.m_LastSight->GetCount(); ++i)
        {
            const tagInSightObj* before = m_Self.m_LastSight->GetAt(i);
            if (before->Visible && !m_Self.m_CurSight->Contains(before->GetUniqueID()))
                left.Entries.emplace_back(ClientKey(before->ObjType, before->ID), before->GetUniqueID());
        }
        std::sort(left.Entries.begin(), left.Entries.end());
    }
    if (left.Entries.empty())
        return;
    const uint64_t key = ClientKey(arriving.GetGameObjType(), arriving.GetID());
    auto at = std::lower_bound(left.Entries.begin(), left.Entries.end(), std::make_pair(key, DWORD(0)));
    std::vector<tagInSightObj*> gone;
    for (; at != left.Entries.end() && at->first == key; ++at)
        if (tagInSightObj* before = m_Self.m_LastSight->Lookup(at->second); before && before->Visible)
            gone.push_back(before);
    if (gone.empty())
        return;
    SendDisappear(gone);
    // Told once: the disappear records at the end of the refresh leave it out.
    for (tagInSightObj* before : gone)
        before->Visible = 0;
}

// ---------------------------------------------------------------------------
// Sight refresh: procedures

namespace
{
// The appear and state passes look every visible entry of one list up in the
// other. In a crowd both lists are thousands of entries long and have left the
// caches since the viewer's last refresh, and a lookup waits for memory three
// times in turn: the entry, the bucket where its probe starts, the entry
// found. The passes therefore look a run of entries up at a time, each step
// for the whole run before the next, so that the waits of a run overlap.
// A short list sits in a few lines that the rebuild's opening has fetched
// already: it is looked up an entry at a time.
constexpr int kLookupRun = 32;
constexpr int kLookupRunsFrom = 2 * kLookupRun;

struct LookupRun
{
    int Start = 0;
    int End = 0;
    // By position in the run: the entry found, or null (not listed, or the
    // entry looked for is not visible and was not looked up).
    tagInSightObj* Found[kLookupRun];
    // Set for a short list, or by an announcement of the run, which may have
    // changed either list: the rest of the run is looked up an entry at a
    // time, as it stands then.
    bool OneByOne = false;
};

// Looks up in `in` the visible entries of `list` from position `start` on.
// The run's first lookup is a Find, which orders `in` just where a pass that
// looked up one entry at a time would have ordered it (its first lookup, or
// the first after an announcement); sorting moves no entry, so what the later
// lookups found stays where it is.
void LookUpRun(SightList& list, SightList& in, int start, LookupRun& run)
{
    run.Start = start;
    if (list.GetCount() < kLookupRunsFrom)
    {
        run.End = list.GetCount();
        run.OneByOne = true;
        return;
    }
    run.End = std::min(start + kLookupRun, list.GetCount());
    run.OneByOne = false;
    const int count = run.End - run.Start;
    tagInSightObj* entries[kLookupRun];
    for (int k = 0; k < count; ++k)
    {
        entries[k] = list.GetAt(start + k);
        __builtin_prefetch(entries[k]);
    }
    for (int k = 0; k < count; ++k)
        if (entries[k]->Visible)
            in.PrefetchKey(entries[k]->GetUniqueID());
    bool first = true;
    for (int k = 0; k < count; ++k)
    {
        tagInSightObj* found = nullptr;
        if (entries[k]->Visible)
        {
            const DWORD uid = entries[k]->GetUniqueID();
            found = first ? in.Find(uid) : in.Lookup(uid);
            first = false;
            if (found)
                __builtin_prefetch(found, 1);
        }
        run.Found[k] = found;
    }
}

// What the run found for the visible entry at position i of the list it
// looked up, or the lookup made now.
tagInSightObj* FoundIn(LookupRun& run, SightList& in, int i, DWORD uid)
{
    return run.OneByOne ? in.Find(uid) : run.Found[i - run.Start];
}
} // namespace

namespace
{
// The unique IDs that an appear pass announced as come into sight, kept from
// one pass to the next and handed over by exchange at the pass's first
// announcement: most passes announce nothing.
thread_local std::vector<DWORD> t_AnnouncedRoom;

class AnnouncedIDs
{
public:
    AnnouncedIDs() = default;
    ~AnnouncedIDs()
    {
        if (m_Taken)
            m_IDs.swap(t_AnnouncedRoom);
    }
    AnnouncedIDs(const AnnouncedIDs&) = delete;
    AnnouncedIDs& operator=(const AnnouncedIDs&) = delete;

    void Add(DWORD uid)
    {
        if (!m_Taken)
        {
            m_IDs.swap(t_AnnouncedRoom);
            m_IDs.clear();
            m_Taken = true;
        }
        m_IDs.push_back(uid);
    }
    // Whether the unique ID was announced before the pass last started
    // again.
    bool Before(DWORD uid) const
    {
        return m_Ordered != 0 && std::binary_search(m_IDs.begin(), m_IDs.begin() + long(m_Ordered), uid);
    }
    void StartAgain()
    {
        std::sort(m_IDs.begin(), m_IDs.end());
        m_Ordered = m_IDs.size();
    }

private:
    std::vector<DWORD> m_IDs;
    size_t m_Ordered = 0;
    bool m_Taken = false;
};

// Where a list's entries stand: a script that an announcement calls (an
// appearing NPC's warning) may look the list up, which orders a list filled
// out of order, or take an entry out of it (an NPC that disappears leaves
// every sight), and a pass that holds positions then finds other entries
// at them.
struct ListLayout
{
    explicit ListLayout(const SightList& list) : Version(list.GetVersion()), InOrder(list.IsInOrder()) {}
    bool Holds(const SightList& list) const { return list.GetVersion() == Version && list.IsInOrder() == InOrder; }
    uint32_t Version;
    bool InOrder;
};
} // namespace

void SightRefresh::ViewDiff_AppearProc()
{
    ProfileBracket bracket("GameObj::ViewDiff_AppearProc()");
    AppearPass();
}

// The appear pass: the loop of ViewDiff_AppearProc, which the box rebuild of
// the org procedure runs under a bracket of its own.
void SightRefresh::AppearPass()
{
    // Only a player's client is told what came into sight. Another viewer's
    // pass would change nothing but flags of its previous list, which its
    // next refresh empties unread.
    if (m_Self.GetGameObjType() != gotPlayer)
        return;
    // By position: an announcement must not hold an entry across a change of
    // the list.
    LeftUnderID left;
    LookupRun run;
    // What came into sight and was announced. Where an announcement moved
    // the list's entries, the pass goes through the list again from its
    // start, passing over these; everything else it passed over it passes
    // over again, and a player shown again is marked in its entry.
    AnnouncedIDs announced;
    for (int i = 0; i < m_Self.m_CurSight->GetCount(); ++i)
    {
        if (i >= run.End)
            LookUpRun(*m_Self.m_CurSight, *m_Self.m_LastSight, i, run);
        tagInSightObj* now = m_Self.m_CurSight->GetAt(i);
        if (!now->Visible)
            continue;
        const DWORD uid = now->GetUniqueID();
        tagInSightObj* before = FoundIn(run, *m_Self.m_LastSight, i, uid);
        if (before && (before->Visible || before->ObjType != gotPlayer))
            continue;
        // Only an object to announce is read.
        GameObj* obj = now->GetObj();
        if (!before)
        {
            if (!obj || obj->IsEmpty() || announced.Before(uid))
                continue;
            SendGoneUnderSameID(left, *obj);
            announced.Add(uid);
        }
        else
        {
            // A player that the client was not shown, visible now.
            before->Visible = 1;
            if (!obj)
                continue;
        }
        const ListLayout layout(*m_Self.m_CurSight);
        SendSeeOther(obj);
        run.OneByOne = true;
        if (!layout.Holds(*m_Self.m_CurSight))
        {
            announced.StartAgain();
            run = LookupRun{};
            i = -1;
        }
    }
}

// The opening of both procedures, under the refresh scope their caller has
// installed: nothing for a viewer that is not ready or blind; else the lists
// change places (the one just shown is the previous list), the new list is
// emptied, and the collections may take the player that the clearing found.
// The org procedure brackets the clearing for the profiler.
bool SightRefresh::OpenRebuild(bool bracketClear)
{
    if (!m_Self.m_ViewReady || m_Self.GetSight() == 0)
        return false;
    m_Self.m_CurSight->Prefetch();
    m_Self.m_LastSight->Prefetch();
    std::swap(m_Self.m_LastSight, m_Self.m_CurSight);
    {
        std::optional<ProfileBracket> clear;
        if (bracketClear)
            clear.emplace("GameObj::ClearSight()");
        ClearSightForRebuild();
    }
    KnowOwnPlayer(&m_Self, m_Self.m_PendingReleasePlayer);
    return true;
}

[[gnu::always_inline]] inline bool SightRefresh::RefusedWhileRunning()
{
    if (!m_Self.m_SightRefreshing)
        return false;
    LogRefused();
    return true;
}

void SightRefresh::LogRefused()
{
    GetLog()->Warning("GameObj::RefreshView ObjID = %d, ObjType = %d: its sight is being refreshed, the refresh asked for "
                      "inside it is refused",
                      m_Self.GetID(), m_Self.GetGameObjType());
}

void SightRefresh::RefreshView()
{
    if (RefusedWhileRunning())
        return;
    RefreshScope facts(&m_Self, true);
    if (SightSettings::NewViewRefresh(*t_Refresh.Table))
        RefreshView_set();
    else
        RefreshView_org();
}

void SightRefresh::RefreshView_org()
{
    ProfileBracket bracket("GameObj::RefreshView_org()");
    if (RefusedWhileRunning())
        return;
    RefreshScope facts(&m_Self, false);
    const RunningRefresh running(m_Self.m_SightRefreshing);
    if (GameObj* own = NeighbourhoodStands())
    {
        ++s_StoodRefreshes;
        KeepStandingSight(*own);
        return;
    }
    m_Self.m_SightStamped = false;
    if (!OpenRebuild(true))
        return;
    const RebuildScope rebuild(m_Self.m_LastSight, m_Self.GetGameObjType() == gotPlayer);
    const unsigned changeMark = s_Announcer ? s_Announcer->GetChangeMark() : 0;
    // The player's own, as the opening found it.
    GameObj* const own = m_Self.m_PendingReleasePlayer;
    if (SightSettings::SpreadView(*t_Refresh.Table))
    {
        ProfileBracket spread("GameObj::Spread_RefreshObjViewEx()");
        m_Self.m_CurSight->Clear();
        SpiralCollect(&m_Self, Collector::OrgSpiral);
        ForgetOwnPlayer(&m_Self);
        ReleaseStaleViewers();
        ViewDiff_AppearProc();
    }
    else
    {
        m_Self.m_CurSight->Clear();
        m_Box.Admission = CandidateFacts::AdmissionCount();
        {
            ProfileBracket check("GameObj::CheckAddObjToSight()");
            BoxCollect(&m_Self, Collector::OrgBox);
        }
        ForgetOwnPlayer(&m_Self);
        ReleaseStaleViewers();
        if (m_Self.GetGameObjType() == gotPlayer)
        {
            ProfileBracket send("GameObj::SendSeeOther()");
            AppearPass();
        }
    }
    if (m_Self.GetGameObjType() == gotPlayer)
    {
        ProfileBracket state("GameObj::NotifyObjState");
        NotifyObjState(changeMark);
        if (m_Box.Map && s_Announcer && s_Announcer->EntriesHoldSince(changeMark))
            StampBoxRefresh(own);
    }
}

// The admission facts of the viewer that a stamp keeps; false where the
// viewer's admission may write a log line, which a refresh not run would not.
bool SightRefresh::StampViewer(SightViewer& viewer)
{
    const bool hasNPCs = m_Self.m_GameWorld && GameObj::s_World && GameObj::s_World->HasNPCs(*m_Self.m_GameWorld);
    if ((!hasNPCs && m_Self.GetSightType() == 1) || IsDebugMarkerPresent())
        return false;
    viewer = SightViewer{m_Self.m_GameWorld, m_Self.GetSightLevel(), m_Self.GetSightType(), m_Self.m_IsDefVisible,
                         hasNPCs};
    return true;
}

// After a whole box refresh of a player in which no script ran: what it
// stood on, where every entry of its list is visible to its client (the
// course of an entry a client does not see is taken anew at every refresh).
void SightRefresh::StampBoxRefresh(GameObj* own)
{
    SightList& list = *m_Self.m_CurSight;
    SightStamp& stamp = m_Self.m_SightStamp;
    stamp.NonPlayers.clear();
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const tagInSightObj* entry = list.GetAt(i);
        if (!entry->Visible)
            return;
        if (entry->ObjType != gotPlayer)
            stamp.NonPlayers.push_back(entry->GetUniqueID());
    }
    if (!own || !StampViewer(stamp.Viewer))
        return;
    // In order already where the list is, as it mostly is after a refresh.
    if (!std::is_sorted(stamp.NonPlayers.begin(), stamp.NonPlayers.end()))
        std::sort(stamp.NonPlayers.begin(), stamp.NonPlayers.end());
    stamp.Walk = m_Box;
    stamp.Version = list.GetVersion();
    stamp.List = &list;
    stamp.Followed = false;
    m_Self.m_SightStamped = true;
}

// Whether the player's last whole box refresh still stands: its list as it
// left it, the same walk gathering the same candidates, no change of what
// admission reads of them or of the viewer. The refresh would then build
// the same list and announce nothing.
GameObj* SightRefresh::NeighbourhoodStands()
{
    if (!m_Self.m_SightStamped)
        return nullptr;
    const SightStamp& stamp = m_Self.m_SightStamp;
    if (stamp.List != m_Self.m_CurSight || stamp.Version != m_Self.m_CurSight->GetVersion())
        return nullptr;
    if (!m_Self.m_ViewReady || m_Self.GetSight() == 0 || m_Self.GetGameObjType() != gotPlayer || !s_Announcer)
        return nullptr;
    if (stamp.Walk.Admission != CandidateFacts::AdmissionCount())
        return nullptr;
    CGameMap* map = m_Self.GetMap();
    if (!map || map != stamp.Walk.Map)
        return nullptr;
    int key[5];
    BoxKey(&m_Self, *map, key);
    if (!std::equal(std::begin(key), std::end(key), stamp.Walk.Key))
        return nullptr;
    CConfigEx& table = RefreshTable(&m_Self);
    if (SightSettings::SpreadView(table) || SightSettings::VisionFix(table))
        return nullptr;
    SightViewer now;
    if (!StampViewer(now) || now != stamp.Viewer)
        return nullptr;
    if (CandidateSetOf(BoxSpot(*map, key)) != stamp.Walk.CandidateSet)
        return nullptr;
    return GetOwnPlayer();
}

// What a refresh that would build the list it holds still does: the first
// one after the run that noted the stamp releases what that run would have
// (FollowStandingList); each puts the list in unique-ID order, renews the
// player's registrations with the non-player objects it sees whose viewer
// lists were emptied or changed by others since (the epoch tells), and tells
// the client of each of them whose destination changed, in that order. A
// player's course reaches its viewers with its moves.
void SightRefresh::KeepStandingSight(GameObj& own)
{
    SightList& list = *m_Self.m_CurSight;
    if (!m_Self.m_SightStamp.Followed)
        FollowStandingList(own);
    list.Sort();
    const std::vector<DWORD>& nonPlayers = m_Self.m_SightStamp.NonPlayers;
    for (DWORD uid : nonPlayers)
    {
        tagInSightObj* entry = list.Lookup(uid);
        GameObj* target = entry ? entry->GetObj() : nullptr;
        if (!target)
            continue;
        const DWORD epoch = target->m_ViewerList.GetEpoch();
        if (entry->ViewerEpoch == epoch)
            continue;
        target->m_ViewerList.Add(DWORD(own.GetID()), own.GetRef());
        entry->ViewerEpoch = epoch;
    }
    // In the list's order, that of unique IDs. An announcement changes no
    // list: it sends a record and notes the course in the entry.
    for (DWORD uid : nonPlayers)
    {
        tagInSightObj* entry = list.Lookup(uid);
        GameObj* target = entry ? entry->GetObj() : nullptr;
        if (target && (WORD(target->m_DestPosX) != entry->DestPosX || WORD(target->m_DestPosY) != entry->DestPosY))
            UpdateSightObjState(entry);
    }
}

// A refresh run turns the lists round and releases the registrations of the
// list it empties, that of two refreshes ago, which the list it builds does
// not hold. The first refresh that stands after a run does the same: it
// releases what the list before holds and its list does not (what the
// client was told is gone at the run), and the list before then takes the
// non-player entries of its list, which it stands for from now on: the
// next run releases from it what its new list does not hold, as it would
// from the list of a run that built this one again. No player's entry is
// copied: nothing else is read of the list before. The refreshes that stand
// after it find the list before as it is to be.
void SightRefresh::FollowStandingList(GameObj& own)
{
    SightList& list = *m_Self.m_CurSight;
    SightList& before = *m_Self.m_LastSight;
    NoteStaleViewers(before, &own);
    ReleaseStaleViewers();
    before.Clear();
    for (DWORD uid : m_Self.m_SightStamp.NonPlayers)
        if (const tagInSightObj* entry = list.Lookup(uid))
            before.AddUnsorted(*entry);
    m_Self.m_SightStamp.Followed = true;
}

// What left a player's sight, what turned invisible, and what changed course.
void SightRefresh::NotifyObjState(unsigned changeMark)
{
    m_Self.m_DisappearList.clear();
    // When no script ran since the collection (only an appearing NPC's
    // warning calls one), every object is as the collection read it into its
    // current entry: it is not empty (else it was not admitted) and its
    // destination is the entry's. The check then reads the two entries, not
    // the objects, which a crowd's refresh would fetch from memory by the
    // thousand; only an object whose destination changed is looked at. The
    // announcer of the process says nothing of a player's course.
    const bool entriesHold = s_Announcer && s_Announcer->EntriesHoldSince(changeMark);
    LookupRun run;
    for (int i = 0; i < m_Self.m_LastSight->GetCount(); ++i)
    {
        if (i >= run.End)
            LookUpRun(*m_Self.m_LastSight, *m_Self.m_CurSight, i, run);
        tagInSightObj* before = m_Self.m_LastSight->GetAt(i);
        if (!before->Visible)
            continue;
        tagInSightObj* now = FoundIn(run, *m_Self.m_CurSight, i, before->GetUniqueID());
        if (!now || (!entriesHold && IsGoneOrEmpty(*before)))
        {
            m_Self.m_DisappearList.push_back(before);
        }
        else if (!now->Visible && before->ObjType == gotPlayer)
        {
            before->Visible = 0;
            m_Self.m_DisappearList.push_back(before);
        }
        else
        {
            if (!entriesHold ||
                (before->ObjType != gotPlayer && (now->DestPosX != before->DestPosX || now->DestPosY != before->DestPosY)))
            {
                UpdateSightObjState(before);
                run.OneByOne = true;
            }
            // The current entry keeps the course last announced; its
            // registration is the one made now.
            const DWORD epoch = now->ViewerEpoch;
            *now = *before;
            now->ViewerEpoch = epoch;
        }
    }
    if (!m_Self.m_DisappearList.empty())
        SendDisappear(m_Self.m_DisappearList);
    m_Self.m_DisappearList.clear();
}

bool SightRefresh::IsGoneOrEmpty(const tagInSightObj& entry)
{
    GameObj* obj = entry.GetObj();
    return !obj || obj->IsEmpty();
}

void SightRefresh::RefreshView_set()
{
    ProfileBracket bracket("GameObj::RefreshView_set()");
    if (RefusedWhileRunning())
        return;
    RefreshScope facts(&m_Self, false);
    const RunningRefresh running(m_Self.m_SightRefreshing);
    if (!OpenRebuild(false))
        return;
    const RebuildScope rebuild(m_Self.m_LastSight, m_Self.GetGameObjType() == gotPlayer);
    const bool spread = SightSettings::SpreadView(*t_Refresh.Table);
    const Collector collector = Collector::Set;
    if (spread)
        SpiralCollect(&m_Self, collector);
    else
        BoxCollect(&m_Self, collector);
    // The viewer also sees around its allies: rules, cap and list stay its own.
    for (size_t i = 0; i < m_Self.m_AllianceSightList.size(); ++i)
    {
        GameObj* ally = m_Self.m_AllianceSightList[i].Get();
        if (!ally)
            continue;
        if (spread)
            SpiralCollect(ally, collector);
        else
            BoxCollect(ally, collector);
    }
    ForgetOwnPlayer(&m_Self);
    ReleaseStaleViewers();
    SetDifference();
}

namespace
{
// The working room of the set-difference step, kept from one refresh to the
// next so that a refresh allocates nothing once the room has reached its usual
// size. A step is handed the room by exchange: one that ran inside another's
// announcements would start with empty room of its own.
struct SetDifferenceRoom
{
    // Unique ID in the high half, position in the previous list in the low
    // half, the top bit of which marks an entry that stayed in sight.
    std::vector<uint64_t> Before;
    // Unique ID in the high half, position in AppearObjs in the low half.
    std::vector<uint64_t> Appear;
    std::vector<GameObjRef> AppearObjs;
    std::vector<uint64_t> Scratch;

    void Swap(SetDifferenceRoom& other)
    {
        Before.swap(other.Before);
        Appear.swap(other.Appear);
        AppearObjs.swap(other.AppearObjs);
        Scratch.swap(other.Scratch);
    }
};
thread_local SetDifferenceRoom t_SetDifferenceRoom;

constexpr uint64_t kStayed = 0x80000000u;

uint64_t OrderKey(DWORD uniqueID, size_t low)
{
    return (uint64_t(uniqueID) << 32) | low;
}
} // namespace

// The set-difference step. The entries that stayed in sight are handled
// first, then those that came into sight, then those that left, each group in
// unique-ID order. The lists are ordered apart, through their keys: the
// current list keeps the order in which it was collected.
void SightRefresh::SetDifference()
{
    m_Self.m_DisappearList.clear();
    // Nothing of &m_Self step reaches anyone but a player's client: for another
    // viewer no record is sent and no entry changes.
    if (m_Self.GetGameObjType() != gotPlayer)
        return;
    SetDifferenceRoom room;
    room.Swap(t_SetDifferenceRoom);
    room.Before.clear();
    room.Appear.clear();
    room.AppearObjs.clear();

    // Split first: the announcements below must not change what the groups
    // are. Objects that came into sight are held by reference, as an
    // announcement may reorder the current list.
    for (int i = 0; i < m_Self.m_LastSight->GetCount(); ++i)
    {
        const DWORD uid = m_Self.m_LastSight->GetAt(i)->GetUniqueID();
        room.Before.push_back(OrderKey(uid, size_t(i) | (m_Self.m_CurSight->Contains(uid) ? kStayed : 0)));
    }
    for (int i = 0; i < m_Self.m_CurSight->GetCount(); ++i)
    {
        const tagInSightObj* now = m_Self.m_CurSight->GetAt(i);
        if (m_Self.m_LastSight->Contains(now->GetUniqueID()))
            continue;
        room.Appear.push_back(OrderKey(now->GetUniqueID(), room.AppearObjs.size()));
        room.AppearObjs.push_back(now->Obj);
    }
    UniqueIDOrder::Sort(room.Before, room.Scratch);
    UniqueIDOrder::Sort(room.Appear, room.Scratch);

    for (uint64_t key : room.Before)
    {
        if (!(key & kStayed))
            continue;
        tagInSightObj* before = m_Self.m_LastSight->GetAt(int(key & (kStayed - 1)));
        GameObj* obj = before->GetObj();
        const bool isPlayer = obj && obj->GetGameObjType() == gotPlayer;
        if (isPlayer && !before->Visible && obj->GetVisible())
            SendSeeOther(obj);
        else if (isPlayer && before->Visible && !obj->GetVisible())
            m_Self.m_DisappearList.push_back(before);
        else
            UpdateSightObjState(before);
    }
    // A script that an appear announcement calls may empty the viewer's
    // lists (its sight set to 0, the viewer gone) or take an object out of
    // the current one: what the list no longer holds is not announced, and
    // the positions in the previous list are read only while it is the list
    // they were taken in.
    const SightList& last = *m_Self.m_LastSight;
    const ListLayout lastLayout(last);
    const ListLayout curLayout(*m_Self.m_CurSight);
    LeftUnderID left;
    for (uint64_t key : room.Appear)
    {
        GameObj* obj = room.AppearObjs[size_t(key & 0xFFFFFFFFu)].Get();
        if (!curLayout.Holds(*m_Self.m_CurSight) && !m_Self.m_CurSight->Contains(DWORD(key >> 32)))
            continue;
        if (obj && !obj->IsEmpty() && obj->GetVisible())
        {
            SendGoneUnderSameID(left, *obj);
            SendSeeOther(obj);
        }
    }
    if (m_Self.m_LastSight == &last && lastLayout.Holds(last))
    {
        for (uint64_t key : room.Before)
        {
            if (key & kStayed)
                continue;
            tagInSightObj* before = m_Self.m_LastSight->GetAt(int(key & (kStayed - 1)));
            if (before->Visible)
                m_Self.m_DisappearList.push_back(before);
        }
        if (!m_Self.m_DisappearList.empty())
            SendDisappear(m_Self.m_DisappearList);
    }
    m_Self.m_DisappearList.clear();
    room.Swap(t_SetDifferenceRoom);
}

void SightRefresh::ReleaseLastSight()
{
    if (m_Self.GetGameObjType() == gotPlayer && m_Self.m_UniqueID != 0)
        if (GameObj* own = GetOwnPlayer())
            ReleaseViewerRegistrations(*m_Self.m_LastSight, own);
}

void SightRefresh::ClearSight()
{
    if (m_Self.GetGameObjType() == gotPlayer)
    {
        GameObj* own = GetOwnPlayer();
        if (!own)
            return;
        ReleaseViewerRegistrations(*m_Self.m_CurSight, own);
    }
    m_Self.m_CurSight->Clear();
    m_Self.m_SightPlayerCount = 0;
}

// ClearSight at the start of a rebuild. The registrations of the list it
// empties are released once the new list stands, and only for objects that
// the new list does not hold: for every object that stays in sight the
// release and the registration again would leave its viewer list as it was,
// at the price of a delete and an insert. The emptied list gets room at once
// for what the list just built holds.
void SightRefresh::ClearSightForRebuild()
{
    m_Self.m_PendingRelease.clear();
    m_Self.m_PendingReleasePlayer = nullptr;
    if (m_Self.GetGameObjType() == gotPlayer)
    {
        GameObj* own = GetOwnPlayer();
        if (!own)
            return;
        NoteStaleViewers(*m_Self.m_CurSight, own);
    }
    m_Self.m_CurSight->ClearToFollow(*m_Self.m_LastSight);
    m_Self.m_SightPlayerCount = 0;
}

void SightRefresh::NoteStaleViewers(SightList& emptied, GameObj* own)
{
    m_Self.m_PendingReleasePlayer = own;
    for (int i = 0; i < emptied.GetCount(); ++i)
    {
        const tagInSightObj* entry = emptied.GetAt(i);
        if (entry->ObjType != gotPlayer)
            m_Self.m_PendingRelease.push_back(GameObj::PendingRelease{entry->Obj, entry->GetUniqueID()});
    }
}

void SightRefresh::ReleaseStaleViewers()
{
    for (const GameObj::PendingRelease& pending : m_Self.m_PendingRelease)
        if (!m_Self.m_CurSight->Contains(pending.UniqueID))
            if (GameObj* obj = pending.Obj.Get())
                obj->ReleaseViewer(m_Self.m_PendingReleasePlayer);
    m_Self.m_PendingRelease.clear();
    m_Self.m_PendingReleasePlayer = nullptr;
}

void SightRefresh::NotifyDisappearAll()
{
    if (m_Self.GetGameObjType() != gotPlayer)
        return;
    std::vector<tagInSightObj*> gone;
    for (int i = 0; i < m_Self.m_CurSight->GetCount(); ++i)
        if (tagInSightObj* entry = m_Self.m_CurSight->GetAt(i); entry->Visible)
            gone.push_back(entry);
    if (!gone.empty())
        SendDisappear(gone);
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

// ---------------------------------------------------------------------------
// Announcements

ISightAnnouncer* SightRefresh::s_Announcer = nullptr;
bool SightRefresh::s_AnnouncerChosen = false;

bool SightRefresh::IsSightObjMoved(const tagInSightObj& entry, GameObj& target)
{
    // The entry holds the course in the widths the client is told.
    if (WORD(target.GetDestPosX()) == entry.DestPosX && WORD(target.GetDestPosY()) == entry.DestPosY)
        return false;
    if (target.IsMoving())
        return true;
    return WORD(target.GetPosX()) != entry.PosX || WORD(target.GetPosY()) != entry.PosY;
}

void SightRefresh::SendSeeOther(GameObj* target)
{
    if (s_Announcer && target && m_Self.GetGameObjType() == gotPlayer)
        s_Announcer->SendSeeOther(m_Self, *target);
}

void SightRefresh::UpdateSightObjState(tagInSightObj* entry)
{
    if (s_Announcer && entry && m_Self.GetGameObjType() == gotPlayer)
        s_Announcer->UpdateSightObjState(m_Self, *entry);
}

void SightRefresh::SendDisappear(const std::vector<tagInSightObj*>& entries)
{
    if (s_Announcer && m_Self.GetGameObjType() == gotPlayer)
        s_Announcer->SendDisappear(m_Self, entries);
}

uint64_t SightRefresh::s_StoodRefreshes = 0;
