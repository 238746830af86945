#pragma once
// The scripts' view of one cell of a copy's grid (CGameMapObj): the world
// objects standing in it and the effect areas that cover it. The grid makes
// a cell's view on the first request and deletes it with the cell.
//
// Every method but SetInstance names itself ("IPY_GameMapObj::<name>") and
// asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/ScriptView.h"

class CGameMapObj;
class IPY_GameObj;

// The view's methods (IPY_ViewRows.h); `c` is the bound object.
#define IPY_GAMEMAPOBJ_ROWS(ROW, AS, OWN)                                                             \
    ROW(int, GetObjCount, (), return c.GetObjCount())                                                 \
    /* The object's plain map-object view, whatever kind of object it is; */                          \
    /* None outside the list. */                                                                      \
    ROW(IPY_GameObj*, GetObjByIndex, (int index), return IPY_GameObj::ViewOf(c.GetObjByIndex(index))) \
    ROW(int, GetEffectCount, (), return c.GetEffectCount())                                           \
    /* 0, with the cell's log line, outside the list. */                                              \
    ROW(int, GetEffectID, (int index), return c.GetEffectID(index))                                   \
    ROW(bool, HaveEffect, (int effectID), return c.HaveEffect(effectID))

class IPY_GameMapObj : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_GameMapObj, CGameMapObj)

    IPY_DECLARE(IPY_GAMEMAPOBJ_ROWS)
};
