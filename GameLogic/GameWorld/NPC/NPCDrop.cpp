/*
 * Holds drop lists that are addressed by drop type, the type being a position in the outer vector.
 * SetItemDropTypeCount has to make a list before AddDropItem can fill it, since an unknown type is
 * ignored without a log line. Each entry keeps the item's type ID beside the record pointer, and
 * ReRefreshItemData uses that ID to find the record again.
 */
#include "NPCDrop.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "foundation/CountCap.h"
#include "foundation/GameDataRecords.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"

void NPCDrop::SetItemDropTypeCount(int n)
{
    // The cap is the room left, not the whole limit: with 65000 lists present, 535 more still fit
    // and 536 are refused. Calls add up, so 3 and then 2 give the types 0 to 4.
    if (!CountWithinCap("NPCDrop::SetItemDropTypeCount", n, kMaxDropTypeCount - static_cast<int>(m_DropLists.size())))
        return;
    for (int i = 0; i < n; ++i)
        m_DropLists.push_back(std::make_unique<AList<tagDropItemList>>(true, 10));
}

void NPCDrop::AddDropItem(int type, const IPY_Item* item)
{
    if (type < 0 || static_cast<size_t>(type) >= m_DropLists.size())
        return;
    if (!item)
    {
        GetLog()->Error("NPCDrop::AddDropItem type = %d, curItem == NULL", type);
        return;
    }
    m_DropLists[static_cast<size_t>(type)]->Add(new tagDropItemList{item->GetItemTypeID(), item});
}

int NPCDrop::GetDropItemCountByType(int type) const
{
    if (type < 0 || static_cast<size_t>(type) >= m_DropLists.size())
        return 0;
    return m_DropLists[static_cast<size_t>(type)]->GetCount();
}

const tagDropItemList* NPCDrop::Entry(int type, int index) const
{
    if (type < 0 || static_cast<size_t>(type) >= m_DropLists.size())
        return nullptr;
    return m_DropLists[static_cast<size_t>(type)]->GetAt(index);
}

// Null can also mean an entry whose item was lost in a reload. GetDropItemCountByType still counts
// it, so a loop over the count must test each result.
const IPY_Item* NPCDrop::GetDropItemByIndex(int type, int index) const
{
    const tagDropItemList* entry = Entry(type, index);
    return entry ? entry->Item : nullptr;
}

// The inited flag keeps its value too.
void NPCDrop::Clear()
{
    m_SkillBookShowTick = m_StoneShowTick = m_TreasureShowTick = 0;
    m_SuperDrop1ShowTick = m_SuperDrop2ShowTick = m_SuperDrop3ShowTick = 0;
    m_IsSkillBookShow = m_IsStoneShow = m_IsTreasureShow = 0;
    m_IsSuperDrop1Show = m_IsSuperDrop2Show = m_IsSuperDrop3Show = 0;
}

void NPCDrop::ReRefreshItemData()
{
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    IItemTable* table = data ? data->GetItemTable() : nullptr;
    for (const auto& list : m_DropLists)
        for (int i = 0; i < list->GetCount(); ++i)
        {
            tagDropItemList* entry = list->GetAt(i);
            // Without an item table each pointer becomes null instead of keeping a record from
            // before the reload. The entry stays, so the indexes of the others do not shift.
            entry->Item = table ? table->Find(entry->ItemTypeID) : nullptr;
            if (!entry->Item)
                GetLog()->ConfigError("NPCDrop::ReRefreshItemData, Can't Find Item, ItemTypeID = %d",
                                      entry->ItemTypeID);
        }
}
