// The stall views' methods, one row each: the frame names the call and
// asserts m_Instance, then the row forwards to the bound object `m`.
#include "IPY_PlayerShop.h"

#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Store/PlayerShop.h"
#include "IPY_Player.h"
#include "IPY_ScriptText.h"
#include "ShareDefine/IPY_ViewFrame.h"

namespace
{
IPY_PlayerShopItem* ShopItemView(PlayerShopItem* item)
{
    return IPY_PlayerShopItem::ViewOf(item);
}

IPY_Player* WatchPlayerView(Player* player)
{
    return IPY_Player::ViewOf(player);
}

// The view argument is asserted under its name after the call is named
// again; its bound player (null for an unbound view) is the stall's to
// refuse.
Player* WatchPlayerArgument(IPY_Player* player)
{
    SetTracePoint("IPY_PlayerShop::AddWatchPlayer");
    IPY_ASSERT(player);
    return player->GetInstance();
}
} // namespace

IPY_DEFINE_FRAME(IPY_PlayerShopItem, PlayerShopItem)
IPY_DEFINE_FRAME(IPY_PlayerShop, PlayerShop)

#define IPY_VIEW IPY_PlayerShopItem
#define IPY_BOUND m
IPY_DEFINE(IPY_PLAYERSHOPITEM_ROWS)
#undef IPY_VIEW
#define IPY_VIEW IPY_PlayerShop
IPY_DEFINE(IPY_PLAYERSHOP_ROWS)
