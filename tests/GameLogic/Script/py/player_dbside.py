# The player view's coins, prizes and compensation requests, and its GM
# controls, money-use types and appearance flags, through the script-side
# proxy. PlayerDBSideViewTest.cpp builds the world (player 77, account
# "acc77") and checks the packets each function leaves.
import IPY_GameObj as G
import IPY_PetExpiation  # noqa: F401  (the proxies of the pet compensations)
import IPY_RoleItem  # noqa: F401  (the proxies of the compensations)
from view_checks import fails, overload_error


def player(pid=77):
    view = G.IPY_PlayerManager().FindPlayerByID(pid)
    assert view is not None
    return view


def test_requests():
    p = player()
    p.DataServer_GetCoinReq()
    p.DataServer_CoinChangeReq(-50)
    p.DataServer_GetPrize()
    p.DataServer_GetPrize()            # one prize request at a time
    p.DataServer_CheckPrizeItem()
    p.DataServer_GetExpiation()        # one
    p.DataServer_GetExpiation(300)     # the low byte: 44
    p.DataServer_GetExpiation(256)     # the low byte: 0
    p.DataServer_GetExpiation(0)       # nothing
    p.DataServer_GetExpiationCount()
    p.DataServer_GetPetExpiation()
    p.DataServer_GetPetExpiationCount()
    p.DataServer_GetBillboardLV()      # nothing
    p.Interface_SendGMLetter(b"", b"")
    p.Rec_ChangeCoinLog(1, 2, 3)
    p.Rec_ChangeCoinLog(1, 2, 3, 0xFFFFFFFF)
    err = overload_error(p.DataServer_GetExpiation, 1, 2)
    assert err is not None and "IPY_Player::DataServer_GetExpiation(int)" in err and \
        "IPY_Player::DataServer_GetExpiation()" in err, err
    err = overload_error(p.Rec_ChangeCoinLog, 1, 2)
    assert err is not None and "IPY_Player::Rec_ChangeCoinLog(int,int,int,DWORD)" in err, err


def test_values():
    p = player()
    assert (p.GetCoin(), p.GetAddCoins(), p.GetBillboardLV(), p.GetIsPresentee()) == (0, 0, 0, 1)
    p.SetAddCoins(-7)
    assert p.GetAddCoins() == -7
    p.SetChangeCoinPointTotal(5, 0xFFFFFFFF)
    assert (p.GetChangeCoinPointTotal(), p.GetPrizeCoinPointTotal()) == (5, 0xFFFFFFFF)
    p.SetChangeCoinPointTotal(6)       # the prize total back to 0
    assert (p.GetChangeCoinPointTotal(), p.GetPrizeCoinPointTotal()) == (6, 0)
    assert (p.GetExpiationCount(), p.GetPetExpiationCount()) == (0, 0)
    assert p.GetExpiationAt(0) is None and p.GetExpiationAt(-1) is None
    assert p.GetPetExpiationAt(0) is None


def test_compensations():
    # Two compensations are held (the C++ side added them).
    p = player()
    assert p.GetExpiationCount() == 2
    first = p.GetExpiationAt(0)
    assert (first.GetExpiationIndex(), first.GetItemTypeID()) == (11, 6001)
    assert p.GetExpiationAt(1).GetItemTypeID() == 6002
    assert p.GetExpiationAt(2) is None and p.GetExpiationAt(-1) is None
    p.ClearExpiation()
    assert p.GetExpiationCount() == 0
    assert fails(first.GetItemTypeID)   # the view went with its compensation


def test_gm_controls():
    p = player()
    for setter, getter in ((p.SetIsConfronting, p.GetIsConfronting), (p.SetGMForbidenFight, p.GetGMForbidenFight),
                           (p.SetGMForbidenTalk, p.GetGMForbidenTalk)):
        assert getter() is False
        setter(True)
        assert getter() is True
        setter(False)
        assert getter() is False
    p.SetIsHideMask(257)
    assert p.GetIsHideMask() == 1
    p.SetUseGoldType(2)
    assert p.GetUseGoldType() == 2
    p.SetUseSilverType(1)
    assert p.GetUseSilverType() == 3   # silver is always paid the third way
    opers = p.GetGMOperManager()
    assert opers.GetCount() == 0
    assert opers.AddGMOper(3).GetPlayerID() == 77
    assert p.GetGMOperManager().GetAt(0).GetOper() == 3
    p.SetFacePic(9)
    assert p.GetFacePic() == 9
    p.SetForbiddenSyncClientState(True)
    p.SetFacePic(10)                   # the client is told nothing
    p.SetForbiddenSyncClientState(False)
    p.SetFacePic(11)
