#pragma once
// The scripts' view of an item lying on the ground (MapItem): who may pick
// it up, who dropped it and when, how long it stays protected, and the
// scripts' user data. A map item makes this view on the first request (beside
// the base view of every world object) and keeps it through its reuses in the
// copy's pool: a view kept across a pick-up shows the next drop of the same
// pooled object.
//
// It derives from the map-object view, so every IPY_GameObj method works on
// a map item too; GetPosX and GetPosY are replaced here (they name
// "IPY_MapItem::" and assert m_Instance). Every other method but the binding
// names itself ("IPY_MapItem::<name>") and asserts m_Instance.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "IPY_GameObj.h"
#include "ScriptBytes.h"
#include "foundation/BaseType.h"

class IPY_SingleItem;
class MapItem;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_MAPITEM_ROWS(ROW, AS, OWN)                                                                  \
    /* Moves the map item on its copy's grid. */                                                        \
    ROW(void, SetPos, (DWORD x, DWORD y), m.SetPos(int(x), int(y)))                                     \
    ROW(int, GetDropTick, (), return int(m.GetDropTick()))                                              \
    /* Takes the map item off the ground: its item goes back to the factory. */                         \
    ROW(void, Disappear, (), m.Disappear())                                                             \
    ROW(void, SetOwnerID, (int id), m.SetOwnerID(id))                                                   \
    ROW(int, GetOwnerID, (), return m.GetOwnerID())                                                     \
    /* Keeps the low 8 bits. */                                                                         \
    ROW(void, SetOwnerType, (int type), m.SetOwnerType(BYTE(type)))                                     \
    ROW(int, GetOwnerType, (), return m.GetOwnerType())                                                 \
    ROW(void, SetByObj, (int type, int id), m.SetByObj(type, id))                                       \
    ROW(int, GetByObjType, (), return m.GetByObjType())                                                 \
    ROW(int, GetByObjID, (), return m.GetByObjID())                                                     \
    /* Milliseconds of protection left at the tick `now`; never below 0. */                             \
    ROW(int, GetRemainTick, (int now), return m.GetRemainTick(DWORD(now)))                              \
    /* The item object it holds, or None. */                                                            \
    ROW(IPY_SingleItem*, GetItem, (), return IPY_SingleItem::ViewOf(m.GetItem()))                       \
    /* Makes `item` the held item object (None: holds none); nothing else */                            \
    /* changes: no position, tick, protection or sight update. */                                       \
    ROW(void, SetDropItem, (IPY_SingleItem* item), m.SetDropItem(item ? item->GetInstance() : nullptr)) \
    /* Every stored byte, zero bytes included. */                                                       \
    ROW(ScriptBytes, GetUserData, (),                                                                   \
        const std::string& data = m.GetUserData(); return ScriptBytes{data.data(), data.size()})        \
    /* `length` bytes of `data`: 0 empties it; a length below 0, above 256 or */                        \
    /* past the bytes given is logged and refused (False, nothing changes). */                          \
    ROW(bool, SetUserData, (int length, ScriptBytes data),                                              \
        return HoldsUserData(length, data) && m.SetUserData(length, data.Data))

#define IPY_MAPITEM_OVERRIDES_ROWS(ROW, AS, OWN)                                 \
    ROW(int, GetPosX, (), return m.GetPosX())                                    \
    ROW(int, GetPosY, (), return m.GetPosY())

class IPY_MapItem : public IPY_GameObj
{
    IPY_VIEW_FRAME(IPY_MapItem, MapItem)

    IPY_DECLARE_OVERRIDE(IPY_MAPITEM_OVERRIDES_ROWS)
    IPY_DECLARE(IPY_MAPITEM_ROWS)

#ifndef SWIG

    // Whether `length` bytes can be taken from `data`; a length the map item
    // refuses itself (below 0, above its most) is left for it to log.
    static bool HoldsUserData(int length, const ScriptBytes& data);

private:

#endif
};
