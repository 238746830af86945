#pragma once
// What a player's stall shows: its opening to everyone around, its item
// list to the owner, its closing, and a purchase to the stall's watchers and
// its owner. The stall's data is the player's PlayerShop; every rule of
// opening, pricing and buying is the scripts'.
#include "PlayerShop.h"
#include "foundation/BaseType.h"

class Player;

class PlayerStall
{
public:
    explicit PlayerStall(Player& player) : m_Player(player) {}
    PlayerStall(const PlayerStall&) = delete;
    PlayerStall& operator=(const PlayerStall&) = delete;

    PlayerShop& GetShop() { return m_Shop; }
    void Clear() { m_Shop.Clear(); }

    // The stall's owner, name (at most 255 bytes go out) and level to the
    // player and every player that sees it.
    void View_StartShop();
    // The stall's items (at most 255 go out) to the owner's client.
    void Sync_ShopItem();
    // "Closed" to each watcher still on the map, then the close notice to
    // the player and every player that sees it.
    void View_CloseShop();
    // The purchase to every watcher still on the map, then to the owner.
    void View_BuyShopItemToAllShopBuyer(int32_t id, BYTE itemIndex, WORD itemCount);
    // An empty packet to the player's own client: nothing of the watched
    // stall is told.
    void Sync_WatchShop(Player* watched);

private:
    // Calls `send` with each player of the watch list that is still on the
    // map and holds a player.
    template <class Send>
    void ForEachWatcher(Send send);

    Player& m_Player;
    PlayerShop m_Shop;
};
