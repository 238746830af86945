# Mail: the sample's mailbox, run from the client's packets, and a mail's
# attachments taken into the player's pack.
#
# The mails live at the database side: the map asks for the list or a mail
# and shows the answer when it comes (DataServer_MailList,
# DataServer_MailDetail). A mail is sent in two steps: the GameServer first
# names the receiver's ID from the name the client gave (the permission
# request: the mail ID, the receiver's name), and only on its answer do the
# gold and the items leave the sender, into the mail that goes out. Titles and
# contents go on as the client sent them.
import IPY_ClientToServer
import IPY_GameServerToMapServer
import IPY_GameWorld1
import IPY_PlayerDefine as D
import IPY_PlayerMail  # noqa: F401  (the proxies of the mail views)
import IPY_RoleItem  # noqa: F401  (the proxies of the packs and slots)
import IPY_SingleItem
import LogUI


def TakeMailItems(curPlayer, pack, mailID):
    # An attachment is always in exactly one place. Either every attachment
    # of the mail goes into the pack and only then leaves the mail (here and
    # at the database server), or nothing changes and the attachments stay in
    # the mail: a full pack, a mail whose detail never came to this map (a
    # lost link, a changed map) and an item type this map lacks all leave the
    # mail as it was. True when the attachments were taken.
    mail = curPlayer.GetPlayerMail().FindMail(mailID)
    if mail is None or not mail.GetIsLoaded():
        return False
    count = mail.GetMailItemCount()
    if count == 0:
        return False
    slots = []
    for index in range(pack.GetCount()):
        slot = pack.GetAt(index)
        if slot.IsEmpty():
            slots.append(slot)
            if len(slots) == count:
                break
    if len(slots) < count:
        return False
    factory = IPY_SingleItem.IPY_ItemFactory()
    for index in range(count):
        attachment = mail.GetMailItem(index)
        item = factory.CreateItem(attachment.GetItemID())
        if item is None:
            # The items already placed go back to the factory; the client
            # is told their slots are empty, as they were.
            for placed in slots[:index]:
                placed.Clear()
            return False
        item.SetCount(attachment.GetCount())
        item.SetGUID(attachment.GetItemGUID())
        if attachment.GetUserDataLen():
            item.SetUserData(attachment.GetUserData(), attachment.GetUserDataLen())
        slots[index].AssignItem(item, False)
    mail.ClearMailItem()
    curPlayer.DataServer_ClearMailItem(mailID)
    for slot in slots:
        slot.Sync_Item()
    curPlayer.Sync_RecvMailItem(mailID)
    return True


# ------------------------------------------------------------------ the client's mail

# The sender may attach at most this many items to one mail.
MAX_MAIL_ITEMS = 5
# The most gold a player holds (a signed 32-bit count).
MAX_GOLD = 0x7FFFFFFF
# The answer of the GameServer's permission request: the receiver exists.
SEND_ALLOWED = 1

# Sender ID -> (mail ID, the pack slots of its attachments) while the
# GameServer's answer is awaited.
sending = {}


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def ItemPack(player):
    return player.GetItemManager().GetPack(D.rptItem)


def AttachedSlots(player, indexes):
    # The slots of the items to attach: each index once, each slot holding
    # an item; None when one does not.
    pack = ItemPack(player)
    if len(indexes) > MAX_MAIL_ITEMS or len(set(indexes)) != len(indexes):
        return None
    slots = []
    for index in indexes:
        if not 0 <= index < pack.GetCount():
            return None
        slot = pack.GetAt(index)
        if slot.IsEmpty():
            return None
        slots.append(slot)
    return slots


