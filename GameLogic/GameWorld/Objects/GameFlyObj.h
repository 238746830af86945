#pragma once
// A missile or moving effect that a script launches in a world copy. It flies
// in a straight line from where it stands to a destination at the speed of its
// type, and at every step collects the objects of the map cells within its
// size; new hits go to the class script "FlyObjAttack", and a bombing type
// calls "FlyObjBombOnArrive" when it stops. What a hit or an explosion does is
// the scripts' business: the object only moves, collides and calls.
//
// A flying object is never placed in the zone grid and never enters sight
// lists: it keeps its own position and only reads the grid to find what it
// hits. Its copy's GameFlyObjManager owns it in a pool and reuses it.
//
// The scripts it calls may delete it (it is cleared and may at once be handed
// out again as another flight) or have the manager destroy every flying
// object. Every step that follows a script call therefore first makes sure,
// through a reference taken before the call, that this is still the same
// flight, and touches nothing of the object otherwise.
#include <set>
#include <vector>

#include "GameObj.h"
#include "GameObjRef.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

struct tagZorvFlyObjType;

class GameFlyObj : public GameObj
{
public:
    // Builds a free, cleared object; needs a current world manager.
    GameFlyObj();
    ~GameFlyObj() override;

    // ---- Shared operations of all world objects ----
    void OnStartMove() override { m_IsMoving = true; }
    // Ends the flight; a bombing type calls "FlyObjBombOnArrive" first.
    void OnStopMove() override;
    // Starts a flight toward (x, y); false when the object cannot move.
    bool Move(int x, int y) override;
    int GetID() override { return GameObj::GetID(); }
    // The type's speed (ms per cell); 0 without a type.
    int GetSpeed() override;
    void SetID(int id) override { GameObj::SetID(id); }
    // Resets the object for reuse: no type, no owner, no flight, no position,
    // no hits. The base gives it a new unique ID, so references to the former
    // flight answer null.
    void Clear() override;
    int GetPosX() override { return m_PosX; }
    int GetPosY() override { return m_PosY; }
    int GetDestPosX() override { return m_DestPosX; }
    int GetDestPosY() override { return m_DestPosY; }
    void SetDestPos(int x, int y) override;
    int GetStartPosX() override { return m_StartPosX; }
    int GetStartPosY() override { return m_StartPosY; }
    // Moves to the point and collides there.
    void ChangePos(int x, int y) override;
    int GetGameObjType() override;
    bool IsEmpty() override { return GetID() == 0; }
    bool IsMoving() override { return m_IsMoving; }
    bool IsAlive() override { return m_IsAlive; }
    void SetGameWorld(GameWorld* world) override { m_FlyGameWorld = world; }
    GameWorld* GetGameWorld() override { return m_FlyGameWorld; }

    // ---- Its own operations ----
    // The type's values; 0 or false without a type.
    virtual int GetTypeID();
    virtual int GetSize();
    virtual bool IsBombOnArrive();
    virtual bool IsDisapperaredOnHit();
    virtual void SetBaseInfo(const tagZorvFlyObjType* type) { m_Type = type; }
    // Looks the type up in the current game data; false (logged) when the
    // table lacks it.
    virtual bool SetBaseInfoByTypeID(int typeID);
    // The launcher, never hit by its own missile; null once it is gone.
    virtual GameObj* GetOwner() { return m_Owner.Get(); }
    virtual void SetOwner(GameObj* owner);
    virtual void SetCollodeCnt(int count) { m_CollideCnt = count; }
    virtual int GetCollideCnt() { return m_CollideCnt; }
    virtual void SetStartPos(int x, int y);
    // The position only: no collision, no log.
    virtual void SetPos(int x, int y);
    virtual void SetIsAlive(bool alive) { m_IsAlive = alive; }
    // Advances the flight to where it stands at the pass tick (ms, on the
    // clock that Move reads).
    virtual void UpdatePos(DWORD tick);
    // Collects the objects of one cell that this flight has not hit yet;
    // answers the number of objects in the cell (0 for no cell).
    virtual int CollectCollisionObjs(int x, int y);
    // Reports the objects newly hit to "FlyObjAttack".
    virtual void OnCollisionAttack();
    virtual int GetUserData() { return m_UserData; }
    virtual void SetUserData(int value) { m_UserData = value; }
    // An object newly hit by the latest position change; null outside the
    // list and for an object that has since been destroyed or reused.
    virtual GameObj* GetAttactObjByIndex(int index);
    virtual int GetAttactListCount() { return int(m_AttackList.size()); }

    // The flying object's own script view (beside the base view of every
    // world object), made on the first request. A pooled object keeps one
    // view through Clear and reuse: a view a script kept shows the object's
    // next flight, and a pool that reuses objects all day holds one view per
    // object, not one per flight. Deleted with the object.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    const tagZorvFlyObjType* GetBaseInfo() const { return m_Type; }
    int GetDestDist() const { return m_DestDist; }
    DWORD GetMoveStartTick() const { return m_MoveStartTick; }

    // The type of that ID in the current game data; null, with the log line
    // of a launch of an unknown type, when there is none.
    static const tagZorvFlyObjType* FindType(int typeID);

private:
    // The flight of this object as it stood before a script ran. Whether it
    // is still on is read from the reference table only, never from the
    // object, which may be gone: false once the object was cleared for reuse
    // or destroyed.
    class Flight
    {
    public:
        explicit Flight(GameObj* obj) : m_Ref(obj->GetRef()), m_Obj(obj) {}
        bool IsOn() const { return m_Ref.Get() == m_Obj; }

    private:
        GameObjRef m_Ref;
        const GameObj* m_Obj;
    };
    bool AtDestination() const { return m_PosX == m_DestPosX && m_PosY == m_DestPosY; }
    // Arrives at the destination and stops, unless a script ended the flight
    // meanwhile.
    void Arrive(const Flight& self);
    // Runs a class script with (ID, the map's pass time stamp); false when the
    // class script is not registered.
    bool CallClassScript(const char* className, const char* failLine);

    GameObjRef m_Owner;
    const tagZorvFlyObjType* m_Type = nullptr;
    int m_CollideCnt = 0;
    int m_StartPosX = -1;
    int m_StartPosY = -1;
    int m_DestPosX = -1;
    int m_DestPosY = -1;
    int m_PosX = -1;
    int m_PosY = -1;
    int m_DestDist = 0;
    bool m_IsMoving = false;
    bool m_IsAlive = false;
    DWORD m_MoveStartTick = 0;
    // The unique IDs of every object this flight has collected.
    std::set<DWORD> m_HitList;
    // The objects newly collected by the latest position change.
    std::vector<GameObjRef> m_AttackList;
    int m_UserData = 0;
    GameWorld* m_FlyGameWorld = nullptr;
    ScriptViewHolder<GameFlyObj> m_View;
};
