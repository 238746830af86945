/*
 * Keeps the state of a player's shop: its texts and flags, the items on sale with their prices,
 * and the players watching it. Watchers are stored as player ID plus object reference, and each
 * lookup checks the two against each other.
 */
#include "PlayerShop.h"

#include <iterator>

#include "Player.h"
#include "foundation/LogFront.h"

PlayerShopItem* PlayerShop::AddSellItem(int32_t itemIndex, int32_t gold, int32_t goldPaper, int32_t silver,
                                        int32_t silverPaper)
{
    auto* item = new PlayerShopItem;
    item->SetItemIndex(itemIndex);
    item->SetGold(gold);
    item->SetGoldPaper(goldPaper);
    item->SetSilver(silver);
    item->SetSilverPaper(silverPaper);
    m_SellItems.Add(item);
    return item;
}

void PlayerShop::DeleteShopItem(int32_t index)
{
    m_SellItems.Delete(index);
}

void PlayerShop::AddWatchPlayer(Player* player)
{
    if (!player)
    {
        GetLog()->Error("PlayerShop::AddWatchPlayer player == NULL!");
        return;
    }
    if (player->GetID() == 0)
    {
        GetLog()->Error("PlayerShop::AddWatchPlayer player->GetID() == 0!");
        return;
    }
    m_WatchPlayers.emplace(static_cast<DWORD>(player->GetID()), player->GetRef());
}

Player* PlayerShop::GetWatchPlayersAt(int32_t index) const
{
    // Must come before std::next, which may not step past the end of the container.
    if (index < 0 || index >= GetWatchPlayersCount())
        return nullptr;
    const auto& [id, ref] = *std::next(m_WatchPlayers.begin(), index);
    // Null when the object is gone or is no player. An entry made for ID 7 whose object now
    // carries ID 9 also answers null, so a loop up to GetWatchPlayersCount() has to expect gaps.
    auto* player = dynamic_cast<Player*>(ref.Get());
    // A pooled object that was handed to another player since is not the
    // one that came to look.
    if (!player || static_cast<DWORD>(player->GetID()) != id)
        return nullptr;
    return player;
}

void PlayerShop::Clear()
{
    m_ShopName.clear();
    m_ShopText.clear();
    m_ShopLV = 0;
    m_IsStartShop = 0;
    m_IsWatchingShop = 0;
    m_SellItems.Clear();
    m_WatchPlayers.clear();
}
