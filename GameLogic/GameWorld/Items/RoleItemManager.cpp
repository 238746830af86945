/*
 * Builds a player's packs from the map configuration and carries their items between slots and
 * save data. Init appends the packs and then gives each its slots, and this has to come before
 * LoadSaveData, which can place a record only in a slot that exists. Records of unknown item types
 * bypass the slots and wait in m_HeldRecords, from where GetSaveData writes them out again. Items
 * removed through DeleteItem or ClearAll go back to the factory.
 */
#include "RoleItemManager.h"

#include <cstdio>
#include <vector>

#include "GameObj.h"
#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "ItemFactory.h"
#include "SaveSectionReader.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/CommonHelpers.h"
#include "foundation/CountCap.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/RecordDump.h"
#include "tagRoleItem.h"

RoleItemManager::RoleItemManager()
    : m_Packs(true, 10)
{
}

void RoleItemManager::Init()
{
    // The map manager keeps the configuration open with its section selected.
    GameWorldManager* manager = curGameWorldManager();
    MemConfig* config = manager ? manager->GetMemConfig() : nullptr;
    // A missing manager or configuration counts as 0 types and ends in the error below, so config
    // is never null once the loop reads from it.
    const int32_t typeCount = config ? config->ReadInteger("PackTypeCnt", 0) : 0;
    if (typeCount == 0)
    {
        LogObjectError(0, 0, "RoleItemManager::Init, PackTypeCnt ==0 ,Please Check the Cofig for PackCount");
        return;
    }
    const int32_t first = GetPackCount();
    InitPackType(typeCount);
    // A refused count leaves the list as it was, and indexing from first would then miss. With no
    // packs before and a count of 3, the packs are 0 to 2 and read PackCnt00 to PackCnt02.
    if (GetPackCount() != first + typeCount)
        return;
    for (int32_t i = 0; i < typeCount; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "PackCnt%02d", i);
        GetPack(first + i)->InitItems(config->ReadInteger(key, 0));
    }
}

void RoleItemManager::InitPackType(int32_t count)
{
    // The room left shrinks with the packs already made: with 10 in the list, at most 246 more
    // fit, the last of type 255.
    if (!CountWithinCap("RoleItemManager::InitPackType", count, kMaxPackTypeCount - GetPackCount()))
        return;
    const int32_t first = GetPackCount();
    for (int32_t i = 0; i < count; ++i)
    {
        auto* pack = new RolePack(m_Owner, first + i);
        // Has to precede InitItems, which copies the handler for the slots it makes.
        pack->SetClearHandler(RoleItemClearHandler{&RoleItemManager::DeleteItemHandler, this});
        m_Packs.Add(pack, false);
    }
}

bool RoleItemManager::DeleteItemHandler(void* self, RoleItem* slot)
{
    return static_cast<RoleItemManager*>(self)->DeleteItem(slot);
}

bool RoleItemManager::DeleteItem(RoleItem* slot)
{
    SingleItem* item = slot ? slot->GetItem() : nullptr;
    if (!item)
        return false;
    // Deleting through the slot gives the item back, whoever else names it.
    item->SetHolder(slot);
    slot->Release();
    // Release is silent, so the client is told here, and only afterwards: sent earlier, the
    // message would still carry the item.
    slot->Sync_Item(0);
    return true;
}

void RoleItemManager::ClearAll()
{
    for (int32_t i = 0; i < m_Packs.GetCount(); ++i)
        if (RolePack* pack = m_Packs.GetAt(i))
            pack->ClearItems();
    // Left in place, these records would go into the next save made through this manager.
    m_HeldRecords.clear();
}

