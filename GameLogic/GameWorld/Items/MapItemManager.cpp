/*
 * Runs the drops of one world copy over two containers: a pool that owns the map items and an ID
 * index that points to those on the map. AddDropItem takes a free map item, gives it user data, ID
 * and place, and enters it in the index last; DeleteDropItem clears it and returns it to the pool.
 * SetCopyMapID must have named the copy before the first drop, because each drop looks its world
 * up by that number.
 */
#include "MapItemManager.h"

#include <algorithm>

#include "GameWorld.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "MapItem.h"
#include "SingleItem.h"
#include "foundation/LogFront.h"

MapItemManager::MapItemManager()
    : m_Pool(std::make_unique<AAutoQueue<MapItem>>())
{
}

// The pool deletes every map item, also those on the map; their items stay
// with the item factory.
MapItemManager::~MapItemManager() = default;

MapItem* MapItemManager::TakeFreeMapItem(GameWorld* world)
{
    if (MapItem* mapItem = m_Pool->GetEmpty())
        return mapItem;
    // The last growth is cut to what the limit leaves: with 65400 map items in the pool, room is
    // min(200, 135) = 135, and at 65535 it is 0.
    const int room = std::min(GrowCount, MaxMapItemCount - m_Pool->Count());
    if (room <= 0)
    {
        GetLog()->SystemError("MapItemManager::AddDropItem all %d map items are on the map, copy %d", MaxMapItemCount,
                              m_CopyMapID);
        return nullptr;
    }
    for (int i = 0; i < room; ++i)
    {
        auto* mapItem = new MapItem(world);
        // Count is read before the element goes in, so the index is the place it is about to take.
        mapItem->SetIndex(m_Pool->Count());
        m_Pool->AddElement(mapItem);
    }
    MapItem* mapItem = m_Pool->GetEmpty();
    if (!mapItem)
        GetLog()->SystemError("MapItemManager::AddDropItem alloc mapitem failed!");
    return mapItem;
}

MapItem* MapItemManager::AddDropItem(int x, int y, SingleItem* item, int userDataLength, const char* userData)
{
    if (!item)
        return nullptr;
    GameWorld* world = curGameWorldManager()->GetGameWorldByIndex(m_CopyMapID);
    if (!world)
    {
        GetLog()->SystemError("MapItemManager::AddDropItem curGameWorld == NULL");
        return nullptr;
    }
    MapItem* mapItem = TakeFreeMapItem(world);
    if (!mapItem)
        return nullptr;
    // A free map item is always empty, and no map item on the map has its
    // ID: one that breaks either is in use somewhere, and is left out of the
    // free queue untouched.
    if (!mapItem->IsEmpty())
    {
        GetLog()->SystemError("MapItemManager::AddDropItem curItem->IsEmpty() == false!");
        return nullptr;
    }
    const int id = mapItem->GetIndex() + 1;
    if (m_IDIndex.Find(DWORD(id)))
    {
        GetLog()->SystemError("MapItemManager::AddDropItem duplicate mapitem id = %d", id);
        return nullptr;
    }
    if (!mapItem->SetUserData(userDataLength, userData))
    {
        m_Pool->Free(mapItem);
        return nullptr;
    }
    mapItem->SetID(id);
    if (!mapItem->DropItem(x, y, item))
    {
        // A refusing DropItem has attached nothing, so only the user data is undone; the ID stays,
        // but without an item the map item still counts as empty.
        mapItem->SetUserData(0, nullptr);
        m_Pool->Free(mapItem);
        return nullptr;
    }
    m_IDIndex.AddEx(DWORD(id), mapItem);
    return mapItem;
}

void MapItemManager::DeleteDropItem(int id)
{
    MapItem* mapItem = m_IDIndex.Find(DWORD(id));
    if (!mapItem)
    {
        GetLog()->Error("MapItemManager::DeleteDropItem mapitem id = %d not found!", id);
        return;
    }
    mapItem->Clear();
    m_Pool->Free(mapItem);
    if (!m_IDIndex.DeleteKey(DWORD(id)))
        GetLog()->Error("MapItemManager::DeleteDropItem mapitem id = %d not found!", id);
}

MapItem* MapItemManager::GetItemByID(int id)
{
    return m_IDIndex.Find(DWORD(id));
}

MapItem* MapItemManager::GetPoolItemByIndex(int index)
{
    return m_Pool->GetAt(index);
}

int MapItemManager::GetItemPoolCount()
{
    return m_Pool->Count();
}

MapItem* MapItemManager::GetMapItemByIndex(int index)
{
    // Counts only what is on the map: with pool places 0 and 4 dropped, index 1 gives the map item
    // with ID 5.
    return m_IDIndex.GetAt(index);
}

int MapItemManager::GetMapItemCount()
{
    return m_IDIndex.GetCount();
}
