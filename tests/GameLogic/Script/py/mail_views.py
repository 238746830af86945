# The mail views of _IPY_PlayerMail and _IPY_Mail, the player view's mail
# rows and the world view's GetMail, through their script-side proxies.
# MailViewsTest.cpp makes player 10 and checks packets and log lines.
import IPY_GameObj as G
import IPY_GameWorld1 as W
import IPY_Mail as M
import IPY_PlayerMail as PM
from view_checks import fails


def player():
    view = G.IPY_PlayerManager().FindPlayerByID(10)
    assert view is not None
    return view


def test_the_list_adds_finds_counts_and_deletes():
    mails = player().GetPlayerMail()
    assert isinstance(mails, PM.IPY_PlayerMailList)
    assert player().GetPlayerMail().this == mails.this
    b = mails.AddMail(b'b')
    a = mails.AddMail(b'a')
    assert mails.AddMail(b'b').this == b.this
    assert mails.Count() == 2
    assert mails.At(0).GetMailID() == b'a' and mails.At(1).GetMailID() == b'b'
    assert mails.At(2) is None and mails.At(-1) is None
    assert mails.FindMail(b'B') is None
    a.SetMailType(3)
    b.SetMailType(3 + 256)   # the low 8 bits
    assert b.GetMailType() == 3
    assert mails.GetMailCount(3) == 2 and mails.GetMailCount(259) == 0
    new_id = mails.GenerateMailID()
    assert len(new_id) == 35 and mails.Count() == 2
    mails.DeleteMail(b'b')
    mails.DeleteMail(b'none')
    assert mails.Count() == 1 and mails.FindMail(b'b') is None


def test_a_mail_and_its_attachments():
    mail = player().GetPlayerEditMail()
    assert isinstance(mail, PM.IPY_PlayerMail)
    mail.SetMailID(b'x' * 45)
    assert mail.GetMailID() == b'x' * 39
    mail.SetSenderName(b'n' * 40)
    assert mail.GetSenderName() == b'n' * 32
    mail.SetTitle(b't' * 30)
    assert mail.GetTitle() == b't' * 20
    mail.SetContent(b'body')
    assert mail.GetContent() == b'body'
    mail.SetMoney(-1)
    assert mail.GetMoney() == -1
    mail.SetIsLoaded(True)
    assert mail.GetIsLoaded() is True
    mail.SetTagName(b'tag')
    mail.SetSendTick(77)
    assert (mail.GetTagName(), mail.GetSendTick()) == (b'tag', 77)
    item = mail.AddMailItem()
    assert isinstance(item, PM.IPY_MailItem)
    assert mail.GetMailItem(0).this == item.this and mail.GetMailItem(1) is None
    item.SetItemID(2002)
    item.SetCount(70000)     # the low 16 bits
    assert (item.GetItemID(), item.GetCount()) == (2002, 70000 - 65536)
    item.SetStone(0, 5)
    item.SetStone9(9)
    item.SetStone(9, 1)      # no such hole
    assert (item.GetStone1(), item.GetStone(8), item.GetStone(9), item.GetStone(-1)) == (5, 9, 0, 0)
    assert item.GetStoneCount() == 9
    item.SetUserData(b'abcdef', 3)
    assert (item.GetUserData(), item.GetUserDataLen()) == (b'abc', 3)
    item.SetUserData(b'ab', 10)   # never past the text
    assert item.GetUserDataLen() == 2
    item.SetMakerName(b'm' * 40)
    assert item.GetMakerName() == b'm' * 32
    mail.Clear()
    assert mail.GetMailItemCount() == 0 and mail.GetTitle() == b'' and mail.GetIsLoaded() is False
    assert fails(item.GetCount)   # the attachment went with its view
    assert player().GetPlayerEditMail().this == mail.this


def test_user_data_keeps_its_zero_bytes():
    mail = player().GetPlayerEditMail()
    mail.Clear()
    item = mail.AddMailItem()
    item.SetUserData(b'ab\x00cd', 5)
    # The length counts every byte; the text result ends at the first zero.
    assert (item.GetUserDataLen(), item.GetUserData()) == (5, b'ab')
    item.SetUserData(b'\x00z', 10)   # never past the bytes given
    assert item.GetUserDataLen() == 2
    item.SetUserData(b'x\x00y\x00', 3)
    assert item.GetUserDataLen() == 3
    item.SetUserData(None, 4)
    assert item.GetUserDataLen() == 0
    try:
        item.SetUserData('text', 1)   # a str is not bytes
        raise AssertionError('taken')
    except TypeError as e:
        assert "'char *'" in str(e), e
    item.SetUserData(b'ab\x00cd', 5)


def test_a_long_mail_id_keeps_its_zero():
    p = player()
    mails = p.GetPlayerMail()
    mail = mails.AddMail(b'y' * 45)
    assert mail.GetMailID() == b'y' * 39
    # The list files it under the whole id it was added with.
    assert mails.FindMail(b'y' * 45).this == mail.this
    assert mails.FindMail(b'y' * 39) is None
    assert mails.AddMail(b'z' * 40).GetMailID() == b'z' * 39
    p.GameServer_SendMail(mail)


def test_requests_and_sync():
    p = player()
    mails = p.GetPlayerMail()
    mails.AddMail(b'm1').SetTitle(b'Hi')
    p.DataServer_GetMailListReq()
    assert p.GetWaitingForDBMailType() == 1
    p.SetWaitingForDBMailType(0)
    p.Sync_AllMail()
    p.DataServer_ClearMailItem(b'm1')
    p.Sync_CurrentMail(b'nope')
    p.SetHaveSetEventLock(True)
    assert p.GetHaveSetEventLock() is True
    assert p.GetCurrentMailFromDataServer() is None


def test_send_mail():
    p = player()
    mail = p.GetPlayerEditMail()
    mail.Clear()
    mail.SetMailID(b'E')
    p.GameServer_SendMail(mail)
    assert fails(p.GameServer_SendMail, None)
    p.GameServer_SendMail(PM.IPY_PlayerMail())   # bound to no mail: logged, nothing sent


def test_system_mail():
    sender = W.IPY_GameWorld().GetMail()
    assert isinstance(sender, M.IPY_Mail)
    assert W.IPY_GameWorld().GetMail().this == sender.this
    system = sender.GetSystemMail()
    assert sender.GetSystemMail().this == system.this
    assert fails(sender.GameServer_SendMail, None)
    sender.GameServer_SendMail(PM.IPY_PlayerMail())   # bound to no mail: logged, nothing sent
    unbound = M.IPY_Mail()
    assert fails(unbound.GetSystemMail)
    assert fails(unbound.GameServer_SendMail, system)
