# A trade between two players, as the sample's rules run it: one asks, the
# other accepts, each locks the gold it offers, and once both have agreed the
# gold changes hands in one step, or not at all. A trader who cancels, leaves
# or whose partner is gone ends the trade with nothing moved.
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import LogUI

# The request type of a trade ask, and how long it waits (ms).
REQUEST_TRADE = 1
REQUEST_WAIT = 30000
# The end types the client is told.
END_DONE = 1
END_CANCELLED = 2
END_REFUSED = 3
# The trade message of an offer above what the player holds.
MSG_NOT_ENOUGH = 1
# A trade window of four slots.
SLOTS = 4

# The IDs of the traders who have agreed to the trade as it stands.
agreed = set()


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def FindPlayer(player_id):
    return IPY_GameObj.IPY_PlayerManager().FindPlayerByID(player_id)


def End(player, end_type):
    agreed.discard(player.GetID())
    player.GetTradeList().Clear()
    player.EndTrade(end_type)


def OnTradeAsk(index, tick):
    asker = GetPlayer(index)
    target = FindPlayer(IPY_ClientToServer.IPY_CPlayerTradeAsk().GetTagPlayerID())
    if target is None or target.GetID() == asker.GetID() or target.GetPlayerTradeState() != 0:
        return
    target.AddRequest(asker.GetID(), REQUEST_TRADE, tick, tick + REQUEST_WAIT)
    target.RequestWarn(REQUEST_TRADE, asker.GetID(), asker.GetPlayerName())


def AskedBy(player, host_id):
    for i in range(player.GetRequestCount()):
        if player.GetRequestID(i) == host_id and player.GetRequestType(i) == REQUEST_TRADE:
            return i
    return -1


def OnTradeAnswer(index, tick):
    answerer = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CTradeAnswer()
    host = FindPlayer(pack.GetHostPlayerID())
    at = AskedBy(answerer, pack.GetHostPlayerID())
    if at < 0:
        return
    answerer.DeleteRequest(at)
    if host is None or pack.GetType() != 1 or host.GetPlayerTradeState() != 0:
        return
    for player, partner in ((host, answerer), (answerer, host)):
        player.SetActionObj(partner)
        player.GetTradeList().SetTradeListCount(SLOTS)
        player.GetTradeList().Clear()
        player.StartTrade(partner.GetID())
    LogUI.Msg(b'trade begins between %d and %d' % (host.GetID(), answerer.GetID()))


def Partner(player):
    # The partner, while both are still trading with each other.
    if player.GetPlayerTradeState() == 0:
        return None
    partner = player.GetActionPlayer()
    if partner is None or partner.GetPlayerTradeState() == 0:
        End(player, END_CANCELLED)
        return None
    return partner


def OnTradeLock(index, tick):
    player = GetPlayer(index)
    if Partner(player) is None:
        return
    pack = IPY_ClientToServer.IPY_CTradeLock()
    if pack.GetGold() > player.GetGold():
        player.TradeMsg(MSG_NOT_ENOUGH)
        return
    # A changed offer needs both to agree again.
    agreed.discard(player.GetID())
    agreed.discard(player.GetActionPlayer().GetID())
    player.SetTradeLock(pack.GetType(), pack.GetGold(), 0, 0, 0)


def OnTradeOK(index, tick):
    player = GetPlayer(index)
    partner = Partner(player)
    if partner is None:
        return
    agreed.add(player.GetID())
    if partner.GetID() not in agreed:
        return
    give, take = player.GetTradeList().GetGold(), partner.GetTradeList().GetGold()
    # Everything is checked before anything changes: both sides change in
    # one step, or neither does.
    if give > player.GetGold() or take > partner.GetGold():
        End(player, END_REFUSED)
        End(partner, END_REFUSED)
        return
    player.SetGold(player.GetGold() - give + take)
    partner.SetGold(partner.GetGold() - take + give)
    LogUI.Msg(b'trade done between %d and %d' % (player.GetID(), partner.GetID()))
    End(player, END_DONE)
    End(partner, END_DONE)


def PlayerLeaves(player):
    # A trader who cancels or leaves ends its trade, and its partner's, with
    # nothing moved.
    partner = Partner(player)
    if player.GetPlayerTradeState() != 0:
        End(player, END_CANCELLED)
    if partner is not None:
        End(partner, END_CANCELLED)


def OnExitTrade(index, tick):
    PlayerLeaves(GetPlayer(index))
