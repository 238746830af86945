#pragma once
// The scripts' view of the items lying on the ground of one copy
// (MapItemManager): drops, look-ups by ID and place, and the protection time.
// The manager makes its view on the first request and deletes it with itself.
//
// Every method but SetInstance names itself ("IPY_MapItemManager::<name>")
// and asserts m_Instance. A map item comes back as its own IPY_MapItem, the
// same view every time; an ID or place that holds none gives None.
#include "ScriptBytes.h"
#include "foundation/ScriptView.h"

class IPY_MapItem;
class IPY_SingleItem;
class MapItemManager;

class IPY_MapItemManager : public ScriptView
{
public:
    IPY_MapItemManager() = default;
    ~IPY_MapItemManager() override;

    void SetInstance(MapItemManager* manager) { m_Instance = manager; }

    // Drops the item object at (x, y) with `length` bytes of `data` as its
    // user data; the new map item's view, or None when nothing was dropped
    // (None as the item drops nothing and logs nothing; a length past the
    // bytes given is logged and drops nothing).
    IPY_MapItem* AddDropItem(int x, int y, IPY_SingleItem* item, int length, ScriptBytes data);
    // Logged when the ID is not on the ground.
    void DeleteDropItem(int id);
    // A place of the pool, in use or free.
    IPY_MapItem* GetPoolItemByIndex(int index);
    IPY_MapItem* GetItemByID(int id);
    int GetItemPoolCount();
    // The map items on the ground, in ascending ID order.
    IPY_MapItem* GetMapItemByIndex(int index);
    int GetMapItemCount();
    int GetProtectTime();
    // Applies at once to the items already on the ground.
    void SetProtectTime(int ms);

#ifndef SWIG
    // Makes every manager's view an IPY_MapItemManager bound to it. Called
    // once when the script modules are registered.
    static void InstallMaker();

private:
    MapItemManager& Bound(const char* trace);

    MapItemManager* m_Instance = nullptr;
#endif
};
