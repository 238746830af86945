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
#include "foundation/ScriptView.h"

class GameObj;

class IPY_GameObj : public ScriptView
{
public:
    IPY_GameObj() = default;
    ~IPY_GameObj() override;

    // Binding: no trace point, no assertion.
    virtual void SetObjInstance(GameObj* obj);
    GameObj* GetBaseInstance() { return m_BaseInstance; }

    // The operations a derived view may replace, in the order of the table.
    virtual int GetPosX();
    virtual int GetPosY();
    virtual int GetDestPosX();
    virtual int GetDestPosY();
    virtual void SetDestPos(int x, int y);
    virtual int GetStartPosX();
    virtual int GetStartPosY();
    virtual int GetSpeed();
    virtual int GetGameObjType();
    virtual int GetSight();
    virtual int GetID();
    virtual int GetIndex();
    virtual int GetHP();
    virtual int GetHPEx();
    // False when the object cannot move or the destination is no cell.
    virtual bool Move(int x, int y);
    virtual void ChangePos(int x, int y);
    // The base stop: move type 0, then the object's stop.
    virtual void StopMove();
    virtual void SetCurMoveType(int type);
    virtual int GetCurMoveType();
    virtual bool IsAlive();
    // 0 for a key never set.
    virtual int GetDictByKey(char* key);
    virtual void SetDict(char* key, int value);
    virtual void ClearAllTick();
    virtual void SetTickTypeCount(int count);
    virtual int GetTickTypeCount();
    // -1 outside the table.
    virtual int GetTickByType(int type);
    // Ignored outside the table.
    virtual void SetTickByType(int type, int tick);
    virtual bool IsEmpty();
    virtual void SetVisible(bool visible);
    virtual bool GetVisible();
    // Changes nothing: blindness is a sight of 0 (SetSight).
    virtual void SetIsBlind(bool blind);
    virtual bool GetIsBlind();
    virtual void SetSightLevel(int level);
    virtual int GetSightLevel();
    // False for None or an unbound view.
    virtual bool CanSeeOther(IPY_GameObj* other);
    virtual void RefreshView();
    // Advances the object to the time stamp of the current logic pass.
    virtual void UpdatePos();
    virtual void UpdatePosByTick(int tick);
    virtual void SetSight(int sight);
    virtual void SetIsDefVisible(int flag);
    virtual int GetIsDefVisible();
    // None or an unbound view adds nothing.
    virtual void AddAllianceSight(IPY_GameObj* other);
    virtual void DeleteAllianceSightByIndex(int index);
    // The ally's base view; None outside the list.
    virtual IPY_GameObj* GetAllianceSightAt(int index);
    virtual int GetAllianceSightCount();

    int GetInSightObjCount();
    // The base view of the object at that place of the sight list; None
    // outside the list and for an entry whose object has since been reused.
    IPY_GameObj* GetInSightObjByIndex(int index);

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
    GameObj& Base(const char* trace);

    GameObj* m_BaseInstance = nullptr;
#endif
};
