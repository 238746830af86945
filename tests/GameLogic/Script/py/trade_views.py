# The player view's trade, request, friend, kill-counter, combat-value,
# forbidden-type and account methods, and the trade list, friend and account
# views, through the script-side proxies. TradeViewsTest.cpp builds the world
# (players 1 and 2 near each other, player 3 farther off) and checks the
# packets and log lines each function leaves.
import IPY_Account as A
import IPY_GameObj as G
from view_checks import fails


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def test_unbound_views_fail_their_frame():
    rows = [
        (G.IPY_TradeList(), "GetGold", ()),
        (G.IPY_TradeList(), "DeleteByIndex", (0,)),
        (G.IPY_Friend(), "SetFriendLV", (1,)),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    # The account view is the player's alone: scripts cannot make one.
    try:
        A.IPY_Account()
    except AttributeError:
        pass
    else:
        raise AssertionError("an account view was made")
    assert not hasattr(A.IPY_Account, "SetInstance")


def test_a_trade_between_two_players():
    a, b = player(1), player(2)
    a.SetActionObj(b)
    b.SetActionObj(a)
    a.StartTrade(7)
    b.StartTrade(7)
    assert a.GetPlayerTradeState() == 3 and not a.GetCanMove()
    lst = a.GetTradeList()
    assert lst.this == a.GetTradeList().this
    lst.SetTradeListCount(3)
    assert [lst.GetTradeItem(i) for i in range(-1, 4)] == [-1] * 5
    assert not lst.AddItem(2)
    assert lst.DeleteByIndex(1)
    assert not lst.DeleteByIndex(3)
    lst.SetGold(-2)
    assert lst.GetGold() == 4294967294
    a.SetTradeLock(1, 100, 0, 4000000000, 0)
    assert lst.GetGold() == 100 and lst.GetSilver() == 4000000000
    a.TradeMsg(257)
    a.EndTrade(2)
    assert a.GetPlayerTradeState() == 0 and a.GetCanMove()
    assert a.GetActionPlayer() is None
    # Alone, the lock does nothing.
    a.SetTradeLock(1, 5, 5, 5, 5)
    assert lst.GetGold() == 100
    lst.Clear()
    assert lst.GetTradeItemCount() == 3 and lst.GetGold() == 0


def test_requests():
    p = player(1)
    for i in range(3):
        p.AddRequest(10 + i, i, 100 + i, 1000 + i)
    p.DeleteRequest(0)
    assert p.GetRequestCount() == 2
    assert (p.GetRequestID(0), p.GetRequestType(0), p.GetRequestTick(0), p.GetRequestMaxTick(0)) == (11, 1, 101, 1001)
    assert p.GetRequestTick(5) == 0 and p.GetRequestID(-1) == 0
    p.DeleteRequest(9)
    p.RequestWarn(1, 2, b"go")
    p.ClearRequest()
    assert p.GetRequestCount() == 0
    p.SetEventState(-4)
    assert p.GetEventState() == -4
    p.SetPlayerTradeState(9)
    assert p.GetPlayerTradeState() == 9


def test_friends_and_enemies():
    p = player(1)
    f = p.AddFriend(30)
    assert f is not None and f.GetFriendID() == 30
    assert p.AddFriend(30) is None
    p.AddFriend(10)
    assert p.GetFriendCount() == 2
    assert [p.GetFriendAt(i).GetFriendID() for i in range(2)] == [10, 30]
    assert p.GetFriendAt(-1) is None and p.GetFriendAt(2) is None
    p.FindFriend(30).SetFriendValue(5)
    assert p.FindFriend(30).GetFriendValue() == 5
    assert p.FindFriend(31) is None
    p.GameServer_AddFriendValue(3, -1)
    p.GameServer_AddEnemy(4, b"Enemy")
    p.GameServer_AddEnemy(5, b"n" * 40)
    p.GameServer_AddEnemy(6, None)
    p.ClearFriend()
    assert p.GetFriendCount() == 0
    # A kept entry's view goes with its entry.
    kept = p.AddFriend(1)
    p.ClearFriend()
    assert fails(kept.GetFriendID)


def test_kill_counters_and_combat_values():
    p = player(1)
    for _ in range(3):
        p.AddPlayerKillListInTime(9)
    assert p.GetPlayerKillPlayerCountInTime(9) == 3
    assert p.GetPlayerKillPlayerCountInTime(8) == 0
    for _ in range(253):
        p.AddPlayerKillListInTime(9)
    assert p.GetPlayerKillPlayerCountInTime(9) == 0
    p.ClearPlayerKillListInTime()
    rows = [
        (p.SetLastKillTick, p.GetLastKillTick), (p.SetKillCount, p.GetKillCount),
        (p.SetMultiKillCount, p.GetMultiKillCount), (p.SetTotalSTR, p.GetTotalSTR),
        (p.SetTotalPNE, p.GetTotalPNE), (p.SetTotalPHY, p.GetTotalPHY), (p.SetTotalCON, p.GetTotalCON),
        (p.SetTotalSoulPropretyLV, p.GetTotalSoulPropretyLV), (p.SetSlashRate, p.GetSlashRate),
        (p.SetSlashValue, p.GetSlashValue), (p.SetSlashPer, p.GetSlashPer), (p.SetDamReduce, p.GetDamReduce),
        (p.SetMDamReduce, p.GetMDamReduce), (p.SetMPRestorePer, p.GetMPRestorePer),
        (p.SetPowerLV, p.GetPowerLV),
    ]
    for i, (setter, getter) in enumerate(rows):
        setter(i + 1)
        assert getter() == i + 1, getter
    p.SetHPRestorePer(41)
    assert p.GetHPRestorePer() == 41
    p.SetFightPower(5, 6)
    p.SetFightPower(7, 8, False)
    assert (p.GetFightPower(), p.GetFightPowerEx()) == (7, 8)
    try:
        p.SetFightPower(1)
        raise AssertionError("one argument was taken")
    except NotImplementedError as e:
        assert "IPY_Player::SetFightPower(int,int,bool)" in str(e)
        assert "IPY_Player::SetFightPower(int,int)" in str(e)
    assert p.GetPlayerHurtList() is not None


def test_forbidden_types_and_account():
    p = player(1)
    for t in (7, 3, 7, -1):
        p.ForbiddenItemTypeList_Append(t)
        p.ForbiddenSkillTypeList_Append(t)
    for prefix in ("ForbiddenItemTypeList_", "ForbiddenSkillTypeList_"):
        at = getattr(p, prefix + "At")
        assert getattr(p, prefix + "Count")() == 3
        assert [at(i) for i in (-1, 0, 1, 2, 3)] == [-1, 3, 7, -1, -1]
        assert getattr(p, prefix + "IndexOf")(7) == 1
        assert getattr(p, prefix + "IndexOf")(8) == -1
        getattr(p, prefix + "Delete")(3)
        getattr(p, prefix + "Delete")(3)
        assert getattr(p, prefix + "Count")() == 2
        getattr(p, prefix + "Clear")()
        assert getattr(p, prefix + "Count")() == 0
    account = p.GetAccountData()
    assert account.this == p.GetAccountData().this
    assert account.GetOperator() == b"op"
    assert account.GetAreaID() == 0x04030201
    assert account.GetPushClientID() == b"push"
    assert account.GetDeviceFlag() == b"dev"
    assert account.GetLastLoginTime() == b"2026-12-15"
    assert account.GetClientVersion() == b"1.0"
