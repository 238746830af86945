#pragma once
// The items lying on the ground of one world copy. It pools the copy's map
// items (made 200 at a time, kept until the copy goes), hands them out for
// drops, finds those on the map by ID and takes them back.
//
// A map item's ID is its place in the pool + 1, so a reused map item has the
// same ID again. The client records carry the ID in 16 bits: the pool stops
// growing at 65535 map items, and a drop that finds none free is refused.
#include <memory>

#include "foundation/AAutoQueue.h"
#include "foundation/AIndexList.h"
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class GameWorld;
class MapItem;
class SingleItem;

class MapItemManager
{
public:
    // How many map items the pool makes whenever none is free.
    static constexpr int GrowCount = 200;
    // The most map items of one copy: the highest ID that fits 16 bits.
    static constexpr int MaxMapItemCount = 0xFFFF;

    MapItemManager();
    ~MapItemManager();
    MapItemManager(const MapItemManager&) = delete;
    MapItemManager& operator=(const MapItemManager&) = delete;

    // Drops the item at (x, y) with the scripts' user data: a map item taken
    // from the pool, on the map and findable by its ID. Null without an item
    // (silently) and for a drop that is refused (logged); a refused drop
    // leaves the map and the item as they were.
    MapItem* AddDropItem(int x, int y, SingleItem* item, int userDataLength, const char* userData);
    // Takes the map item of that ID off the map and back into the pool; its
    // item goes back to the item factory. An ID that is not on the map is
    // logged and changes nothing.
    void DeleteDropItem(int id);
    MapItem* GetItemByID(int id);
    // The map item at a place of the pool, free or not; null outside.
    MapItem* GetPoolItemByIndex(int index);
    int GetItemPoolCount();
    // The map items on the map, in ascending ID order; null outside.
    MapItem* GetMapItemByIndex(int index);
    int GetMapItemCount();

    // The script view, made on the first request and deleted with the manager.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    int32_t GetProtectTime() const { return m_ProtectTime; }
    void SetProtectTime(int32_t ms) { m_ProtectTime = ms; }
    // The copy's map ID, which is also the index under which the manager finds its copy.
    void SetCopyMapID(int32_t id) { m_CopyMapID = id; }
    int32_t GetCopyMapID() const { return m_CopyMapID; }

private:
    // A free map item, the pool grown first when none is free; null (logged)
    // when the pool can give none.
    MapItem* TakeFreeMapItem(GameWorld* world);

    // The map items on the map, keyed by ID; not owning.
    AIndexList<MapItem> m_IDIndex{false};
    std::unique_ptr<AAutoQueue<MapItem>> m_Pool;
    int32_t m_CopyMapID = 0;
    int32_t m_ProtectTime = 10000;
    ScriptViewHolder<MapItemManager> m_View;
};
