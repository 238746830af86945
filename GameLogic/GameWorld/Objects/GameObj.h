#pragma once
// The base of every object that stands in a world copy: players, NPCs (with
// their summons, trucks and pets), items lying on the ground and flying
// objects. It gives each object its identity, its straight-line movement, its
// visibility and sight, the two sight lists that the sight refresh rebuilds,
// the players that see it, its timers and a text-keyed value store for the
// scripts.
//
// The position belongs to the subclasses: each stores its own and moves itself
// in the zone grid when it changes; the base works through the position
// getters, whose own answer is -1 (no position).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CandidateFacts.h"
#include "GameObjRef.h"
#include "SightFact.h"
#include "SightList.h"
#include "SightStamp.h"
#include "ViewerList.h"
#include "tagGameWorldDict.h"
#include "foundation/AIndexListPro.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"
#include "foundation/TickManager.h"

class CGameMap;
class CGameMapObj;
class GameWorld;
class GameWorldManager;
class IGameObjWorld;
class ISightAnnouncer;
class Player;

class GameObj
{
public:
    // Needs a current world manager: the object takes its unique ID from it.
    GameObj();
    virtual ~GameObj();
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // ---- Shared operations of all world objects ----
    // Whether (x, y) is a valid cell of the map.
    virtual bool CheckPos(int x, int y);
    virtual void OnStartMove() {}
    virtual void OnStopMove() {}
    // Starts a straight move toward (x, y); false when the object cannot move
    // or the destination is not a cell.
    virtual bool Move(int x, int y);
    virtual int GetID() { return m_ID; }
    virtual int GetSight() { return m_Sight; }
    virtual int GetSightType() { return m_SightType; }
    // Milliseconds per cell; 0 means the object cannot move.
    virtual int GetSpeed() { return 0; }
    virtual void SetID(int id)
    {
        m_ID = id;
        RenewSightFacts();
    }
    // Subclasses store the speed first; the base restarts a running move
    // toward the same destination so that the new speed counts from now.
    virtual bool SetSpeed(int speed);
    virtual std::string GetName() { return std::string(); }
    virtual int GetHP() { return 0; }
    virtual int GetHPEx() { return 0; }
    virtual int GetIndex() { return m_Index; }
    virtual void SetIndex(int index)
    {
        m_Index = index;
        CandidateFacts::NoteChanged();
    }
    // Resets the object for reuse: the value store, alliances, visibility,
    // viewers, both sight lists, timers and the move; the object leaves the
    // map and is given a new unique ID, so that nothing that still refers to
    // it under its old one takes the new tenant for the old object.
    virtual void Clear();
    // Takes the object out of the zone grid, wherever the grid lists it.
    virtual void RemoveFromMap();
    virtual int GetPosX() { return -1; }
    virtual int GetPosY() { return -1; }
    virtual int GetDestPosX() { return m_DestPosX; }
    virtual int GetDestPosY() { return m_DestPosY; }
    virtual void SetDestPos(int x, int y);
    virtual int GetStartPosX() { return m_StartPosX; }
    virtual int GetStartPosY() { return m_StartPosY; }
    // Subclasses store the position and move the object in the zone grid.
    virtual void ChangePos(int /*x*/, int /*y*/) {}
    virtual void ResetPos(int /*x*/, int /*y*/, int /*value*/) {}
    virtual int GetGameObjType() { return 0; }
    virtual bool IsEmpty() = 0;
    virtual bool IsMoving() = 0;
    virtual bool IsAlive() { return false; }
    // Sends bytes to the players that see this object.
    virtual int NotifyAll(const char* /*data*/, int /*length*/, bool /*flag*/, int /*count*/) { return 0; }
    virtual void SetCurMoveType(int type) { m_CurMoveType = type; }
    virtual int GetCurMoveType() { return m_CurMoveType; }
    virtual void SetIsDefVisible(bool flag) { m_IsDefVisible = flag; }
    virtual bool GetIsDefVisible() { return m_IsDefVisible; }
    virtual void SetGameWorld(GameWorld* world) { m_GameWorld = world; }
    virtual GameWorld* GetGameWorld() { return m_GameWorld; }
    // The value stored under key; 0 when absent.
    virtual int GetDictByKey(const std::string& key);
    virtual void SetDict(const std::string& key, int value);
    virtual void AddAllianceSight(GameObj* obj);
    virtual void DeleteAllianceSightByIndex(int index);
    // The ally at a position; null outside the list and for an ally that has
    // since been destroyed or reused.
    virtual GameObj* GetAllianceSightAt(int index);
    virtual int GetAllianceSightCount() { return int(m_AllianceSightList.size()); }

