#pragma once
// The scripts' view of a flying object (GameFlyObj): its type, owner,
// positions, flight, collide count, user data and the objects its latest
// step hit. The object makes this view on the first request (beside the base
// view of every world object) and keeps it through Clear and its reuses in
// the pool: a view kept across a delete shows the object's next flight.
//
// It derives from the map-object view. The map-object operations the flying
// object answers itself are replaced here (they name "IPY_GameFlyObj::" and
// assert m_Instance); SetInstance binds only the flying object, so the others
// find m_BaseInstance null and fail, unless a script binds the base with
// SetObjInstance. Every method but the binding names itself and asserts
// m_Instance.
#include "IPY_GameObj.h"
#include "foundation/BaseType.h"

class GameFlyObj;

class IPY_GameFlyObj : public IPY_GameObj
{
public:
    IPY_GameFlyObj() = default;
    ~IPY_GameFlyObj() override;

    // Binds the flying object only; the map-object pointer stays as it is.
    void SetInstance(GameFlyObj* obj) { m_Instance = obj; }
    GameFlyObj* GetInstance() { return m_Instance; }

    int GetPosX() override;
    int GetPosY() override;
    int GetDestPosX() override;
    int GetDestPosY() override;
    void SetDestPos(int x, int y) override;
    int GetStartPosX() override;
    int GetStartPosY() override;
    // 4 for a flying object.
    int GetGameObjType() override;
    // 0 while the object is free in the pool.
    int GetID() override;
    // False, with the object stopped, when its type cannot move.
    bool Move(int x, int y) override;
    bool IsEmpty() override;

    // The type's values; 0 or False without a type.
    DWORD GetTypeID();
    WORD GetSize();
    bool IsBombOnArrive();
    bool IsDisapperaredOnHit();
    // False, with the manager's log line, for a type the game data lacks.
    bool SetBaseInfoByTypeID(DWORD typeID);
    // The owner's plain map-object view; None without one.
    IPY_GameObj* GetOwner();
    // The object behind the view's map-object pointer; None (or a view whose
    // map-object pointer is not bound) clears the owner.
    void SetOwner(IPY_GameObj* owner);
    void SetCollodeCnt(int count);
    int GetCollideCnt();
    void SetStartPos(int x, int y);
    // The position only: no collision.
    void SetPos(int x, int y);
    bool IsMoving();
    // Resets the object: no type, owner or flight, positions -1.
    void Clear();
    DWORD GetUserData();
    void SetUserData(DWORD value);
    // The plain map-object view of an object the latest step hit; None
    // outside the list.
    IPY_GameObj* GetAttactObjByIndex(int index);
    int GetAttactListCount();

#ifndef SWIG
    // Makes every flying object's own view an IPY_GameFlyObj bound to it.
    // Called once when the script modules are registered.
    static void InstallMaker();

    // The view of a flying object (null for none), as the manager hands
    // them out.
    static IPY_GameFlyObj* ViewOf(GameFlyObj* obj);

private:
    GameFlyObj& Bound(const char* trace);

    GameFlyObj* m_Instance = nullptr;
#endif
};
