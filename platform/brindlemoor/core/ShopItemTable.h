#pragma once
// The items of the NPC shops, in file order per NPC.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameDataTables.h"

class ShopItemTable : public IShopItemTable
{
public:
    int GetShopItemCount(int npcID) override;
    const tagZorvShopItem* GetShopItemAt(int npcID, int index) override;
    // Reads the file's text into this empty table; throws GameDataError. An item
    // listed twice for one NPC is refused.
    void Parse(const std::string& source, const std::string& text);
    void Replace(ShopItemTable&& other);
    size_t Size() const { return m_Items.size(); }

private:
    std::vector<std::unique_ptr<tagZorvShopItem>> m_Items;
    std::map<int, std::vector<const tagZorvShopItem*>> m_ByNPC;
};