    // ---- Script view ----
    // The object's base view (IPY_GameObj), made and bound on the first
    // request and deleted with the object. A player or an NPC also has a
    // view of its own class (its own GetIPYObject); lists of world objects
    // of any kind hand the scripts this one.
    ScriptView* GetIPYObject() { return m_BaseView.Get(*this); }

    // ---- Identity ----
    DWORD GetUniqueID() const { return m_UniqueID; }
    // A reference that answers null once this object is destroyed or reused.
    GameObjRef GetRef() const { return GameObjRef::Make(m_RefSlot, m_RefGeneration); }

    // ---- Movement ----
    void StopMove();
    // Advances a moving object to where it stands at `tick` (ms).
    void UpdatePos(DWORD tick);
    void MoveFail();
    DWORD GetMoveStartTick() const { return m_MoveStartTick; }
    int GetDestDist() const { return m_DestDist; }

    // ---- Visibility and sight settings ----
    void SetVisible(bool flag);
    bool GetVisible() const { return m_Visible; }
    // 0 makes the object blind: a player first tells its client that every
    // object it saw is gone.
    void SetSight(int sight);
    bool GetIsBlind() const { return m_Sight == 0; }
    // Blindness is the sight of 0 (SetSight); this flag changes nothing.
    void SetIsBlind(bool /*flag*/) {}
    void SetSightLevel(int level)
    {
        m_SightLevel = level;
        CandidateFacts::NoteChanged();
        RenewSendFacts();
    }
    int GetSightLevel() const { return m_SightLevel; }
    void SetSightType(int type)
    {
        m_SightType = type;
        CandidateFacts::NoteChanged();
    }
    void SetViewReady(bool ready) { m_ViewReady = ready; }
    bool GetViewReady() const { return m_ViewReady; }

    // ---- The current sight list ----
    int GetInSightObjCount() const { return m_CurSight->GetCount(); }
    // The object of the entry at a position; null outside the list and when
    // the object has since been destroyed or reused.
    GameObj* GetInSightObjByIndex(int index);
    bool CanSeeOther(GameObj* obj);
    SightList& GetCurSight() { return *m_CurSight; }
    SightList& GetLastSight() { return *m_LastSight; }
    int GetSightPlayerCount() const { return m_SightPlayerCount; }

    // ---- Viewers (non-player objects: the players that see it) ----
    void AddViewer(GameObj* player);
    void DeleteViewer(GameObj* player);
    int GetAttentionCount() const { return m_ViewerList.GetCount(); }
    ViewerList& GetViewerList() { return m_ViewerList; }
    // The viewer at a position of the viewer list (player ID order) when this
    // object's broadcast reaches it: not blind, the map loaded, and the same
    // sight level as this object or either of them at level 1; null otherwise.
    Player* GetReachedViewer(int index);
    // Sends the bytes to every viewer the broadcast reaches, in player ID
    // order; answers the number of viewers.
    int NotifyViewers(const char* data, int length);

    // ---- Timers ----
    TickManager& GetTickManager() { return m_TickManager; }
    int ClearAllTick();
    // No record carries the script tick table; its size is bounded so that
    // one script call cannot take the server's memory. A larger count is
    // refused with a line and the table keeps its ticks.
    static constexpr int kMaxTickTypeCount = 0xFFFF;
    void SetTickTypeCount(int count);
    int GetTickTypeCount() const { return int(m_TickTable.size()); }
    int GetTickByType(int type) const;
    void SetTickByType(int type, int value);

