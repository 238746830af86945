# The sample's warehouse, stalls and the item lists of the game data's
# stores, run from the client's packets.
#
# An item is always in exactly one place: it moves with one slot operation
# (PutIn) into an empty slot, or it stays where it was (a full pack, a stall
# whose owner is gone or whose item has changed). Money follows an item only
# after the item has moved.
import hmac

import IPY_ClientToServer
import IPY_GameDefine as G
import IPY_GameWorld1
import IPY_PlayerDefine as D
import IPY_RoleItem  # noqa: F401  (the proxies of the packs and slots)
import LogUI

GOLD = 1  # the money type of gold in the warehouse packets

# Buyer ID -> the ID of the stall owner the buyer looks at.
watching = {}


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def FindPlayer(playerID):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().FindPlayerByID(playerID)


def Pack(player, packType):
    return player.GetItemManager().GetPack(packType)


def Slot(player, packType, index):
    pack = Pack(player, packType)
    if pack is None or not 0 <= index < pack.GetMaxCount():
        return None
    return pack.GetAt(index)


def MoveToFreeSlot(source, pack):
    # Into the first empty slot of the pack; none empty: nothing moves.
    for i in range(pack.GetMaxCount()):
        slot = pack.GetAt(i)
        if slot.IsEmpty():
            return slot.PutIn(source)
    return False


# ------------------------------------------------------------------ warehouse

def PasswordMatches(player, given):
    # Compared in constant time: no early exit tells how much of it matched.
    return hmac.compare_digest(bytes(given), bytes(player.GetWarehousePsw()))


def ShowWarehouse(player):
    # The sample's warehouse is usable whole, whatever its level.
    pack = Pack(player, D.rptWarehouse)
    if pack.GetCount() == 0:
        pack.SetCount(pack.GetMaxCount())
    player.SetWarehouseState(G.wsWarehouse)
    player.SetOpenWarehouseCount(player.GetOpenWarehouseCount() + 1)
    player.Frm_OpenWarehouse()
    player.Sync_WarehouseItem()
    player.SetWarehouseGold(player.GetWarehouseGold())


def IsOpen(player):
    return player.GetWarehouseState() == G.wsWarehouse


def OnInitWarehousePsw(index, tick):
    # The first password; a warehouse that has one keeps it.
    player = GetPlayer(index)
    if player.GetHaveWarehousePsw():
        player.Frm_WarehouseMsg(D.whmPswError)
        return
    player.SetWarehousePsw(IPY_ClientToServer.IPY_CInitWarehousePsw().GetPsw())
    player.SetHaveWarehousePsw(1)
    player.Frm_WarehouseMsg(D.whmSetPswOK)
    ShowWarehouse(player)


def OnSendWarehousePsw(index, tick):
    player = GetPlayer(index)
    if player.GetHaveWarehousePsw() and not PasswordMatches(player, IPY_ClientToServer.IPY_SendWarehousePsw().GetPsw()):
        player.SetWarehouseState(G.wsNull)
        player.Frm_WarehouseMsg(D.whmPswError)
        LogUI.Msg(b'player %d warehouse password refused' % player.GetID())
        return
    ShowWarehouse(player)


def OnPutItemInWarehouse(index, tick):
    pack = IPY_ClientToServer.IPY_CPutItemInWarehouse()
    player = GetPlayer(index)
    source = Slot(player, D.rptItem, pack.GetItemIndex())
    target = Slot(player, D.rptWarehouse, pack.GetWarehouseIndex())
    if not IsOpen(player) or source is None or target is None:
        return
    target.PutIn(source)


def OnGetItemInWarehouse(index, tick):
    pack = IPY_ClientToServer.IPY_CGetItemInWarehouse()
    player = GetPlayer(index)
    source = Slot(player, D.rptWarehouse, pack.GetWarehouseIndex())
    target = Slot(player, D.rptItem, pack.GetItemIndex())
    if not IsOpen(player) or source is None or target is None:
        return
    if not target.PutIn(source):
        MoveToFreeSlot(source, Pack(player, D.rptItem))


