# The player view's warehouse, stall, identify-holder and list methods and
# the stall views, through the script-side proxy. PlayerStoreViewTest.cpp
# builds the world (players 77 and 78 side by side, 30 further away) and
# checks the packets and log lines each function leaves.
import IPY_GameObj as G
import IPY_RoleItem  # noqa: F401  (the proxies of the identify holders)
from view_checks import fails


def player(pid=77):
    view = G.IPY_PlayerManager().FindPlayerByID(pid)
    assert view is not None
    return view


def test_warehouse():
    p = player()
    p.SetWarehousePsw(b"abcdefghijklmnopqrst")
    assert p.GetWarehousePsw() == b"abcdefghijklmno", p.GetWarehousePsw()
    p.SetWarehousePsw(b"")
    assert p.GetWarehousePsw() == b""
    rows = [
        (p.SetHaveWarehousePsw, p.GetHaveWarehousePsw, 257, 1),
        (p.SetWarehouseLocked, p.GetWarehouseLocked, 2, 2),
        (p.SetOpenWarehouseCount, p.GetOpenWarehouseCount, 70000, 70000),
        (p.SetWarehouseState, p.GetWarehouseState, -4, -4),
        (p.SetBackpackLV, p.GetBackpackLV, 3, 3),
        (p.SetWarehouseLV, p.GetWarehouseLV, 300, 44),
        (p.SetWarehouseGold, p.GetWarehouseGold, 1000, 1000),
        (p.SetWarehouseSilver, p.GetWarehouseSilver, 7, 7),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter.__name__, getter())
    p.Frm_OpenWarehouse()
    p.Frm_ChangeWarehousePsw()
    p.Frm_WarehouseMsg(0x103)
    p.Sync_WarehouseItem()


def test_identify_holders():
    p = player()
    p.GetIdentifyManager().SetResult(4)
    p.GetGamblingManager().SetResult(5)
    p.GetStoneBreakManager().SetResult(6)
    assert p.GetIdentifyManager().GetResult() == 4
    assert p.GetGamblingManager().GetResult() == 5
    assert p.GetStoneBreakManager().GetResult() == 6


def test_stall_views():
    shop = player().GetPlayerShop()
    shop.SetShopName(b"ab")
    shop.SetShopLV(3)
    shop.AddSellItem(3, 100, 200, 300, 400)
    item = shop.GetSellItemAt(0)
    assert (item.GetItemIndex(), item.GetGold(), item.GetGoldPaper(), item.GetSilver(), item.GetSilverPaper()) == \
        (3, 100, 200, 300, 400)
    item.SetGold(-1)
    assert item.GetGold() == 4294967295
    assert shop.GetSellItemAt(1) is None and shop.GetSellItemAt(-1) is None
    shop.AddWatchPlayer(player(30))
    shop.AddWatchPlayer(player(78))
    shop.AddWatchPlayer(player(30))
    assert shop.GetWatchPlayersCount() == 2
    assert [shop.GetWatchPlayersAt(i).GetPlayerID() for i in range(2)] == [30, 78]
    assert shop.GetWatchPlayersAt(2) is None
    assert fails(shop.AddWatchPlayer, None)
    assert shop.GetWatchPlayersCount() == 2
    assert (shop.GetShopName(), shop.GetShopLV(), shop.GetSellCount()) == (b"ab", 3, 1)


def test_stall_packets():
    p = player()
    p.View_StartShop()
    p.Sync_ShopItem()
    p.View_BuyShopItemToAllShopBuyer(9, 0x102, 0x10003)
    p.View_CloseShop()
    p.Sync_WatchShop(player(78))


def test_watching_no_stall_is_refused():
    assert fails(player().Sync_WatchShop, None)


def test_stall_clear():
    shop = player().GetPlayerShop()
    shop.Clear()
    assert (shop.GetSellCount(), shop.GetWatchPlayersCount(), shop.GetShopName()) == (0, 0, b"")


def test_lists():
    p = player()
    p.AddScreenDirection(70000, -1)
    assert p.GetScreenDirectionCount() == 1
    p.Sync_ScreenDirection()
    p.ClearScreenDirection()
    p.ClearFBEventListPack()
    p.AddFBEventInfo(1, 2, 3)
    p.Sync_FBEventList()
