/*
 * Looks up one store in the game data and copies its value and items into a single packet for the
 * player's client. The packet goes out whether or not the store is found, so a request gets an
 * answer either way.
 */
#include "PlayerStoreList.h"

#include "GameWorldManager.h"
#include "GameWorldUniverse.h"
#include "Player.h"
#include "PlayerSends.h"
#include "tagWatchStoreItemList.h"
#include "foundation/GameDataLib.h"
#include "foundation/LogFront.h"

void PlayerStoreList::Sync_StoreItem(int32_t key1, int32_t key2, int32_t key3, int32_t key4)
{
    tagWatchStoreItemList r;
    r.Key1 = static_cast<BYTE>(key1);
    r.Key2 = static_cast<BYTE>(key2);
    r.Key3 = static_cast<BYTE>(key3);
    r.Key4 = static_cast<BYTE>(key4);
    IGameData* data = curGameWorldManager()->GetGameDataPtr();
    // A missing data object or table ends as a null store, the same case as unknown keys.
    IDBStoreItemTable* table = data ? data->GetDBStoreItemTable() : nullptr;
    const tagZorvDBStore* store = table ? table->FindStore(key1, key2, key3, key4) : nullptr;
    if (store)
    {
        r.StoreValue = store->GetStoreValue();
        int count = store->GetItemCount();
        // The cap comes before the copy loop: a store of 300 items logs the warning, sends items 0
        // to 254 and leaves out the last 45.
        if (count > MaxItems)
        {
            GetLog()->Warning("Player::Sync_StoreItem player id = %d store %d %d %d %d has %d items, %d sent",
                              m_Player.GetID(), key1, key2, key3, key4, count, MaxItems);
            count = MaxItems;
        }
        for (int i = 0; i < count; ++i)
        {
            const tagZorvDBStoreItem* item = store->GetItemAt(i);
            tagWatchStoreItem entry;
            entry.Value1 = static_cast<DWORD>(item->ItemID);
            entry.Value2 = item->Value2;
            entry.Value3 = item->Value3;
            entry.Value4 = static_cast<DWORD>(item->Value4);
            entry.Value5 = static_cast<DWORD>(item->Value5);
            entry.Value6 = static_cast<DWORD>(item->Value6);
            entry.Value7 = static_cast<DWORD>(item->Value7);
            r.Items.push_back(entry);
        }
    }
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}
