# What players say and the Guard's talk and shop, as the sample's rules run
# them. A line goes on as the client wrote it, never formatted: nearby lines
# to the players around the speaker, world lines to the GameServer, which
# delivers them. A player who talks to the Guard is shown its greeting and
# its wares; it buys at the Guard's price while it has the gold and a free
# bag slot, and sells a slot back for half the price of each item in it. The
# Guard also offers its mission (Mission.py) among its answers.
#
# A game master silences a player with a private line to it, "!mute" and the
# minutes: the player gets the GM operation of forbidden talk, saved to the
# database side at once with its end time, and its lines go nowhere for the
# rest of its stay on the map.
import Fight
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import IPY_RoleItem  # noqa: F401  (the proxies of the packs and slots)
import IPY_SingleItem
import LogUI
import Mission

# The Guard's NPC type, how close a player stands to talk to it, and what it
# says.
GUARD = 1001
TALK_REACH = 6
GREETING = b'Halt! State your business.'
PLACE = b'Gate'
ANSWERS = (b'Trade', b'Farewell')
# The Guard's wares, in the order of its shop in the game data
# (GameData/ShopItem.txt, which the client is shown): (item type, price).
WARES = ((2001, 10), (2002, 200))
# Shop results (tsr): done, too little gold, no room.
SHOP_OK, NO_MONEY, NO_PLACE = 1, 2, 3
# The result of a refused sale: nothing there, or not sold back.
SELL_REFUSED = 0


def World():
    return IPY_GameWorld1.IPY_GameWorld()


def GetPlayer(index):
    return World().GetPlayerManager().GetPlayerByIndex(index)


# ---------------------------------------------------------------- chat


# The GM operation that forbids a player's talk, and the command of a game
# master's private line that imposes it.
GM_OPER_FORBID_TALK = 1
MUTE = b'!mute '
# The longest silence a command gives, in minutes (a week).
MAX_MUTE_MINUTES = 7 * 24 * 60


def MayTalk(player):
    return not player.GetGMForbidenTalk()


def OnTalkQing(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CTalkQing()
    if not MayTalk(player):
        return
    player.ChatQing(pack.GetContent(), 0, b'')


def OnTalkGong(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CTalkGong()
    if not MayTalk(player):
        return
    player.ChatGong(pack.GetContent(), 0, b'')


def OnTalkMi(index, tick):
    # Only a game master's "!mute" line does anything here.
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CTalkMi()
    content = pack.GetContent()
    if player.GetGMLevel() <= 0 or not content.startswith(MUTE):
        return
    try:
        minutes = int(content[len(MUTE):])
    except ValueError:
        minutes = 0
    target = World().GetPlayerManager().FindPlayerByName(pack.GetTargetName())
    if target is None or not 0 < minutes <= MAX_MUTE_MINUTES:
        player.GMAnswer(b'mute refused')
        return
    oper = target.GetGMOperManager().AddGMOper(GM_OPER_FORBID_TALK)
    oper.SetStartTime()
    oper.SetLastTime(minutes)
    oper.SetGMAccID(player.GetAccID())
    oper.SetMsg(b'talk forbidden')
    target.SetGMForbidenTalk(True)
    target.GetGMOperManager().Sync_SaveToDB()
    player.GMAnswer(b'muted')


# ---------------------------------------------------------------- the Guard


def Guard(player, npc_id):
    # The Guard the player talks to, while it stands within reach.
    npc = World().GetNPCManager().FindNPCByID(npc_id)
    if npc is None or npc.GetNPCID() != GUARD:
        return None
    player.UpdatePos()
    if max(abs(npc.GetPosX() - player.GetPosX()), abs(npc.GetPosY() - player.GetPosY())) > TALK_REACH:
        return None
    return npc


def OnNPCTalk(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CNPCTalk()
    npc = Guard(player, pack.GetNPCID())
    if npc is None:
        return
    player.SetActionObj(npc)
    msg = IPY_GameObj.IPY_TalkMsg()
    msg.SetMsg(GREETING)
    msg.GetMsgPar().AddStr(player.GetPlayerName())
    for answer in ANSWERS + Mission.GuardAnswers(player):
        msg.AddAnswer(answer)
    player.Talk(npc.GetID(), PLACE, msg)
    player.BeginShopEx(npc.GetNPCID())
    LogUI.Msg(b'player %d talks to the Guard %d' % (player.GetID(), npc.GetID()))


def OnBuyItemList(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CBuyItemList()
    at = pack.GetBuyItemIndex()
    if Guard(player, pack.GetNPCID()) is None or not 0 <= at < len(WARES):
        return
    item_type, price = WARES[at]
    if player.GetGold() < price:
        return player.ShopResult(item_type, NO_MONEY)
    bag = player.GetItemManager().GetPack(Fight.PACK_ITEM)
    slot = Fight.FreeSlot(bag) if bag is not None else None
    item = IPY_SingleItem.IPY_ItemFactory().CreateItem(item_type) if slot is not None else None
    if item is None:
        return player.ShopResult(item_type, NO_PLACE)
    slot.AssignItem(item)
    player.SetGold(player.GetGold() - price)
    player.ShopResult(item_type, SHOP_OK)
    LogUI.Msg(b'player %d bought item type %d into slot %d' % (player.GetID(), item_type, slot.GetItemPlaceIndex()))


def OnPlayerSellItem(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CPlayerSellItem()
    owned = player.GetItemManager().GetPack(pack.GetPackType())
    slot = owned.GetAt(pack.GetItemIndex()) if owned is not None else None
    if slot is None or slot.IsEmpty():
        return player.ShopResult(0, SELL_REFUSED)
    item_type = slot.GetItemTypeID()
    price = dict(WARES).get(item_type)
    if price is None:
        return player.ShopResult(item_type, SELL_REFUSED)
    count = slot.GetCount()
    slot.Clear()
    player.SetGold(player.GetGold() + price // 2 * count)
    player.ShopResult(item_type, SHOP_OK)
    LogUI.Msg(b'player %d sold item type %d' % (player.GetID(), item_type))
