/*
 * Parses shop rows into records that m_Items owns, while m_ByNPC holds plain pointers to them
 * grouped by NPC for the lookups.
 */
#include "ShopItemTable.h"

#include <set>
#include <utility>

#include "RecordFormats.h"

int ShopItemTable::GetShopItemCount(int npcID)
{
    auto it = m_ByNPC.find(npcID);
    return it == m_ByNPC.end() ? 0 : static_cast<int>(it->second.size());
}

const tagZorvShopItem* ShopItemTable::GetShopItemAt(int npcID, int index)
{
    auto it = m_ByNPC.find(npcID);
    if (it == m_ByNPC.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return nullptr;
    return it->second[static_cast<size_t>(index)];
}

void ShopItemTable::Parse(const std::string& source, const std::string& text)
{
    GameTextTable t = RecordFormat<tagZorvShopItem>::Open(source, text);
    std::set<std::pair<int, int>> seen;
    for (size_t row = 0; row < t.RowCount(); ++row)
    {
        auto rec = std::make_unique<tagZorvShopItem>();
        RecordFormat<tagZorvShopItem>::Read(t, row, *rec);
        // Only the pair must be unique: item 5 may be sold by NPCs 1 and 2, but not twice by NPC
        // 1.
        if (!seen.insert({rec->NPCID, rec->ItemID}).second)
            t.Fail(row, "ItemID " + std::to_string(rec->ItemID) + " appears twice for NPCID " +
                            std::to_string(rec->NPCID));
        // The pointer is taken before the move below empties rec.
        m_ByNPC[rec->NPCID].push_back(rec.get());
        m_Items.push_back(std::move(rec));
    }
}

void ShopItemTable::Replace(ShopItemTable&& other)
{
    // Moving the vector keeps the records at their addresses, so the moved index stays valid.
    // Pointers handed out earlier by GetShopItemAt die here.
    m_Items = std::move(other.m_Items);
    m_ByNPC = std::move(other.m_ByNPC);
}
