#pragma once
// The items of the database store, by item ID, and the stores they make up:
// the items that name the same four store keys, in file order.
#include <array>
#include <map>

#include "KeyedTable.h"
#include "foundation/GameDataTables.h"

class DBStoreItemTable : public KeyedTable<tagZorvDBStoreItem, IDBStoreItemTable>
{
public:
    const tagZorvDBStore* FindStore(int key1, int key2, int key3, int key4) override;
    // Reads the file's text into this empty table; throws GameDataError. An
    // item ID listed twice, or a store whose items give it two values, is
    // refused.
    void Parse(const std::string& source, const std::string& text);
    void Replace(DBStoreItemTable&& other);

private:
    using StoreKey = std::array<int32_t, 4>;
    std::map<StoreKey, tagZorvDBStore> m_Stores;
};
