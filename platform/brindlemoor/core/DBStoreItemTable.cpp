/*
 * Groups the rows of the item text into stores and finds a store by its four keys. Parse fills two
 * maps in one pass: m_Records owns the records and m_Stores holds raw pointers to them, so the two
 * must be filled and replaced together.
 */
#include "DBStoreItemTable.h"

#include <utility>

const tagZorvDBStore* DBStoreItemTable::FindStore(int key1, int key2, int key3, int key4)
{
    auto it = m_Stores.find(StoreKey{key1, key2, key3, key4});
    return it == m_Stores.end() ? nullptr : &it->second;
}

void DBStoreItemTable::Parse(const std::string& source, const std::string& text)
{
    GameTextTable t = RecordFormat<tagZorvDBStoreItem>::Open(source, text);
    for (size_t row = 0; row < t.RowCount(); ++row)
    {
        auto rec = std::make_shared<tagZorvDBStoreItem>();
        RecordFormat<tagZorvDBStoreItem>::Read(t, row, *rec);
        const int itemID = rec->ItemID;
        if (m_Records.count(itemID))
            t.Fail(row, "ItemID " + std::to_string(itemID) + " appears twice");
        // Taken before the move below, which leaves rec empty.
        const tagZorvDBStoreItem* item = rec.get();
        m_Records.emplace(itemID, std::move(rec));
        const StoreKey key{item->StoreKeys[0], item->StoreKeys[1], item->StoreKeys[2], item->StoreKeys[3]};
        // The first row of a store sets its value: a first value of 5 and a later 6 under the same
        // keys is refused.
        auto [at, added] = m_Stores.try_emplace(key);
        tagZorvDBStore& store = at->second;
        if (added)
            store.Value = item->StoreValue;
        else if (store.Value != item->StoreValue)
            t.Fail(row, "StoreValue " + std::to_string(item->StoreValue) + " differs from the " +
                            std::to_string(store.Value) + " its store's first item gives");
        store.Items.push_back(item);
    }
}

void DBStoreItemTable::Replace(DBStoreItemTable&& other)
{
    // The base moves only its own members, so other.m_Stores is still whole for the next line.
    KeyedTable::Replace(std::move(other));
    m_Stores = std::move(other.m_Stores);
}
