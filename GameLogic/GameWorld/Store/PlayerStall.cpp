/*
 * Builds the packets of a player's stall from the data in m_Shop and hands their bytes to
 * PlayerSends, for one client or for everyone in sight. Nothing here changes the stall, so the
 * name, level, items and watchers have to be set before the method that shows them is called. The
 * two messages for watchers share ForEachWatcher, which reads the watch list afresh on each call.
 */
#include "PlayerStall.h"

#include "Player.h"
#include "PlayerSends.h"
#include "tagBuyShopItemToOwner.h"
#include "tagBuyShopItemToWatcher.h"
#include "tagCloseShop.h"
#include "tagShopItemRefresh.h"
#include "tagStartShop.h"
#include "tagWatchShopClosed.h"

template <class Send>
void PlayerStall::ForEachWatcher(Send send)
{
    for (int32_t i = 0; i < m_Shop.GetWatchPlayersCount(); ++i)
    {
        Player* watcher = m_Shop.GetWatchPlayersAt(i);
        // A watcher that is gone is skipped but keeps its entry, so the loop runs over the whole
        // list count.
        if (watcher && !watcher->IsEmpty())
            send(*watcher);
    }
}

void PlayerStall::View_StartShop()
{
    tagStartShop r;
    r.OwnerID = static_cast<DWORD>(m_Player.GetID());
    r.ShopName = m_Shop.GetShopName();
    r.ShopLV = static_cast<BYTE>(m_Shop.GetShopLV());
    PlayerSends::ToSightAndSelf(m_Player, r.GetBuffer());
}

void PlayerStall::Sync_ShopItem()
{
    tagShopItemRefresh r;
    for (int32_t i = 0; i < m_Shop.GetSellCount(); ++i)
    {
        const PlayerShopItem* item = m_Shop.GetSellItemAt(i);
        tagCurShopItem entry;
        // Only the low 8 bits travel: index 300 would reach the client as 44.
        entry.ItemIndex = static_cast<BYTE>(item->GetItemIndex());
        entry.Gold = static_cast<DWORD>(item->GetGold());
        entry.GoldPaper = static_cast<DWORD>(item->GetGoldPaper());
        entry.Silver = static_cast<DWORD>(item->GetSilver());
        entry.SilverPaper = static_cast<DWORD>(item->GetSilverPaper());
        r.Items.push_back(entry);
    }
    PlayerSends::ToClient(m_Player, r.GetBuffer());
}

void PlayerStall::View_CloseShop()
{
    // The bytes are the same for each watcher, so they are built once, outside the loop.
    const std::string closed = tagWatchShopClosed{}.GetBuffer();
    ForEachWatcher([&](Player& watcher) { PlayerSends::ToClient(watcher, closed); });
    tagCloseShop r;
    r.OwnerID = static_cast<DWORD>(m_Player.GetID());
    PlayerSends::ToSightAndSelf(m_Player, r.GetBuffer());
}

void PlayerStall::View_BuyShopItemToAllShopBuyer(int32_t id, BYTE itemIndex, WORD itemCount)
{
    // Watchers and owner get different packet types that carry the same three values.
    tagBuyShopItemToWatcher toWatcher;
    toWatcher.ID = id;
    toWatcher.ItemIndex = itemIndex;
    toWatcher.ItemCount = itemCount;
    const std::string bytes = toWatcher.GetBuffer();
    ForEachWatcher([&](Player& watcher) { PlayerSends::ToClient(watcher, bytes); });
    tagBuyShopItemToOwner toOwner;
    toOwner.ID = id;
    toOwner.ItemIndex = itemIndex;
    toOwner.ItemCount = itemCount;
    PlayerSends::ToClient(m_Player, toOwner.GetBuffer());
}

void PlayerStall::Sync_WatchShop(Player* /*watched*/)
{
    PlayerSends::ToClient(m_Player, std::string());
}
