# Mail: a mail's attachments taken into the player's pack.
import IPY_PlayerMail
import IPY_RoleItem
import IPY_SingleItem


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