    // ---- Sight refresh ----
    // Rebuilds the sight list with the procedure the settings choose.
    void RefreshView();
    void RefreshView_org();
    void RefreshView_set();
    // A reborn NPC puts itself into the sight lists of the players around it.
    void RefreshView_NPCReborn();
    // Empties the current list; a player first leaves the viewer lists of the
    // objects in it.
    void ClearSight();
    // Collectors around a centre into this object's current list.
    void Spread_RefreshObjViewEx(GameObj* centre);
    void SpreadViewAddObj(GameObj* centre, int cellX, int cellY, bool visionFix, int cap);
    bool Spread_CheckAddObjToSight(GameObj* target, int cap, int cellX, int cellY, int position = -1);
    void RefreshObjView(GameObj* centre);
    bool CheckAddObjToSight(GameObj* target, int zoneX, int zoneY, int position);
    void ViewDiff_AppearProc();
    void Spread_CollectView(GameObj* centre);
    void CollectView(GameObj* centre);
    bool CanAddObjToSight(GameObj* target);
    bool AddObjToSight(GameObj* target, int cap, int placeX, int placeY, int placeIndex);
    void NotifyDisappearAll();
    void DeleteFromSight(GameObj* target);
    int ClampPosX(int x);
    int ClampPosY(int y);

    // What a player's client is told of its sight goes through the announcer.
    void SendSeeOther(GameObj* target);
    void UpdateSightObjState(tagInSightObj* entry);
    void SendDisappear(const std::vector<tagInSightObj*>& entries);
    // Whether the target's course differs from the one the entry recorded: a
    // new destination, or a stop away from the recorded place.
    static bool IsSightObjMoved(const tagInSightObj& entry, GameObj& target);
    // The process-wide announcer: the world's (the SightAnnouncer) from the
    // start; another may be installed in its place (null: nobody is told
    // anything).
    static void SetSightAnnouncer(ISightAnnouncer* announcer);
    static ISightAnnouncer* GetSightAnnouncer();

    // ---- The world the objects stand in ----
    // What the objects and their sight ask of the world goes through it;
    // installed from the start of the process.
    static void SetWorld(IGameObjWorld* world);
    static IGameObjWorld* GetWorld() { return s_World; }

    // ---- What admission reads of this object as a candidate ----
    // Copies what the subclass answers of its type, ID, position, emptiness,
    // life and NPC kind into the facts that admission reads, so that a
    // collection asks the object nothing through its table. Every change of
    // one of these calls it: the subclasses' setters, and an item that
    // changes under the map item it lies in.
    void RenewSightFacts();
    BYTE GetSightFacts() const { return m_Facts; }
    // A player copies what a broadcast checks of it (its blindness, its sight
    // level, its emptiness, its reference) into its send facts; it is called
    // at every change of those, after the sight facts are renewed.
    virtual void RenewSendFacts() {}

    // ---- The zone grid's marks: where the grid lists this object ----
    CGameMapObj* GetCurZone() const { return m_CurZone; }
    CGameMapObj* GetCurCell() const { return m_CurCell; }

protected:
    // Sets the destination alone, leaving the distance of the last move as it
    // was: an object put at a place at once stands on its destination.
    void SetDestPosOnly(int x, int y)
    {
        m_DestPosX = x;
        m_DestPosY = y;
        CandidateFacts::NoteCourseChanged();
    }
    // Takes a new unique ID for an object that is reused. Every Clear that
    // does not run the base body calls it once the object is off the map.
    void RenewUniqueID();
    // Called once the object has its new unique ID: a subclass lets go of
    // the script views that stood for the former object (views of its parts
    // included), so that a script that kept one is refused rather than
    // handed the next object.
    virtual void OnUniqueIDRenewed() {}
    // The NPC bits of the sight facts (kind and type); none for other objects.
    virtual BYTE GetNPCSightFacts() { return 0; }
    // The scripts' values of the object are gone.
    void ClearDict();
    // No move: destination, start, distance and start tick 0.
    void ResetMoveFields();

private:
    friend class CGameMapObj;
    void SetCurZone(CGameMapObj* zone) { m_CurZone = zone; }
    void SetCurCell(CGameMapObj* cell) { m_CurCell = cell; }
    // The grid that lists this object is going away.
    void ForgetGridPlace(CGameMapObj* place);