std::string RoleItemManager::GetSaveData()
{
    std::string records;
    DWORD count = 0;
    for (int32_t type = 1; type < m_Packs.GetCount(); ++type)
    {
        const RolePack* pack = m_Packs.GetAt(type);
        for (int32_t i = 0; pack && i < pack->GetMaxCount(); ++i)
        {
            const RoleItem* slot = pack->GetAt(i);
            SingleItem* item = slot ? slot->GetItem() : nullptr;
            // An item without a record adds neither bytes nor count, which keeps the two in step.
            if (!item || !item->GetRoleItem())
                continue;
            records += item->GetItemData();
            ++count;
        }
    }
    // Held records count like the others: two placed items and one held give a count of 3.
    for (const std::string& held : m_HeldRecords)
    {
        records += held;
        ++count;
    }
    return PrependDWORD(records, count);
}

bool RoleItemManager::LoadSaveData(const BYTE* data, int size, int& pos, DWORD playerID)
{
    // The reader works on its own position, so pos is untouched if the section is refused.
    SaveSectionReader reader(data, size, pos);
    std::vector<tagRoleItem> records;
    if (!reader.ReadSection(records, "tagRoleItem"))
        return false;
    const int32_t ownerID = m_Owner ? m_Owner->GetID() : static_cast<int32_t>(playerID);
    LogObjectWarning(reinterpret_cast<uintptr_t>(m_Owner), ownerID, "玩家%s (%d)登录, 物品总数目 : %d",
                     m_Owner ? m_Owner->GetName().c_str() : "", ownerID, static_cast<int>(records.size()));
    IGameData* gameData = curGameWorldManager()->GetGameDataPtr();
    IItemTable* table = gameData ? gameData->GetItemTable() : nullptr;
    ItemFactory* factory = curGameWorldManager()->GetItemFactory();
    // The records lie back to back behind the count: each one's bytes start
    // where the one before it ended.
    int start = pos + 4;
    // Cleared only after a successful read, so a refused section leaves the earlier held records
    // alone.
    m_HeldRecords.clear();
    for (tagRoleItem& record : records)
    {
        const int length = record.GetLength();
        const BYTE* bytes = data + start;
        const int rest = size - start;
        // Advanced before any continue, so a skipped record cannot shift the next. With pos 100
        // and a first length of 50, the records start at 104 and 154.
        start += length;
        record.PlayerID = playerID;
        // Without a table every record is held rather than lost.
        if (!table || !table->Find(static_cast<int>(record.ItemTypeID)))
        {
            LogObjectError(reinterpret_cast<uintptr_t>(m_Owner), ownerID, "role %d item %d Not Exist!", ownerID,
                           static_cast<int32_t>(record.ItemTypeID));
            m_HeldRecords.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
            continue;
        }
        const std::string restHex = RecordListHexStr(tagRoleItem::Layout(), bytes, rest, 0);
        RolePack* pack = GetPack(record.ItemPlaceType);
        if (!pack)
        {
            GetLog()->Error("%d Player::ReadInitData , 人物物品出错! : %s", ownerID, restHex.c_str());
            continue;
        }
        // Checked against all slots, not the usable count, so an item beyond the usable range is
        // still placed.
        RoleItem* slot = pack->GetAt(record.ItemPlaceIndex);
        if (!slot)
        {
            GetLog()->Error("%d Player::ReadInitData roleItem, 人物物品出错! curItem.ItemPlaceIndex = %d ,RolePackType = %d "
                            "rolePack->GetCount() = %d, rolePack->GetMaxCount() = %d,: %s",
                            ownerID, record.ItemPlaceIndex, pack->GetPackType(), pack->GetCount(),
                            pack->GetMaxCount(), restHex.c_str());
            continue;
        }
        // Made only once its slot is known, so a dropped record leaves no item to give back.
        SingleItem* item = factory->CreateItemByData(bytes, length);
        if (!item)
        {
            GetLog()->Error("%d Player::ReadInitData CreateItem, 人物物品出错! : %s", ownerID, restHex.c_str());
            continue;
        }
        // The item comes from the raw bytes, not from the parsed copy marked above, so it needs
        // the ID itself.
        item->SetPlayerID(playerID);
        // A second record of one place replaces the first, whose item goes
        // back to the factory: a replaced item is otherwise the caller's.
        slot->Release();
        slot->AssignItem(item, false);
    }
    pos = reader.GetPos();
    return true;
}
