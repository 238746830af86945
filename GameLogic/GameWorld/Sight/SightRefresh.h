#pragma once
// Who one world object sees: the sight refresh of a viewer (the org and the
// set procedures, each over the box of zones or the spiral of cells), the
// collection and admission of candidates into its current sight list, the
// release of the viewer-list registrations it no longer holds, and the
// decisions handed to the announcer. The object's sight methods are its
// entries: each makes one of these for the object and calls on.
//
// It reads what the object keeps of itself as a viewer and, of every
// candidate, the facts the candidate keeps of itself; the rest of the world
// (players by index, the copy's NPCs and map) it asks of IGameObjWorld.
//
// Its members are defined by concern: the procedures, their standing path
// and the announcer's entries in SightRefresh.cpp; the gathering and
// admission of candidates, and a reborn NPC's entries, in
// SightCollection.cpp; the records of what left under an ID that an arrival
// takes in SightGoneUnderSameID.cpp; the set procedure's comparison of its
// two lists in SightSetDifference.cpp.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "SightStamp.h"
#include "foundation/BaseType.h"

class CGameMap;
class GameObj;
class GameWorld;
struct AdmittedClass;
struct GatheredSpot;
class ISightAnnouncer;
class SightList;
struct SightCandidate;
struct tagInSightObj;

class SightRefresh
{
public:
    explicit SightRefresh(GameObj& viewer) : m_Self(viewer) {}
    SightRefresh(const SightRefresh&) = delete;
    SightRefresh& operator=(const SightRefresh&) = delete;

    // ---- Procedures ----
    void RefreshView();
    void RefreshView_org();
    void RefreshView_set();
    void RefreshView_NPCReborn();
    void ClearSight();
    // A player's release of what it saw one refresh ago, when it is reset.
    void ReleaseLastSight();
    void NotifyDisappearAll();

    // ---- Collectors and admission ----
    void Spread_RefreshObjViewEx(GameObj* centre);
    void SpreadViewAddObj(GameObj* centre, int cellX, int cellY, bool visionFix, int cap);
    bool Spread_CheckAddObjToSight(GameObj* target, int cap, int cellX, int cellY, int position);
    void RefreshObjView(GameObj* centre);
    bool CheckAddObjToSight(GameObj* target, int zoneX, int zoneY, int position);
    void ViewDiff_AppearProc();
    void Spread_CollectView(GameObj* centre);
    void CollectView(GameObj* centre);
    bool CanAddObjToSight(GameObj* target);
    bool AddObjToSight(GameObj* target, int cap, int placeX, int placeY, int placeIndex);

    // ---- Announcements ----
    void SendSeeOther(GameObj* target);
    void UpdateSightObjState(tagInSightObj* entry);
    void SendDisappear(const std::vector<tagInSightObj*>& entries);
    static bool IsSightObjMoved(const tagInSightObj& entry, GameObj& target);
    // The installed announcer; until one is installed, the world's.
    static void SetAnnouncer(ISightAnnouncer* announcer)
    {
        s_Announcer = announcer;
        s_AnnouncerChosen = true;
    }
    static void SetDefaultAnnouncer(ISightAnnouncer* announcer)
    {
        if (!s_AnnouncerChosen)
            s_Announcer = announcer;
    }
    static ISightAnnouncer* GetAnnouncer() { return s_Announcer; }
    // The whole box refreshes of players not run since the process began,
    // for the neighbourhood that their last one found still stood.
    static uint64_t GetStoodRefreshes() { return s_StoodRefreshes; }

private:
    // Which admission rules apply, and which log lines they write.
    enum class Collector
    {
        OrgSpiral,
        OrgBox,
        Set,
    };
    // What the admission and the adding ask of the viewer, found once per
    // collection.
    struct ViewerFacts
    {
        int Type = 0;
        int SightType = 0;
        GameWorld* World = nullptr;
        // Whether the viewer's copy has an NPC manager to ask.
        bool HasNPCs = false;
        // The viewer's player, for a player viewer the player manager knows.
        GameObj* Own = nullptr;
        // Whether a candidate may be in the viewer's current list already.
        bool MayBeListed = true;
        // Set: the positions of a player's new entries of non-player objects
        // go here, for the registrations to be checked after the collection.
        std::vector<std::pair<int, GameObj*>>* Unregistered = nullptr;
    };
    // What left sight in this refresh, gathered at its first arrival.
    struct LeftUnderID
    {
        LeftUnderID();
        ~LeftUnderID();
        LeftUnderID(const LeftUnderID&) = delete;
        LeftUnderID& operator=(const LeftUnderID&) = delete;
        bool Gathered = false;
        std::vector<std::pair<uint64_t, DWORD>> Entries;
    };

