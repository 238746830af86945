#pragma once
// The scripts' view of any object that stands in a world copy (GameObj):
// position and movement, sight and visibility, the tick table, the
// text-keyed values and the alliance sight list. It is the base of the views
// of the derived objects (IPY_Player, later the NPC, map-item and
// flying-object views), so a script can call every method below on any of
// them.
//
// Every method names itself as the trace point ("IPY_GameObj::GetPosX") and
// asserts the bound object, m_BaseInstance. A derived view replaces some of
// the virtual ones with its own, which name the derived class and assert the
// derived view's own pointer; the others run here on m_BaseInstance, so a
// derived view whose base pointer is not bound fails them.
//
// The view never owns its object. GameObj::GetIPYObject makes the object's
// base view on the first request, bound to it; a script may construct an
// unbound one and bind it with SetObjInstance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class GameObj;

// The view's methods (IPY_ViewRows.h); `o` is the bound object.
#define IPY_GAMEOBJ_ROWS(ROW, AS, OWN)                                                                 \
    /* Binding: no trace point, no assertion. */                                                       \
    OWN(GameObj*, GetBaseInstance, ())                                                                 \
    ROW(int, GetInSightObjCount, (), return o.GetInSightObjCount())                                    \
    /* The base view of the object at that place of the sight list; None */                            \
    /* outside the list and for an entry whose object has since been reused. */                        \
    ROW(IPY_GameObj*, GetInSightObjByIndex, (int index), return ViewOf(o.GetInSightObjByIndex(index)))

#define IPY_GAMEOBJ_VIRTUALS_ROWS(ROW, AS, OWN)                                                    \
    /* Binding: no trace point, no assertion. */                                                   \
    OWN(void, SetObjInstance, (GameObj* obj))                                                      \
    /* The operations a derived view may replace, in the order of the table. */                    \
    ROW(int, GetPosX, (), return o.GetPosX())                                                      \
    ROW(int, GetPosY, (), return o.GetPosY())                                                      \
    ROW(int, GetDestPosX, (), return o.GetDestPosX())                                              \
    ROW(int, GetDestPosY, (), return o.GetDestPosY())                                              \
    ROW(void, SetDestPos, (int x, int y), o.SetDestPos(x, y))                                      \
    ROW(int, GetStartPosX, (), return o.GetStartPosX())                                            \
    ROW(int, GetStartPosY, (), return o.GetStartPosY())                                            \
    ROW(int, GetSpeed, (), return o.GetSpeed())                                                    \
    ROW(int, GetGameObjType, (), return o.GetGameObjType())                                        \
    ROW(int, GetSight, (), return o.GetSight())                                                    \
    ROW(int, GetID, (), return o.GetID())                                                          \
    ROW(int, GetIndex, (), return o.GetIndex())                                                    \
    ROW(int, GetHP, (), return o.GetHP())                                                          \
    ROW(int, GetHPEx, (), return o.GetHPEx())                                                      \
    /* False when the object cannot move or the destination is no cell. */                         \
    ROW(bool, Move, (int x, int y), return o.Move(x, y))                                           \
    ROW(void, ChangePos, (int x, int y), o.ChangePos(x, y))                                        \
    /* The base stop: move type 0, then the object's stop. */                                      \
    ROW(void, StopMove, (), o.StopMove())                                                          \
    ROW(void, SetCurMoveType, (int type), o.SetCurMoveType(type))                                  \
    ROW(int, GetCurMoveType, (), return o.GetCurMoveType())                                        \
    ROW(bool, IsAlive, (), return o.IsAlive())                                                     \
    /* 0 for a key never set. */                                                                   \
    ROW(int, GetDictByKey, (char* key), return o.GetDictByKey(ipy::Text(key)))                     \
    ROW(void, SetDict, (char* key, int value), o.SetDict(ipy::Text(key), value))                   \
    ROW(void, ClearAllTick, (), o.ClearAllTick())                                                  \
    ROW(void, SetTickTypeCount, (int count), o.SetTickTypeCount(count))                            \
    ROW(int, GetTickTypeCount, (), return o.GetTickTypeCount())                                    \
    /* -1 outside the table. */                                                                    \
    ROW(int, GetTickByType, (int type), return o.GetTickByType(type))                              \
    /* Ignored outside the table. */                                                               \
    ROW(void, SetTickByType, (int type, int tick), o.SetTickByType(type, tick))                    \
    ROW(bool, IsEmpty, (), return o.IsEmpty())                                                     \
    ROW(void, SetVisible, (bool visible), o.SetVisible(visible))                                   \
    ROW(bool, GetVisible, (), return o.GetVisible())                                               \
    /* Changes nothing: blindness is a sight of 0 (SetSight). */                                   \
    ROW(void, SetIsBlind, (bool blind), o.SetIsBlind(blind))                                       \
    ROW(bool, GetIsBlind, (), return o.GetIsBlind())                                               \
    ROW(void, SetSightLevel, (int level), o.SetSightLevel(level))                                  \
    ROW(int, GetSightLevel, (), return o.GetSightLevel())                                          \
    /* False for None or an unbound view. */                                                       \
    ROW(bool, CanSeeOther, (IPY_GameObj* other),                                                   \
        GameObj* seen = other ? other->GetBaseInstance() : nullptr;                                \
        return seen != nullptr && o.CanSeeOther(seen))                                             \
    ROW(void, RefreshView, (), o.RefreshView())                                                    \
    /* Advances the object to the time stamp of the current logic pass. */                         \
    ROW(void, UpdatePos, (), o.UpdatePos(curGameWorldManager()->GetTick()))                        \
    ROW(void, UpdatePosByTick, (int tick), o.UpdatePos(static_cast<DWORD>(tick)))                  \
    ROW(void, SetSight, (int sight), o.SetSight(sight))                                            \
    ROW(void, SetIsDefVisible, (int flag), o.SetIsDefVisible(flag != 0))                           \
    ROW(int, GetIsDefVisible, (), return o.GetIsDefVisible() ? 1 : 0)                              \
    /* None or an unbound view adds nothing. */                                                    \
    ROW(void, AddAllianceSight, (IPY_GameObj* other),                                              \
        if (GameObj* ally = other ? other->GetBaseInstance() : nullptr) o.AddAllianceSight(ally))  \
    ROW(void, DeleteAllianceSightByIndex, (int index), o.DeleteAllianceSightByIndex(index))        \
    /* The ally's base view; None outside the list. */                                             \
    ROW(IPY_GameObj*, GetAllianceSightAt, (int index), return ViewOf(o.GetAllianceSightAt(index))) \
    ROW(int, GetAllianceSightCount, (), return o.GetAllianceSightCount())

class IPY_GameObj : public ScriptView
{
public:
    IPY_GameObj() = default;
    ~IPY_GameObj() override;

    IPY_DECLARE_VIRTUAL(IPY_GAMEOBJ_VIRTUALS_ROWS)

    IPY_DECLARE(IPY_GAMEOBJ_ROWS)

#ifndef SWIG
    // Makes every GameObj's base view an IPY_GameObj bound to it. Called once
    // when the script modules are registered.
    static void InstallMaker();

    // The base view of an object (null for none), as the methods that return
    // world objects hand them out.
    static IPY_GameObj* ViewOf(GameObj* obj);

protected:
    // The frame of this class's methods: names the call, asserts
    // m_BaseInstance and gives the object.
    GameObj& Bound(const char* trace);

    GameObj* m_BaseInstance = nullptr;
#endif
};