def OnPutMoneyInWarehouse(index, tick):
    pack = IPY_ClientToServer.IPY_CPutMoneyInWarehouse()
    player = GetPlayer(index)
    money = pack.GetMoney()
    if not IsOpen(player) or pack.GetMoneyType() != GOLD or not 0 < money <= player.GetGold():
        return
    player.SetGold(player.GetGold() - money)
    player.SetWarehouseGold(player.GetWarehouseGold() + money)


def OnGetMoneyInWarehouse(index, tick):
    pack = IPY_ClientToServer.IPY_CGetMoneyInWarehouse()
    player = GetPlayer(index)
    money = pack.GetMoney()
    if not IsOpen(player) or pack.GetMoneyType() != GOLD or not 0 < money <= player.GetWarehouseGold():
        return
    player.SetWarehouseGold(player.GetWarehouseGold() - money)
    player.SetGold(player.GetGold() + money)


# ------------------------------------------------------------------ stalls

def OnBeginShop(index, tick):
    pack = IPY_ClientToServer.IPY_CBeginShop()
    player = GetPlayer(index)
    shop = player.GetPlayerShop()
    shop.Clear()
    shop.SetShopName(pack.GetShopName())
    shop.SetShopLV(pack.GetShopLV())
    for i in range(pack.GetSellCount()):
        entry = pack.GetSellItemIndex(i)
        slot = Slot(player, D.rptItem, entry.GetItemIndex())
        if slot is not None and not slot.IsEmpty():
            shop.AddSellItem(entry.GetItemIndex(), entry.GetGold(), entry.GetGoldPaper(), entry.GetSilver(),
                             entry.GetSilverPaper())
    shop.SetIsStartShop(1)
    player.View_StartShop()
    player.Sync_ShopItem()


def OnEndShop(index, tick):
    player = GetPlayer(index)
    player.View_CloseShop()
    player.GetPlayerShop().Clear()


def OnWatchShop(index, tick):
    player = GetPlayer(index)
    owner = FindPlayer(IPY_ClientToServer.IPY_CWatchShop().GetPlayerID())
    if owner is None or not owner.GetPlayerShop().GetIsStartShop():
        return
    owner.GetPlayerShop().AddWatchPlayer(player)
    player.GetPlayerShop().SetIsWatchingShop(1)
    watching[player.GetID()] = owner.GetID()
    player.Sync_WatchShop(owner)


def OnBuyItem(index, tick):
    pack = IPY_ClientToServer.IPY_CBuyItem()
    buyer = GetPlayer(index)
    owner = FindPlayer(watching.get(buyer.GetID(), 0))
    if owner is None:
        return  # the owner left: nothing moves
    shop = owner.GetPlayerShop()
    offers = [shop.GetSellItemAt(i) for i in range(shop.GetSellCount())]
    place = next((i for i, o in enumerate(offers) if o.GetItemIndex() == pack.GetItemIndex()), None)
    if not shop.GetIsStartShop() or place is None:
        return
    price = offers[place].GetGold()
    source = Slot(owner, D.rptItem, pack.GetItemIndex())
    if source is None or source.IsEmpty() or buyer.GetGold() < price:
        return
    if not MoveToFreeSlot(source, Pack(buyer, D.rptItem)):
        return  # the buyer's pack is full: the item stays in the stall
    buyer.SetGold(buyer.GetGold() - price)
    owner.SetGold(owner.GetGold() + price)
    shop.DeleteShopItem(place)
    owner.View_BuyShopItemToAllShopBuyer(buyer.GetID(), pack.GetItemIndex(), pack.GetItemCount())
    LogUI.Msg(b'player %d bought item %d of player %d' % (buyer.GetID(), pack.GetItemIndex(), owner.GetID()))


def OnWatchStoreItem(index, tick):
    # The store the client's four indexes name, from the game data.
    pack = IPY_ClientToServer.IPY_CWatchStoreItem()
    GetPlayer(index).Sync_StoreItem(pack.GetAreaIndex(), pack.GetMenuIndex(), pack.GetTypeIndex(),
                                    pack.GetPageIndex())
