# A trade between two players, as the sample's rules run it: one asks, the
# other accepts, each puts in the items of its pack it offers and locks the
# gold it offers, and once both have agreed the items and the gold change
# hands in one step, or not at all. A trader who cancels, leaves or whose
# partner is gone ends the trade with nothing moved.
#
# The server's trade list holds only the gold: the items offered are kept
# here, by pack slot and GUID, and stay in the trader's pack until the trade
# is done, so that an item is always in exactly one place.
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import IPY_PlayerDefine as D
import IPY_RoleItem  # noqa: F401  (the proxies of the packs and slots)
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
# Trader ID -> [(pack slot, GUID)] of the items it offers, in the order put in.
offered = {}


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def FindPlayer(player_id):
    return IPY_GameObj.IPY_PlayerManager().FindPlayerByID(player_id)


def End(player, end_type):
    agreed.discard(player.GetID())
    offered.pop(player.GetID(), None)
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


def ItemPack(player):
    return player.GetItemManager().GetPack(D.rptItem)


def OnPutItemTrade(index, tick):
    # An item of the pack goes into the offer: a slot that holds an item, not
    # offered yet, while the window has room.
    player = GetPlayer(index)
    partner = Partner(player)
    if partner is None:
        return
    slot_index = IPY_ClientToServer.IPY_CPutItemTrade().GetItemIndex()
    pack = ItemPack(player)
    offer = offered.setdefault(player.GetID(), [])
    if not 0 <= slot_index < pack.GetCount() or len(offer) >= SLOTS or \
            any(at == slot_index for at, _guid in offer):
        return
    slot = pack.GetAt(slot_index)
    if slot.IsEmpty():
        return
    offer.append((slot_index, slot.GetGUID()))
    agreed.discard(player.GetID())
    agreed.discard(partner.GetID())


def OfferedSlots(player):
    # The slots of the player's offer, or None when one no longer holds the
    # item that was put in.
    pack = ItemPack(player)
    slots = []
    for at, guid in offered.get(player.GetID(), []):
        slot = pack.GetAt(at)
        if slot.IsEmpty() or slot.GetGUID() != guid:
            return None
        slots.append(slot)
    return slots


def EmptySlots(player, count):
    # The first count empty slots of the player's pack, or None.
    pack = ItemPack(player)
    slots = [pack.GetAt(i) for i in range(pack.GetCount()) if pack.GetAt(i).IsEmpty()]
    return slots[:count] if len(slots) >= count else None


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
    gives, takes = OfferedSlots(player), OfferedSlots(partner)
    into_partner = EmptySlots(partner, len(gives)) if gives is not None else None
    into_player = EmptySlots(player, len(takes)) if takes is not None else None
    if give > player.GetGold() or take > partner.GetGold() or into_partner is None or into_player is None:
        End(player, END_REFUSED)
        End(partner, END_REFUSED)
        return
    player.SetGold(player.GetGold() - give + take)
    partner.SetGold(partner.GetGold() - take + give)
    # Each item leaves the giver's slot for an empty slot of the receiver;
    # both clients are shown their slots.
    for source, target in zip(gives, into_partner):
        target.PutIn(source)
    for source, target in zip(takes, into_player):
        target.PutIn(source)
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
