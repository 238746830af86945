#pragma once
// The stall of one player: its name and level, whether it is open, whether
// its owner looks at another stall, the items for sale in order of addition
// and the players looking at it in ascending ID order. Data only: opening,
// pricing and buying are the scripts'; the stall packets are PlayerStall's.
//
// The players looking at a stall are remembered by reference, not by
// pointer: one that has left the map (its pooled object cleared or reused)
// is no longer found, whether or not a script took it out of the list.
#include <map>
#include <string>

#include "GameObjRef.h"
#include "PlayerShopItem.h"
#include "foundation/AList.h"
#include "foundation/ScriptViewHolder.h"

class Player;

class PlayerShop
{
public:
    PlayerShop() = default;
    PlayerShop(const PlayerShop&) = delete;
    PlayerShop& operator=(const PlayerShop&) = delete;

    // The stall's script view, made on the first request; it goes with the
    // stall.
    ScriptView* GetIPYObject() { return m_View.Get(*this); }
    // Deletes the view: a script that kept it is refused from now on.
    void ResetView() { m_View.Reset(); }

    const std::string& GetShopName() const { return m_ShopName; }
    void SetShopName(const std::string& name) { m_ShopName = name; }
    int32_t GetShopLV() const { return m_ShopLV; }
    void SetShopLV(int32_t level) { m_ShopLV = level; }
    int32_t GetIsStartShop() const { return m_IsStartShop; }
    void SetIsStartShop(int32_t open) { m_IsStartShop = open; }
    int32_t GetIsWatchingShop() const { return m_IsWatchingShop; }
    void SetIsWatchingShop(int32_t watching) { m_IsWatchingShop = watching; }

    // ---- Items for sale ----
    // Appends an item with the index and the four prices; nothing is checked
    // against the pack or the items already listed.
    PlayerShopItem* AddSellItem(int32_t itemIndex, int32_t gold, int32_t goldPaper, int32_t silver,
                                int32_t silverPaper);
    // Null outside 0 .. count - 1.
    PlayerShopItem* GetSellItemAt(int32_t index) const { return m_SellItems.GetAt(index); }
    int32_t GetSellCount() const { return m_SellItems.GetCount(); }
    // Deletes the item there (and its view); the later ones move down. An
    // index outside the items does nothing.
    void DeleteShopItem(int32_t index);

    // ---- Players looking at the stall ----
    // A null player or one without an ID is refused with an error line; a
    // player already in the list is not added twice.
    void AddWatchPlayer(Player* player);
    void DeleteWatchPlayer(int32_t playerID) { m_WatchPlayers.erase(static_cast<DWORD>(playerID)); }
    void ClearWatchPlayer() { m_WatchPlayers.clear(); }
    int32_t GetWatchPlayersCount() const { return static_cast<int32_t>(m_WatchPlayers.size()); }
    // The player at that place in ascending ID order; null outside the list,
    // and null for one that has left the map since it was added.
    Player* GetWatchPlayersAt(int32_t index) const;

    // Name and second text empty, level and flags 0, every item deleted, the
    // list of players looking emptied.
    void Clear();

private:
    ScriptViewHolder<PlayerShop> m_View;
    std::string m_ShopName;
    std::string m_ShopText;  // the second text: no script reads or writes it
    int32_t m_ShopLV = 0;
    AList<PlayerShopItem> m_SellItems{true, 10};
    int32_t m_IsStartShop = 0;
    int32_t m_IsWatchingShop = 0;
    std::map<DWORD, GameObjRef> m_WatchPlayers;
};
