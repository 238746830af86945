#pragma once
// Every item object of one map (in players' packs, on the ground, in mails,
// made by scripts) comes from its item factory, which owns both the item
// objects and their saved records. Items are pooled: the factory hands out an
// empty item bound to a fresh, zeroed record, makes items of an item type or
// from saved bytes, and takes items back, deleting their records. The pool
// only grows, 100 items at a time, and the item given back last is the next
// one handed out.
//
// One factory belongs to each map manager; every map item and pack that
// holds an item must be gone before it.
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/AAutoQueue.h"
#include "foundation/BaseType.h"

class SingleItem;
struct tagRoleItem;

class ItemFactory
{
public:
    // How many items the pool makes whenever none is free.
    static constexpr int GrowCount = 100;

    ItemFactory();
    ~ItemFactory();
    ItemFactory(const ItemFactory&) = delete;
    ItemFactory& operator=(const ItemFactory&) = delete;

    // An empty item bound to a new, zeroed record; null (logged) on an
    // inconsistency of the pool.
    SingleItem* FindEmptyItem();
    // A new item of that item type, count 1, with a new GUID and the present
    // local time as its creation time; null (logged) for an item type that
    // the item table lacks, and nothing is taken then.
    SingleItem* CreateItem(int itemTypeID);
    // An item read from its saved bytes (at most `length` of them). Bytes that
    // do not hold a whole record are logged and refused: null, and nothing is
    // taken. A record of an item type that the item table lacks is kept as it
    // was saved (logged by the item): the item is empty, but its record goes
    // back to the database unchanged.
    SingleItem* CreateItemByData(const BYTE* data, int length);
    // The same from a Base64 text of the saved bytes.
    SingleItem* AddItem(const std::string& text);
    // Takes an item back: it loses its item type, its record is deleted and it
    // is the next one handed out. An item that is already back, or that
    // another factory made, is left alone.
    void ClearItem(SingleItem* item);

    // Items handed out and not given back.
    int GetUsedItemCount();
    // Items the pool holds, free or in use.
    int GetItemPoolCount();
    // Records bound to items in use.
    int GetItemRecordCount() const { return int(m_RoleItems.size()); }
    // Every item of the pool looks its item type up again (after the shared
    // item table was reloaded); returns the number of items in the pool.
    int RefreshAllItemData();

private:
    AAutoQueue<SingleItem> m_ItemPool;
    // The records of the items in use, found by address when an item comes
    // back, so that giving an item back does not walk every record in use.
    std::unordered_map<const tagRoleItem*, std::unique_ptr<tagRoleItem>> m_RoleItems;
};
