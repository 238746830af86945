# The family-war views of _IPY_Family, reached from the dungeon view the way
# game scripts reach them, and the player view's family rows.
# FamilyViewsTest.cpp builds the copy (players 1 and 2 beside each other,
# their logins finished) and checks the packets, log lines and trace points
# each function leaves.
import IPY_Family as FA
import IPY_GameFB  # noqa: F401  (the proxy of the dungeon view)
import IPY_GameObj as G
import IPY_GameWorld1 as W
from view_checks import fails


def war():
    return W.IPY_GameWorld().GetGameFB().GetFamilyVS()


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def test_unbound_views_fail_their_frame():
    rows = [
        (FA.IPY_FamilyVS(), "GetFamilyID", ()),
        (FA.IPY_FamilyVS(), "GetFamilyWarRecord", ()),
        (FA.IPY_FamilyWarRecord(), "NotifyPlayerRecord", (None,)),
        (FA.IPY_PlayerFamilyWarRecord(), "SetLV", (1,)),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method


def test_the_war_of_the_copy():
    vs = war()
    assert type(vs) is FA.IPY_FamilyVS and vs.this == war().this
    # Each setter keeps what its field holds.
    rows = [
        ("FamilyID", 0x7FFFFFFF, 0x7FFFFFFF), ("VSFamilyID", -1, -1),
        ("IsAccept", 300, 44), ("RemainDate", 70000, 4464),
        ("FamilyLV", -3, -3), ("VSFamilyLV", 9, 9),
        ("FamilyName", b"Oak", b"Oak"), ("VSFamilyName", b"Elm", b"Elm"),
    ]
    for name, value, kept in rows:
        getattr(vs, "Set" + name)(value)
        got = getattr(vs, "Get" + name)()
        assert got == kept, (name, got)
    vs.SetFamilyName(None)
    assert vs.GetFamilyName() == b""
    vs.SetFamilyName(b"Oak")
    record = vs.GetFamilyWarRecord()
    assert type(record) is FA.IPY_FamilyWarRecord and record.this == vs.GetFamilyWarRecord().this
    record.SetWinnerID(5)
    record.GetAttackerPlayer(1)
    # The record is zeroed, the levels stay, and the score is the same one,
    # cleared.
    vs.Clear()
    assert (vs.GetFamilyID(), vs.GetFamilyName(), vs.GetIsAccept(), vs.GetRemainDate()) == (0, b"", 0, 0)
    assert (vs.GetFamilyLV(), vs.GetVSFamilyLV()) == (-3, 9)
    assert vs.GetFamilyWarRecord().this == record.this and record.GetWinnerID() == 0


def test_the_players_records():
    record = war().GetFamilyWarRecord()
    first = record.GetAttackerPlayer(1001)
    assert type(first) is FA.IPY_PlayerFamilyWarRecord
    assert record.GetAttackerPlayer(1001).this == first.this
    assert (first.GetPlayerID(), first.GetPlayerName(), first.GetJob(), first.GetLV(), first.GetFlagCount(),
            first.GetKill(), first.GetRebornCount(), first.GetSecondaryAttack()) == (1001, b"", 0, 0, 0, 0, 0, 0)
    # The same player on the other side is another record.
    assert record.GetDefendPlayer(1001).this != first.this
    rows = [("LV", 70000, 4464), ("Job", 300, 44), ("FlagCount", 257, 1), ("Kill", 65537, 1),
            ("RebornCount", 2, 2), ("SecondaryAttack", 3, 3), ("PlayerName", b"Ann", b"Ann")]
    for name, value, kept in rows:
        getattr(first, "Set" + name)(value)
        assert getattr(first, "Get" + name)() == kept, name
    first.Clear()
    assert (first.GetPlayerID(), first.GetPlayerName(), first.GetLV()) == (0, b"", 0)
    record.Clear()
    # The cleared record's players went with their views.
    assert fails(first.GetLV)


def fill_the_war():
    vs = war()
    vs.SetFamilyName(b"Oak")
    vs.SetVSFamilyName(b"Elm")
    record = vs.GetFamilyWarRecord()
    record.SetWinnerName(b"Oak")
    record.SetWinnerID(77)
    record.SetOccuptNorth(1)
    record.SetOccuptMiddle(2)
    record.SetOccuptSouth(1)
    record.SetFlagTake(1)
    for player_id, name in ((30, b"C"), (10, b"A"), (20, b"B")):
        entry = record.GetAttackerPlayer(player_id)
        entry.SetPlayerName(name)
        entry.SetJob(2)
        entry.SetLV(70000)
        entry.SetKill(3)
    record.GetDefendPlayer(40).SetFlagCount(1)
    return record


def notify_all():
    fill_the_war().NotifyAllRecord()


def notify_one():
    record = fill_the_war()
    record.NotifyPlayerRecord(None)
    record.NotifyPlayerRecord(player(2))


def test_the_players_family_values():
    p = player(1)
    assert (p.GetFamilyName(), p.GetFamilyLV(), p.GetFamilyMemberLV(), p.GetViewFamilyState(),
            p.GetWatchBillboardState(), p.GetLastWeekFamilyActiveValue(), p.GetFamilyLastWeekActiveValue()) == \
        (b"", 0, 0, 0, 0, 0, 0)
    p.SetFamilyName(b"Oak")
    p.SetFamilyMemberLV(3)
    p.SetFamilyLastWeekActiveValue(12)
    assert (p.GetFamilyName(), p.GetFamilyMemberLV(), p.GetFamilyLastWeekActiveValue()) == (b"Oak", 3, 12)
    p.SetFamilyName(None)
    assert p.GetFamilyName() == b""
    p.SetFamilyName(b"Oak")


def family_requests():
    p = player(1)
    p.GameServer_SetPlayerViewFamilyState(1)
    p.GameServer_ViewAllFamily()
    p.GameServer_SetWatchBillboardState(300)
    p.GameServer_WatchBillboard(2)
    p.GameServer_AddFamilyDetail(1, 2, 3)
    p.GameServer_LVUpFamily()
    assert (p.GetViewFamilyState(), p.GetWatchBillboardState()) == (1, 300)


def family_views():
    p = player(1)
    p.SetFamilyName(b"Oak")
    p.SetFamilyMemberLV(3)
    p.SetFamilyLV(4)
    p.SetLastWeekFamilyActiveValue(9)
    p.Frm_InputFamilyName()
    p.View_FamilyInfoRefresh()
    p.Notify_FamilyNameRefresh()
    p.Notify_FamilyMemberLVRefresh()
    assert p.GetLastWeekFamilyActiveValue() == 9 and p.GetFamilyLV() == 4
