#pragma once
// The scripts' views of a player's stall (PlayerShop) and of one item for
// sale in it (PlayerShopItem). The stall and its items make their views on
// the first request and delete them with themselves; a view that a script
// makes itself stays unbound until SetInstance binds it. None of these
// methods sends anything: the stall packets are the player view's.
//
// Every method but SetInstance names itself ("IPY_PlayerShop::<name>",
// "IPY_PlayerShopItem::<name>") as the trace point, asserts m_Instance and
// forwards.
#ifdef SWIG
%include "ShareDefine/IPY_ViewRows.h"
#else
#include "ShareDefine/IPY_ViewRows.h"
#endif
#include "foundation/BaseType.h"
#include "foundation/ScriptView.h"

class IPY_Player;
class PlayerShop;
class PlayerShopItem;

// The item's methods; `m` is the bound item. The prices reach the scripts
// unsigned.
#define IPY_PLAYERSHOPITEM_ROWS(ROW, AS, OWN)                                  \
    ROW(int, GetItemIndex, (), return m.GetItemIndex())                        \
    ROW(void, SetItemIndex, (int index), m.SetItemIndex(index))                \
    ROW(DWORD, GetGold, (), return static_cast<DWORD>(m.GetGold()))            \
    ROW(void, SetGold, (int gold), m.SetGold(gold))                            \
    ROW(DWORD, GetGoldPaper, (), return static_cast<DWORD>(m.GetGoldPaper()))  \
    ROW(void, SetGoldPaper, (int goldPaper), m.SetGoldPaper(goldPaper))        \
    ROW(DWORD, GetSilver, (), return static_cast<DWORD>(m.GetSilver()))        \
    ROW(void, SetSilver, (int silver), m.SetSilver(silver))                    \
    ROW(DWORD, GetSilverPaper, (), return static_cast<DWORD>(m.GetSilverPaper())) \
    ROW(void, SetSilverPaper, (int silverPaper), m.SetSilverPaper(silverPaper))

// The stall's methods; `m` is the bound stall.
#define IPY_PLAYERSHOP_ROWS(ROW, AS, OWN)                                                              \
    ROW(char*, GetShopName, (), return ipy::ReturnText(m.GetShopName()))                               \
    ROW(void, SetShopName, (char* name), m.SetShopName(ipy::Text(name)))                               \
    ROW(int, GetShopLV, (), return m.GetShopLV())                                                      \
    ROW(void, SetShopLV, (int level), m.SetShopLV(level))                                              \
    ROW(int, GetIsStartShop, (), return m.GetIsStartShop())                                            \
    ROW(void, SetIsStartShop, (int open), m.SetIsStartShop(open))                                      \
    ROW(int, GetIsWatchingShop, (), return m.GetIsWatchingShop())                                      \
    ROW(void, SetIsWatchingShop, (int watching), m.SetIsWatchingShop(watching))                        \
    /* Appended as given: nothing is checked against the pack. */                                     \
    ROW(void, AddSellItem, (int itemIndex, DWORD gold, DWORD goldPaper, DWORD silver, DWORD silverPaper), \
        m.AddSellItem(itemIndex, static_cast<int32_t>(gold), static_cast<int32_t>(goldPaper),           \
                      static_cast<int32_t>(silver), static_cast<int32_t>(silverPaper)))                 \
    /* None outside the items. */                                                                      \
    ROW(IPY_PlayerShopItem*, GetSellItemAt, (int index), return ShopItemView(m.GetSellItemAt(index)))  \
    ROW(int, GetSellCount, (), return m.GetSellCount())                                                \
    /* An index outside the items does nothing. */                                                     \
    ROW(void, DeleteShopItem, (int index), m.DeleteShopItem(index))                                    \
    ROW(void, Clear, (), m.Clear())                                                                    \
    /* Asserts the player's view too; a player without ID is logged. */                                \
    ROW(void, AddWatchPlayer, (IPY_Player* player),                                                    \
        m.AddWatchPlayer(WatchPlayerArgument(player)))                                                 \
    ROW(void, DeleteWatchPlayer, (int playerID), m.DeleteWatchPlayer(playerID))                        \
    ROW(void, ClearWatchPlayer, (), m.ClearWatchPlayer())                                              \
    ROW(int, GetWatchPlayersCount, (), return m.GetWatchPlayersCount())                                \
    /* In ascending ID order; None outside the list or for one that left. */                          \
    ROW(IPY_Player*, GetWatchPlayersAt, (int index), return WatchPlayerView(m.GetWatchPlayersAt(index)))

class IPY_PlayerShopItem : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerShopItem, PlayerShopItem)

    IPY_DECLARE(IPY_PLAYERSHOPITEM_ROWS)
};

class IPY_PlayerShop : public ScriptView
{
    IPY_VIEW_FRAME_BIND_ONLY(IPY_PlayerShop, PlayerShop)

    IPY_DECLARE(IPY_PLAYERSHOP_ROWS)
};
