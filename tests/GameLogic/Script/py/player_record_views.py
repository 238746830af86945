# The views of a player's pet compensations, GM operations and ranks, through their
# script-side proxies. PlayerRecordViewsTest.cpp binds the views made here to
# player 10's objects and checks packets and log lines.
import IPY_Dienstgrad as D
import IPY_GameObj as G
import IPY_PetExpiation as P
from view_checks import fails

pet = P.IPY_PetExpiation()
second_pet = P.IPY_PetExpiation()
opers = G.IPY_GMOperManager()

PET_GETTERS = [
    "GetExpiationIndex", "GetAccID", "GetExpiationTime", "GetNPCID", "GetLv", "GetExp", "GetFriendliness",
    "GetBindType", "GetUseCreatorDrugCnt", "GetSkillIDList", "GetHPTalent", "GetPhysicAtkTalent",
    "GetMagicAtkTalent", "GetPhysicDefTalent", "GetMagicDefTalent",
]


def test_pet_compensation_fields():
    rows = [
        ("GetExpiationIndex", -2), ("GetAccID", b"a" * 64), ("GetNPCID", 2001), ("GetLv", 65535),
        ("GetExp", -1), ("GetFriendliness", 40000), ("GetBindType", 255), ("GetUseCreatorDrugCnt", 3),
        ("GetSkillIDList", b"11|12|13"), ("GetHPTalent", 1), ("GetPhysicAtkTalent", 2),
        ("GetMagicAtkTalent", 3), ("GetPhysicDefTalent", 4), ("GetMagicDefTalent", 60000),
        ("GetExpiationTime", b"00:00:00"),
    ]
    assert sorted(name for name, _ in rows) == sorted(PET_GETTERS)
    for name, want in rows:
        got = getattr(pet, name)()
        assert got == want, (name, got, want)
    # The time of day only: half a day later is noon, whatever the date.
    assert second_pet.GetExpiationTime() == b"12:00:00"


def test_unbound_pet_view():
    view = P.IPY_PetExpiation()
    for name in PET_GETTERS:
        assert fails(getattr(view, name)), name
    view.SetInstance(None)
    assert fails(view.GetMagicDefTalent)


def test_gm_operations_list():
    three = opers.AddGMOper(3)
    assert isinstance(three, G.IPY_GMOper)
    assert opers.AddGMOper(3).this == three.this
    two_hundred = opers.AddGMOper(200)
    assert (three.GetOper(), three.GetPlayerID(), two_hundred.GetOper()) == (3, 10, 200)
    # Filed under the whole code, the record keeping its low byte.
    big = opers.AddGMOper(300)
    assert big.GetOper() == 44
    assert opers.AddGMOper(7).GetOper() == 7
    assert opers.GetCount() == 4
    assert [opers.GetAt(i).GetOper() for i in range(4)] == [3, 7, 200, 44]
    assert opers.GetAt(4) is None and opers.GetAt(-1) is None
    opers.DeleteOper(300)
    assert fails(big.GetOper)
    opers.DeleteOper(3)
    assert fails(three.GetOper)   # the operation went with its view
    opers.DeleteOper(99)
    assert opers.GetCount() == 2 and opers.GetAt(0).GetOper() == 7
    opers.Clear()
    assert fails(two_hundred.GetOper)
    assert opers.GetCount() == 0


def test_gm_operation_fields():
    op = opers.AddGMOper(5)
    # A fresh operation has started now, but its start text comes only with
    # a saved record; it has no end yet.
    assert op.GetStartTime() == b"" and op.GetEndTime() == b""
    assert (op.GetGMAccID(), op.GetMsg()) == (b"", b"")
    op.SetPlayerID(-1)
    assert op.GetPlayerID() == -1
    op.SetOper(300)            # the low 8 bits; the list keeps code 5
    assert op.GetOper() == 44
    assert opers.GetAt(0).this == op.this
    op.SetLastTime(0)
    at_start = op.GetEndTime()
    assert at_start != b"" and op.GetStartTime() == b""
    op.SetLastTime(-1440)
    assert op.GetEndTime() not in (b"", at_start)
    op.SetGMAccID(b"g" * 70)
    assert op.GetGMAccID() == b"g" * 64
    op.SetMsg(b"m" * 100)
    assert op.GetMsg() == b"m" * 99
    op.SetMsg(b"short")
    assert op.GetMsg() == b"short"
    op.SetMsg(None)
    assert op.GetMsg() == b""
    op.SetStartTime()
    assert op.GetStartTime() == b""
    op.SetLastTime(60)


def test_gm_operations_saved():
    opers.Sync_SaveToDB()
    op = opers.AddGMOper(5)
    op.SetGMAccID(b"gm1")
    op.SetMsg(b"muted")
    op.SetLastTime(30)
    opers.Sync_SaveToDB()


def test_gm_operations_saved_without_owner():
    opers.Sync_SaveToDB()