    // Whether the viewer's own refresh runs: a refresh asked for inside it
    // is refused, with a line.
    bool RefusedWhileRunning();
    void LogRefused();
    ViewerFacts GetViewerFacts();
    bool Admit(GameObj* target, int targetType, const ViewerFacts& viewer, Collector collector);
    bool AdmitForClass(GameObj* target, int targetType, const ViewerFacts& viewer, Collector collector,
                       bool& askedOther);
    static bool IsTrap(GameObj* target, int targetType, const ViewerFacts& viewer);
    bool AddAdmitted(GameObj* target, int targetType, const ViewerFacts& viewer, int placeX, int placeY,
                     int placeIndex);
    bool NoteAdded(tagInSightObj& entry, GameObj* target, int targetType, const ViewerFacts& viewer);
    // A player's registration with the object of its new entry, unless it
    // still stands from the last refresh.
    bool Register(tagInSightObj& entry, GameObj* target, const ViewerFacts& viewer);
    bool AdmitAndAdd(GameObj* target, int cap, const ViewerFacts& viewer, Collector collector, int placeX, int placeY,
                     int placeIndex);
    bool UnderPlayerCap(int targetType, int cap) const;
    bool PassesVisionFix(GameObj* centre, GameObj* target, bool visionFix) const;
    bool PassesVisionFixAt(GameObj* centre, int tx, int ty) const;
    void SpiralCollect(GameObj* centre, Collector collector);
    void BoxCollect(GameObj* centre, Collector collector);
    // The zone span of the centre's box walk on the map, as a walk's key.
    static void BoxKey(GameObj* centre, const CGameMap& map, int (&key)[5]);
    // What the box walk of a key gathered, walked now unless it stands.
    static GatheredSpot& BoxSpot(CGameMap& map, const int (&key)[5]);
    // The number of the set of candidates that the box walk of a key
    // gathers.
    static uint64_t BoxCandidateSet(CGameMap& map, const int (&key)[5]);
    // The viewer's player where the neighbourhood stands, else null.
    GameObj* NeighbourhoodStands();
    void KeepStandingSight(GameObj& own);
    void FollowStandingList(GameObj& own);
    bool StampViewer(SightViewer& viewer);
    void StampBoxRefresh(GameObj* own);
    // Admits and adds the candidates that a collector gathered, in order.
    void CollectGathered(GameObj* centre, Collector collector, int cap, bool visionFix, GatheredSpot& spot);
    static void PrefetchCandidates(const SightCandidate* candidates, size_t count);
    // The admission that the viewers of one class share at a spot.
    const AdmittedClass* SharedAdmission(GatheredSpot& spot, const ViewerFacts& viewer, Collector collector);
    void BuildAdmittedClass(AdmittedClass& admitted, const GatheredSpot& spot, const ViewerFacts& viewer,
                            Collector collector);
    void AddAdmittedOfClass(const AdmittedClass& admitted, GameObj* centre, Collector collector, int cap,
                            bool visionFix, const ViewerFacts& viewer);
    void AppearPass();
    // Before the arriving object's appear records: tells the client that
    // what left under the same kind and ID is gone.
    void SendGoneUnderSameID(LeftUnderID& left, GameObj& arriving);
    // changeMark: the announcer's mark when the refresh began its
    // collection.
    void NotifyObjState(unsigned changeMark);
    // Whether the entry's object is gone, reused or empty now.
    static bool IsGoneOrEmpty(const tagInSightObj& entry);
    void SetDifference();
    void ReleaseViewerRegistrations(SightList& list, GameObj* player);
    void ClearSightForRebuild();
    // Notes the registrations of a player's list that its refresh empties,
    // for ReleaseStaleViewers to release once the new list stands.
    void NoteStaleViewers(SightList& emptied, GameObj* own);
    // The opening of a rebuild; false when the viewer does not refresh.
    bool OpenRebuild(bool bracketClear);
    void ReleaseStaleViewers();
    // The player the player manager holds at the viewer's index, or null.
    GameObj* GetOwnPlayer();
    static void FillEntry(tagInSightObj& entry, GameObj* target, int targetType, bool defVisible);

    static ISightAnnouncer* s_Announcer;
    static bool s_AnnouncerChosen;
    static uint64_t s_StoodRefreshes;

    GameObj& m_Self;
    // What this refresh's box walk was.
    SightWalk m_Box;
};
