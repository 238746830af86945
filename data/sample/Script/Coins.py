# Coins and compensations: what the player's account holds at the database
# side, as the sample's rules use it.
#
# The coin balance lives at the database side. The client asks for it
# (tagCGetCoin, 1/15, type 0) and is shown it when the answer comes. It
# changes coins for gold (tagCCoinChange, 1/16): the map checks the balance
# the last answer brought and asks the database side to take the coins; the
# GameServer reports the exchange done (tagPlayerCoinToGold, 4/5), and only
# then does the player get the gold, with an entry in the coin-change log.
#
# Compensations are items the operators owe an account. The client asks for
# them (tagCGetCoin, type 1): the first ask fetches the list from the
# database side; once it has come, the next ask takes the item compensations
# into free slots of the player's bag.
import IPY_ClientToServer
import IPY_GameServerToMapServer
import IPY_GameWorld1
import IPY_PlayerDefine as D
import IPY_RoleItem  # noqa: F401  (the proxies of the packs, slots and compensations)
import IPY_SingleItem
import LogUI

# What the client asks for with tagCGetCoin.
ASK_COINS, ASK_COMPENSATIONS = 0, 1
# Gold for one coin.
GOLD_PER_COIN = 10
# The most gold a player holds (a signed 32-bit count).
MAX_GOLD = 0x7FFFFFFF
# The compensations fetched at one time.
COMPENSATIONS_PER_ASK = 5
# The kind of the coin-change log entries of an exchange.
LOG_EXCHANGE = 1

# Player ID -> the coins of the exchange asked of the database side and not
# yet reported done.
exchanging = {}


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def FindPlayer(playerID):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().FindPlayerByID(playerID)


def OnGetCoin(index, tick):
    player = GetPlayer(index)
    ask = IPY_ClientToServer.IPY_CGetCoin().GetType()
    if ask == ASK_COINS:
        player.DataServer_GetCoinReq()
    elif ask == ASK_COMPENSATIONS:
        if player.GetExpiationCount() == 0:
            player.DataServer_GetExpiation(COMPENSATIONS_PER_ASK)
        else:
            TakeCompensations(player)


def OnCoinChange(index, tick):
    # One exchange at a time, of coins the last balance shows.
    player = GetPlayer(index)
    coins = IPY_ClientToServer.IPY_CCoinChange().GetCoinCnt()
    if coins <= 0 or coins > player.GetCoin() or player.GetID() in exchanging:
        LogUI.Msg(b'player %d coin change refused' % player.GetID())
        return
    if player.GetGold() + coins * GOLD_PER_COIN > MAX_GOLD:
        LogUI.Msg(b'player %d coin change refused' % player.GetID())
        return
    exchanging[player.GetID()] = coins
    player.DataServer_CoinChangeReq(coins)


def OnPlayerCoinToGold(index, tick):
    # The database side took the coins: the gold follows, once, for the
    # exchange this map asked for and no more than it asked.
    answer = IPY_GameServerToMapServer.IPY_PlayerCoinToGold()
    player = FindPlayer(answer.GetPlayerID())
    if player is None:
        return
    asked = exchanging.pop(player.GetID(), None)
    coins = answer.GetCoin()
    if asked is None or coins != asked:
        LogUI.Msg(b'player %d coin exchange not asked for' % player.GetID())
        return
    gold = player.GetGold()
    player.SetGold(gold + coins * GOLD_PER_COIN)
    player.Rec_ChangeCoinLog(LOG_EXCHANGE, coins, gold, coins * GOLD_PER_COIN)


def TakeCompensations(player):
    # The item compensations go into free slots of the bag, all of them or,
    # when the bag has too little room, none: they stay in the list for a
    # later ask. Taken, the list is emptied; the database side does not
    # deliver the same compensation to this player twice.
    pack = player.GetItemManager().GetPack(D.rptItem)
    factory = IPY_SingleItem.IPY_ItemFactory()
    owed = [player.GetExpiationAt(i) for i in range(player.GetExpiationCount())]
    owed = [c for c in owed if c.GetItemTypeID() != 0]
    free = [pack.GetAt(i) for i in range(pack.GetCount()) if pack.GetAt(i).IsEmpty()]
    if len(free) < len(owed):
        LogUI.Msg(b'player %d has no room for its compensations' % player.GetID())
        return
    items = [factory.CreateItem(c.GetItemTypeID()) for c in owed]
    if None in items:
        LogUI.Msg(b'player %d is owed an item this map lacks' % player.GetID())
        return
    for compensation, item, slot in zip(owed, items, free):
        item.SetCount(compensation.GetCount())
        if compensation.GetIsBind():
            item.SetIsBind(1)
        slot.AssignItem(item, False)
        slot.Sync_Item()
    player.ClearExpiation()
