// The refresh procedures of a viewer's sight, the org and the set one: the
// opening of a rebuild and its scopes, the org procedure's appear and state
// passes, the standing path of a player whose neighbourhood stands, the
// clearing and release of the viewer-list registrations, and the entries
// through which they tell the announcer.
#include "SightRefresh.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "CGameMap.h"
#include "CandidateFacts.h"
#include "GameObj.h"
#include "IGameObjWorld.h"
#include "ISightAnnouncer.h"
#include "ListLayout.h"
#include "RefreshFacts.h"
#include "SightList.h"
#include "SightSettings.h"
#include "tagInSightObj.h"
#include "ShareDefine/ProfileBracket.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDefine.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

thread_local constinit RefreshFacts t_Refresh;

namespace
{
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
    if (BoxCandidateSet(*map, key) != stamp.Walk.CandidateSet)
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
