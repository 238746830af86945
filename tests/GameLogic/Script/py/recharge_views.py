# The player view's recharge, card, VIP, transfer, mirror and merge rows,
# through the script-side proxy. RechargeViewsTest.cpp makes player 10 and
# checks the records sent and the log lines.
import base64

import IPY_GameObj as G


def player():
    view = G.IPY_PlayerManager().FindPlayerByID(10)
    assert view is not None
    return view


def test_the_answers_kept_read_back():
    p = player()
    assert p.GetOrderID() == b'' and p.GetOrderAmount() == 0
    assert p.GetQueryNewGuyCardState() == 0
    p.SendQueryNewGuyCardState(b'C-01')
    assert p.GetQueryNewGuyCardState() == 1
    assert p.GetNewGuyCardIsUsed() is False
    assert p.GetNewGuyCardCardType() == 0
    p.SetLastOrderId(b'o' * 50)
    assert p.GetLastOrderId() == b'o' * 40
    p.SetLastOrderId(None)
    assert p.GetLastOrderId() == b'o' * 40


def test_the_requests():
    p = player()
    p.SendDBQueryRecharge()
    p.SendDBFinishRecharge(b'O-77')
    p.SendCashResultAnswer(b'ORD-00000012', 7)
    p.SendUpdateNewGuyCardState(b'C-01', True, b'ud', 255, b'v' * 25)
    try:
        p.SendUpdateNewGuyCardState(b'C-01', True, b'ud', 256, b'')
        raise AssertionError('a card type past a byte was taken')
    except OverflowError:
        pass
    p.SetVIPLv(300)
    assert p.GetVIPLv() == 44
    p.SetVIPLvForPhone(2)
    assert p.GetVIPLvForPhone() == 2
    p.Sync_PhoneVIPRemainTime(90)


def test_the_save_body_and_the_transfer_data():
    p = player()
    body = base64.b64decode(p.GetPackData())
    assert body[:4] == (10).to_bytes(4, 'little'), body[:4]
    assert len(body) >= 846
    data = b'a\x00b' + b'\x00' * 5
    assert p.SetMapTransferUserData(data, len(data)) is True
    assert p.GetMapTransferUserData() == data
    # Refused lengths keep what was there.
    for length in (20481, -1):
        assert p.SetMapTransferUserData(b'x', length) is False
        assert p.GetMapTransferUserData() == data
    # A length past the bytes keeps the bytes given.
    assert p.SetMapTransferUserData(b'xyz', 20480) is True
    assert p.GetMapTransferUserData() == b'xyz'
    assert p.SetMapTransferUserData(b'x' * 20480, 20480) is True
    assert len(p.GetMapTransferUserData()) == 20480
    assert p.SetMapTransferUserData(b'xyz', 0) is True
    assert p.GetMapTransferUserData() == b''


def test_mirrors_and_names():
    p = player()
    assert p.GetRealPlayerID() == 0
    p.DeleteMirror()
    assert G.IPY_PlayerManager().FindPlayerByID(10) is not None
    assert p.GetPlayerName() == b'Ten'
    p.SetPlayerName(b'Renamed')
    assert p.GetPlayerName() == b'Renamed'
    # The name index keeps the old name.
    assert G.IPY_PlayerManager().FindPlayerByName(b'Ten') is not None
    assert G.IPY_PlayerManager().FindPlayerByName(b'Renamed') is None
    p.UpdatePlayerNameResult(True)


def test_the_merge_requests():
    p = player()
    assert p.GetMergePlayerData() == b''
    p.SendMergeRegisterPlayer()
    p.SendMergeRegisterPlayer(1, 2, 3)
    p.SendMergeRegisterPlayerAfterChange(b'New', 1, 2, 3, 4, 5)
    p.SendMergePlayerData(base64.b64encode(b'0123456789'))
    p.SendMergeQueryNewAccount()
