#pragma once
// One item offered in a player's stall: the scripts' index of the item and
// its price in each of the four currencies. Data only: the rules of selling
// are the scripts'.
#include "foundation/BaseType.h"
#include "foundation/ScriptViewHolder.h"

class PlayerShopItem
{
public:
    PlayerShopItem() = default;
    PlayerShopItem(const PlayerShopItem&) = delete;
    PlayerShopItem& operator=(const PlayerShopItem&) = delete;

    // The item's script view, made on the first request; it goes with the
    // item.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }

    int32_t GetItemIndex() const { return m_ItemIndex; }
    void SetItemIndex(int32_t index) { m_ItemIndex = index; }
    int32_t GetGold() const { return m_Gold; }
    void SetGold(int32_t gold) { m_Gold = gold; }
    int32_t GetGoldPaper() const { return m_GoldPaper; }
    void SetGoldPaper(int32_t goldPaper) { m_GoldPaper = goldPaper; }
    int32_t GetSilver() const { return m_Silver; }
    void SetSilver(int32_t silver) { m_Silver = silver; }
    int32_t GetSilverPaper() const { return m_SilverPaper; }
    void SetSilverPaper(int32_t silverPaper) { m_SilverPaper = silverPaper; }

private:
    ScriptViewHolder<PlayerShopItem> m_View;
    int32_t m_ItemIndex = 0;
    int32_t m_Gold = 0;
    int32_t m_GoldPaper = 0;
    int32_t m_Silver = 0;
    int32_t m_SilverPaper = 0;
};