def test_unbound_gm_views_and_wrong_arguments():
    op = G.IPY_GMOper()
    calls = [
        (op.GetPlayerID,), (op.SetPlayerID, 1), (op.GetOper,), (op.SetOper, 1), (op.GetStartTime,),
        (op.GetEndTime,), (op.SetStartTime,), (op.SetLastTime, 1), (op.GetGMAccID,), (op.SetGMAccID, b"a"),
        (op.GetMsg,), (op.SetMsg, b"a"),
    ]
    manager = G.IPY_GMOperManager()
    calls += [
        (manager.Clear,), (manager.AddGMOper, 1), (manager.GetCount,), (manager.GetAt, 0),
        (manager.DeleteOper, 1), (manager.Sync_SaveToDB,),
    ]
    for call in calls:
        assert fails(*call), call
    # Arguments of the wrong kind are refused before the view is reached.
    for call, arg in [(manager.AddGMOper, b"x"), (op.SetLastTime, None), (op.SetMsg, 5)]:
        try:
            call(arg)
        except TypeError:
            continue
        raise AssertionError("accepted %r" % (arg,))


ranks = D.IPY_DienstgradManager()


def test_ranks_list_and_marks():
    five = ranks.AddDienstgrad(5)
    assert isinstance(five, D.IPY_Dienstgrad)
    made = five.GetCreateTimeStr()
    assert made != b""
    assert ranks.AddDienstgrad(5).this == five.this and five.GetCreateTimeStr() == made
    assert (five.GetPlayerID(), five.GetGradID(), five.GetState(), five.GetExpireTime()) == (10, 5, 0, 0)
    seven = ranks.AddDienstgrad(7)
    assert ranks.GetCount() == 2
    assert ranks.At(0).this == five.this and ranks.At(1).this == seven.this and ranks.At(2) is None
    assert (ranks.AtGradID(1), ranks.AtGradID(2), ranks.AtGradID(-1)) == (7, 0, 0)
    assert ranks.AtCreateTime(0) == made and ranks.AtCreateTime(-1) is None and ranks.AtCreateTime(2) is None
    assert ranks.GetDienstgrad(7).this == seven.this and ranks.GetDienstgrad(9) is None
    # The current mark moves from rank to rank; a rank not held leaves none.
    ranks.SetCurGradID(5)
    assert (ranks.GetCurGradID(), five.GetState()) == (5, 1)
    ranks.SetCurGradID(7)
    assert (ranks.GetCurGradID(), five.GetState(), seven.GetState()) == (7, 0, 1)
    ranks.SetCurGradID(7)
    assert (ranks.GetCurGradID(), seven.GetState()) == (7, 1)
    ranks.SetCurGradID(9)
    assert (ranks.GetCurGradID(), seven.GetState()) == (0, 0)
    ranks.SetUseGradID(7)
    assert (ranks.GetUseGradID(), seven.GetState()) == (7, 2)
    ranks.SetCurGradID(5)
    # Deleting the used rank drops its mark and its view.
    ranks.DeleteDienstgrad(7)
    assert ranks.GetUseGradID() == 0 and ranks.GetCount() == 1
    assert fails(seven.GetGradID)
    ranks.DeleteDienstgrad(9)
    assert ranks.GetCurGradID() == 5
    five.SetExpireTime(-1)
    assert five.GetExpireTime() == -1
    five.SetCreateTime()
    assert five.GetCreateTimeStr() != b""
    ranks.GetCurGradID()


def test_rank_packets():
    ranks.AddDienstgrad(5).SetExpireTime(99)
    ranks.AddDienstgrad(7)
    ranks.SetCurGradID(5)
    ranks.Sync_AllDienstgrad()
    ranks.Sync_PlayerGetDienstgrad(5)
    ranks.Sync_PlayerGetDienstgrad(6)     # not held: nothing
    ranks.Sync_PlayerDelDienstgrad(6)     # sent unchecked
    ranks.Notify_PlayerChangeDienstgrad(6)
    ranks.Notify_PlayerChangeDienstgrad(5)


def test_unbound_rank_views():
    rank = D.IPY_Dienstgrad()
    calls = [
        (rank.GetPlayerID,), (rank.GetGradID,), (rank.GetCreateTimeStr,), (rank.GetState,),
        (rank.GetExpireTime,), (rank.SetExpireTime, 1), (rank.SetCreateTime,),
    ]
    manager = D.IPY_DienstgradManager()
    calls += [
        (manager.Clear,), (manager.AddDienstgrad, 1), (manager.GetCount,), (manager.At, 0),
        (manager.AtGradID, 0), (manager.AtCreateTime, 0), (manager.GetDienstgrad, 1),
        (manager.DeleteDienstgrad, 1), (manager.GetCurGradID,), (manager.SetCurGradID, 1),
        (manager.GetUseGradID,), (manager.SetUseGradID, 1), (manager.Sync_AllDienstgrad,),
        (manager.Sync_PlayerGetDienstgrad, 1), (manager.Sync_PlayerDelDienstgrad, 1),
        (manager.Notify_PlayerChangeDienstgrad, 1),
    ]
    for call in calls:
        assert fails(*call), call
    try:
        manager.At(b"0")
    except TypeError:
        return
    raise AssertionError("a text index was accepted")