def OnSendMail(index, tick):
    pack = IPY_ClientToServer.IPY_CSendMail()
    player = GetPlayer(index)
    money = pack.GetMoney()
    indexes = [pack.GetItem(i) for i in range(pack.GetItemCount())]
    receiver = pack.GetTagName()
    if not receiver or not 0 <= money <= player.GetGold() or AttachedSlots(player, indexes) is None:
        LogUI.Msg(b'player %d mail refused' % player.GetID())
        return
    mail = player.GetPlayerEditMail()
    mail.Clear()
    mail.GenerateMailID()
    mail.SetSenderID(player.GetID())
    mail.SetSenderName(player.GetPlayerName())
    mail.SetTagName(receiver)
    mail.SetTitle(pack.GetTitle())
    mail.SetContent(pack.GetContent())
    mail.SetMoney(money)
    mail.SetLetterType(pack.GetLetterType())
    sending[player.GetID()] = (mail.GetMailID(), indexes)
    player.GameServer_CanSendMailReq(mail.GetMailID(), receiver)


def OnMCanSendPackAnswerResult(index, tick):
    answer = IPY_GameServerToMapServer.IPY_MCanSendPackAnswerResult()
    player = GetPlayer(index)
    if player is None:
        return
    mailID = answer.GetMailID()
    waiting = sending.get(player.GetID())
    if waiting is None or waiting[0] != mailID:
        return
    del sending[player.GetID()]
    mail = player.GetPlayerEditMail()
    if mail.GetMailID() != mailID or answer.GetResult() != SEND_ALLOWED:
        LogUI.Msg(b'player %d mail not sent' % player.GetID())
        return
    # The sender may have moved its items or spent its gold meanwhile: the
    # mail goes out whole or not at all.
    slots = AttachedSlots(player, waiting[1])
    if slots is None or mail.GetMoney() > player.GetGold():
        LogUI.Msg(b'player %d mail not sent' % player.GetID())
        return
    mail.ClearMailItem()
    for slot in slots:
        attachment = mail.AddMailItem()
        attachment.SetMailID(mailID)
        attachment.SetItemID(slot.GetItemTypeID())
        attachment.SetCount(slot.GetCount())
        attachment.SetItemGUID(slot.GetGUID())
        userData = slot.GetUserData()
        attachment.SetUserData(userData, len(userData))
    mail.SetReceverID(answer.GetPlayerID())
    player.SetGold(player.GetGold() - mail.GetMoney())
    for slot in slots:
        slot.Clear()
    player.GameServer_SendMail(mail)
    mail.Clear()


def OnOpenLetter(index, tick):
    # No mail ID: the mailbox is opened and the list asked for; else the mail.
    player = GetPlayer(index)
    mailID = IPY_ClientToServer.IPY_COpenLetter().GetMailID()
    if not mailID:
        player.DataServer_GetMailListReq()
    else:
        player.DataServer_GetMailDetailReq(mailID)


def OnGetMailItem(index, tick):
    player = GetPlayer(index)
    TakeMailItems(player, ItemPack(player), IPY_ClientToServer.IPY_CGetMailItem().GetMailID())


def OnGetMailMoney(index, tick):
    # The gold of a loaded mail, once: it leaves the mail here and at the
    # database side before the player has it.
    player = GetPlayer(index)
    mailID = IPY_ClientToServer.IPY_CGetMailMoney().GetMailID()
    mail = player.GetPlayerMail().FindMail(mailID)
    if mail is None or not mail.GetIsLoaded() or mail.GetMoney() <= 0:
        return
    money = mail.GetMoney()
    if player.GetGold() + money > MAX_GOLD:
        # More than the player can hold: the gold stays in the mail.
        return
    mail.SetMoney(0)
    player.DataServer_ClearMailMoney(mailID)
    player.SetGold(player.GetGold() + money)
    player.Sync_RecvMailMoney(mailID)


def DataServer_MailList(index, tick):
    GetPlayer(index).Sync_AllMail()


def DataServer_MailDetail(index, tick):
    player = GetPlayer(index)
    mail = player.GetCurrentMailFromDataServer()
    if mail is not None:
        player.Sync_CurrentMail(mail.GetMailID())