    // The sight refresh works on the object's lists, viewers and facts.
    friend class SightRefresh;
    // Has the processor fetch what the collectors read of this object.
    void PrefetchSightData() const
    {
        const char* base = reinterpret_cast<const char*>(this);
        __builtin_prefetch(base);
        __builtin_prefetch(base + 64);
    }
    // A player's own sight releases its registration here.
    void ReleaseViewer(GameObj* player);
    CGameMap* GetMap() const;

    static IGameObjWorld* s_World;

    // What admission reads of every candidate lies together right after the
    // object's table pointer, the epoch of its viewer list (the first field
    // of that list) right behind it: a candidate costs the object's first
    // lines and nothing of its subclass, and admission makes no virtual call.
    // The subclass answers for its position, its ID, its life and its
    // emptiness; the copies of those here are renewed by RenewSightFacts at
    // every change of them.
    DWORD m_UniqueID = 0;
    int m_ID = 0;
    int m_Index = 0;
    int m_SightType = 0;
    int m_SightLevel = 0;
    int m_DestPosX = 0;
    int m_DestPosY = 0;
    DWORD m_RefSlot = GameObjRef::NoSlot;
    DWORD m_RefGeneration = 0;
    int m_FactPosX = -1;
    int m_FactPosY = -1;
    int m_FactID = 0;
    bool m_Visible = false;
    BYTE m_FactType = 0;
    // SightFact bits.
    BYTE m_Facts = 0;
    ViewerList m_ViewerList;

    int m_Sight = 16;
    bool m_ViewReady = true;
    bool m_IsDefVisible = false;
    // Whether m_SightStamp holds what the last refresh stood on; kept here,
    // where a refresh reads anyway, for the players that never have one.
    bool m_SightStamped = false;
    // Set while a refresh of this object's sight runs: one asked for from
    // inside it (by a script that its announcements call) is refused.
    bool m_SightRefreshing = false;
    int m_CurMoveType = 0;
    GameWorld* m_GameWorld = nullptr;
    CGameMapObj* m_CurZone = nullptr;
    // The cell that lists the object, so that it always leaves the grid from
    // where the grid lists it, whatever its position says.
    CGameMapObj* m_CurCell = nullptr;
    SightList* m_LastSight = &m_SightA;
    SightList* m_CurSight = &m_SightB;
    int m_SightPlayerCount = 0;
    int m_StartPosX = 0;
    int m_StartPosY = 0;
    int m_DestDist = 0;
    DWORD m_MoveStartTick = 0;
    std::vector<GameObjRef> m_AllianceSightList;
    std::vector<tagInSightObj*> m_DisappearList;
    // The objects whose viewer lists a rebuild releases once the new list
    // stands, with the unique IDs their entries had, and the player it
    // releases (itself). The ID answers whether the new list holds the object
    // without a look at the object: a reference that still reaches it reaches
    // it under that ID, as reuse renews both at once.
    struct PendingRelease
    {
        GameObjRef Obj;
        DWORD UniqueID;
    };
    std::vector<PendingRelease> m_PendingRelease;
    GameObj* m_PendingReleasePlayer = nullptr;
    TickManager m_TickManager;
    GameWorldDictStore m_Dict{true};
    SightList m_SightA;
    SightList m_SightB;
    std::vector<int> m_TickTable;
    // What the last whole box refresh of a player stood on; read once a
    // refresh, away from what the collectors read of every candidate.
    SightStamp m_SightStamp;

    // The manager that counted this object alive; it counts it dead again.
    GameWorldManager* m_Manager = nullptr;
    // Last: the sight collectors never read it.
    ScriptViewHolder<GameObj> m_BaseView;
};
