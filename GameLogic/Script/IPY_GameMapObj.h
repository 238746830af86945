#pragma once
// The scripts' view of one cell of a copy's grid (CGameMapObj): the world
// objects standing in it and the effect areas that cover it. The grid makes
// a cell's view on the first request and deletes it with the cell.
//
// Every method but SetInstance names itself ("IPY_GameMapObj::<name>") and
// asserts m_Instance.
#include "foundation/ScriptView.h"

class CGameMapObj;
class IPY_GameObj;

class IPY_GameMapObj : public ScriptView
{
public:
    IPY_GameMapObj() = default;
    ~IPY_GameMapObj() override;

    void SetInstance(CGameMapObj* cell) { m_Instance = cell; }

    int GetObjCount();
    // The object's plain map-object view, whatever kind of object it is;
    // None outside the list.
    IPY_GameObj* GetObjByIndex(int index);
    int GetEffectCount();
    // 0, with the cell's log line, outside the list.
    int GetEffectID(int index);
    bool HaveEffect(int effectID);

#ifndef SWIG
    // Makes every cell's view an IPY_GameMapObj bound to it. Called once when
    // the script modules are registered.
    static void InstallMaker();

private:
    CGameMapObj& Bound(const char* trace);

    CGameMapObj* m_Instance = nullptr;
#endif
};
