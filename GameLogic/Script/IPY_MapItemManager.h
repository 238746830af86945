#pragma once
// The scripts' view of the items lying on the ground of one copy
// (MapItemManager): drops, look-ups by ID and place, and the protection time.
// The manager makes its view on the first request and deletes it with itself.
//
// Every method but SetInstance names itself ("IPY_MapItemManager::<name>")
// and asserts m_Instance. A map item comes back as its own IPY_MapItem, the
// same view every time; an ID or place that holds none gives None.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "ScriptBytes.h"
#include "foundation/ScriptView.h"

class IPY_MapItem;
class IPY_SingleItem;
class MapItemManager;

// The view's methods (IPY_ViewRows.h); `m` is the bound object.
#define IPY_MAPITEMMANAGER_ROWS(ROW, AS, OWN)                                                                   \
    /* Drops the item object at (x, y) with `length` bytes of `data` as its */                                  \
    /* user data; the new map item's view, or None when nothing was dropped */                                  \
    /* (None as the item drops nothing and logs nothing; a length past the */                                   \
    /* bytes given is logged and drops nothing). */                                                             \
    ROW(IPY_MapItem*, AddDropItem, (int x, int y, IPY_SingleItem* item, int length, ScriptBytes data),          \
        if (!item) return IPY_MapItem::ViewOf(m.AddDropItem(x, y, nullptr, 0, nullptr));                        \
        if (!IPY_MapItem::HoldsUserData(length, data)) return nullptr;                                          \
        return IPY_MapItem::ViewOf(m.AddDropItem(x, y, item->GetInstance(), length, data.Data)))                \
    /* Logged when the ID is not on the ground. */                                                              \
    ROW(void, DeleteDropItem, (int id), m.DeleteDropItem(id))                                                   \
    /* A place of the pool, in use or free. */                                                                  \
    ROW(IPY_MapItem*, GetPoolItemByIndex, (int index), return IPY_MapItem::ViewOf(m.GetPoolItemByIndex(index))) \
    ROW(IPY_MapItem*, GetItemByID, (int id), return IPY_MapItem::ViewOf(m.GetItemByID(id)))                     \
    ROW(int, GetItemPoolCount, (), return m.GetItemPoolCount())                                                 \
    /* The map items on the ground, in ascending ID order. */                                                   \
    ROW(IPY_MapItem*, GetMapItemByIndex, (int index), return IPY_MapItem::ViewOf(m.GetMapItemByIndex(index)))   \
    ROW(int, GetMapItemCount, (), return m.GetMapItemCount())                                                   \
    ROW(int, GetProtectTime, (), return m.GetProtectTime())                                                     \
    /* Applies at once to the items already on the ground. */                                                   \
    ROW(void, SetProtectTime, (int ms), m.SetProtectTime(ms))

class IPY_MapItemManager : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_MapItemManager, MapItemManager)

    IPY_DECLARE(IPY_MAPITEMMANAGER_ROWS)
};
