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
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "IPY_GameObj.h"
#include "foundation/BaseType.h"

class GameFlyObj;

// The view's methods (IPY_ViewRows.h); `f` is the bound object.
#define IPY_GAMEFLYOBJ_ROWS(ROW, AS, OWN)                                                                         \
    /* The type's values; 0 or False without a type. */                                                           \
    ROW(DWORD, GetTypeID, (), return DWORD(f.GetTypeID()))                                                        \
    ROW(WORD, GetSize, (), return WORD(f.GetSize()))                                                              \
    ROW(bool, IsBombOnArrive, (), return f.IsBombOnArrive())                                                      \
    ROW(bool, IsDisapperaredOnHit, (), return f.IsDisapperaredOnHit())                                            \
    /* False, with the manager's log line, for a type the game data lacks. */                                     \
    ROW(bool, SetBaseInfoByTypeID, (DWORD typeID), return f.SetBaseInfoByTypeID(int(typeID)))                     \
    /* The owner's plain map-object view; None without one. */                                                    \
    ROW(IPY_GameObj*, GetOwner, (), return IPY_GameObj::ViewOf(f.GetOwner()))                                     \
    /* The object behind the view's map-object pointer; None (or a view whose */                                  \
    /* map-object pointer is not bound) clears the owner. */                                                      \
    ROW(void, SetOwner, (IPY_GameObj* owner), f.SetOwner(owner ? owner->GetBaseInstance() : nullptr))             \
    ROW(void, SetCollodeCnt, (int count), f.SetCollodeCnt(count))                                                 \
    ROW(int, GetCollideCnt, (), return f.GetCollideCnt())                                                         \
    ROW(void, SetStartPos, (int x, int y), f.SetStartPos(x, y))                                                   \
    /* The position only: no collision. */                                                                        \
    ROW(void, SetPos, (int x, int y), f.SetPos(x, y))                                                             \
    ROW(bool, IsMoving, (), return f.IsMoving())                                                                  \
    /* Resets the object: no type, owner or flight, positions -1. */                                              \
    ROW(void, Clear, (), f.Clear())                                                                               \
    ROW(DWORD, GetUserData, (), return DWORD(f.GetUserData()))                                                    \
    ROW(void, SetUserData, (DWORD value), f.SetUserData(int(value)))                                              \
    /* The plain map-object view of an object the latest step hit; None */                                        \
    /* outside the list. */                                                                                       \
    ROW(IPY_GameObj*, GetAttactObjByIndex, (int index), return IPY_GameObj::ViewOf(f.GetAttactObjByIndex(index))) \
    ROW(int, GetAttactListCount, (), return f.GetAttactListCount())

#define IPY_GAMEFLYOBJ_OVERRIDES_ROWS(ROW, AS, OWN)                              \
    ROW(int, GetPosX, (), return f.GetPosX())                                    \
    ROW(int, GetPosY, (), return f.GetPosY())                                    \
    ROW(int, GetDestPosX, (), return f.GetDestPosX())                            \
    ROW(int, GetDestPosY, (), return f.GetDestPosY())                            \
    ROW(void, SetDestPos, (int x, int y), f.SetDestPos(x, y))                    \
    ROW(int, GetStartPosX, (), return f.GetStartPosX())                          \
    ROW(int, GetStartPosY, (), return f.GetStartPosY())                          \
    /* 4 for a flying object. */                                                 \
    ROW(int, GetGameObjType, (), return f.GetGameObjType())                      \
    /* 0 while the object is free in the pool. */                                \
    ROW(int, GetID, (), return f.GetID())                                        \
    /* False, with the object stopped, when its type cannot move. */             \
    ROW(bool, Move, (int x, int y), return f.Move(x, y))                         \
    ROW(bool, IsEmpty, (), return f.IsEmpty())

class IPY_GameFlyObj : public IPY_GameObj
{
    IPY_VIEW_FRAME(IPY_GameFlyObj, GameFlyObj)

    IPY_DECLARE_OVERRIDE(IPY_GAMEFLYOBJ_OVERRIDES_ROWS)

    IPY_DECLARE(IPY_GAMEFLYOBJ_ROWS)
};
