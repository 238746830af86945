#include "ItemFactory.h"

#include <cstdio>
#include <new>

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "SingleItem.h"
#include "tagRoleItem.h"
#include "foundation/Base64.h"
#include "foundation/CommonHelpers.h"
#include "foundation/DateTime.h"
#include "foundation/GameDataTables.h"
#include "foundation/RecordDump.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

namespace
{
// The creation time of a new item: the present local time.
std::string CreateTimeNow()
{
    DateTimeParts now;
    if (!DecodeDateTime(DateTimeNow(), now))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                  now.Second);
    return text;
}
} // namespace

ItemFactory::ItemFactory()
{
    m_ItemPool.SetGrowCount(GrowCount);
}

ItemFactory::~ItemFactory() = default;

SingleItem* ItemFactory::FindEmptyItem()
{
    SingleItem* item = m_ItemPool.GetEmptyAutoGrow();
    if (!item)
    {
        GetLog()->SystemError("ItemFactory::FindEmptyItem alloc SingleItem failed!");
        return nullptr;
    }
    // A free item never has a record. One that has is left out of the pool,
    // whoever holds it, and no new record is made for it.
    if (item->GetRoleItem())
    {
        GetLog()->SystemError("ItemFactory::FindEmptyItem curItem->GetRoleItem() != NULL!");
        return nullptr;
    }
    std::unique_ptr<tagRoleItem> record(new (std::nothrow) tagRoleItem());
    if (!record)
    {
        GetLog()->SystemError("ItemFactory::FindEmptyItem alloc tagRoleItem failed!");
        m_ItemPool.Free(item);
        return nullptr;
    }
    record->Clear();
    tagRoleItem* bound = record.get();
    m_RoleItems.emplace(bound, std::move(record));
    item->SetRoleItem(bound);
    item->m_Factory = this;
    item->m_Holder = nullptr;
    item->m_MapItem = GameObjRef();
    // A new turn: holds on the item's former turns answer null from now on.
    ++item->m_Serial;
    if (!item->IsEmpty())
    {
        GetLog()->SystemError("ItemFactory::FindEmptyItem curItem->IsEmpty() == false!");
        return nullptr;
    }
    return item;
}

SingleItem* ItemFactory::CreateItem(int itemTypeID)
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IItemTable* table = data ? data->GetItemTable() : nullptr;
    // An unknown type is the caller's to report: nothing is logged.
    if (!table || !table->Find(itemTypeID))
        return nullptr;
    SingleItem* item = FindEmptyItem();
    if (!item)
        return nullptr;
    item->SetGUID(NewGUIDStr());
    item->Assign(DWORD(itemTypeID));
    item->SetCount(1);
    item->SetCreateTime(CreateTimeNow());
    return item;
}

SingleItem* ItemFactory::CreateItemByData(const BYTE* data, int length)
{
    SingleItem* item = FindEmptyItem();
    if (!item)
        return nullptr;
    if (item->ReadData(data, length) == 0)
    {
        GetLog()->Error("Error in tagRoleItem : %s ", RecordHexStr(tagRoleItem::Layout(), data, length).c_str());
        ClearItem(item);
        return nullptr;
    }
    return item;
}

SingleItem* ItemFactory::AddItem(const std::string& text)
{
    const std::string bytes = Base64DecodeStr(text);
    const int length = bytes.size() > size_t(INT32_MAX) ? INT32_MAX : int(bytes.size());
    return CreateItemByData(reinterpret_cast<const BYTE*>(bytes.data()), length);
}

void ItemFactory::ClearItem(SingleItem* item)
{
    if (!item)
        return;
    // The pool must only ever hold its own items: an item of another map's
    // factory, or one that no factory made, stays with whoever holds it.
    if (item->m_Factory != this)
    {
        if (item->GetRoleItem())
            GetLog()->SystemError("ItemFactory::ClearItem the item was not made by this map's item factory");
        return;
    }
    item->ClearData();
    // The record marks an item in use: an item that is back already (its
    // record deleted) is not put into the free queue a second time. An item
    // in use without an item type still comes back, record and all.
    tagRoleItem* record = item->GetRoleItem();
    if (!record)
    {
        GetLog()->SystemError("ItemFactory::ClearItem curFreeItem == NULL!");
        return;
    }
    record->Clear();
    item->SetRoleItem(nullptr);
    item->m_Holder = nullptr;
    item->m_MapItem = GameObjRef();
    ++item->m_Serial;
    // A script that kept the item's view is refused, not handed the next
    // item in this object.
    item->ResetView();
    m_ItemPool.Free(item);
    m_RoleItems.erase(record);
}

int ItemFactory::GetUsedItemCount()
{
    return m_ItemPool.Count() - m_ItemPool.EmptyCount();
}

int ItemFactory::GetItemPoolCount()
{
    return m_ItemPool.Count();
}

int ItemFactory::RefreshAllItemData()
{
    const int count = m_ItemPool.Count();
    for (int i = 0; i < count; ++i)
        if (SingleItem* item = m_ItemPool.GetAt(i))
            item->RefreshItemData();
    return count;
}
