# A player's battle formations through the script-side proxies: the set that
# the player view hands out and its formations. BattleFormationViewsTest.cpp
# builds the world (players 1 to 3) and checks the saved formation block and
# the trace point each function leaves.
import IPY_GameObj as G
from view_checks import fails


def formations(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view.GetBattleFormationMgr()


def raises(kind, text, call, *args):
    try:
        call(*args)
    except kind as e:
        assert str(e) == text, str(e)
        return
    raise AssertionError("no %s from %s" % (kind.__name__, text))


def test_formations_kept_for_the_save():
    fs = formations(1)
    assert fs.this == formations(1).this
    assert fs.Count() == 0 and fs.At(0) is None and fs.GetFormation(7) is None
    b = fs.AddFormation(20)
    a = fs.AddFormation(7)
    assert fs.AddFormation(20).this == b.this, "an existing ID gives that formation"
    assert (a.GetFormationID(), a.GetPlayerID(), a.GetIsActive(), a.GetLV()) == (7, 1, 0, 0)
    a.SetIsActive(1)
    a.SetLV(65535)
    for i, value in enumerate((1, 2, 0x7FFFFFFF, 0x80000000, 4294967295)):
        getattr(a, "SetPos%d" % (i + 1))(value)
    assert [getattr(a, "GetPos%d" % i)() for i in range(1, 6)] == [1, 2, 2147483647, 2147483648, 4294967295]
    assert (a.GetIsActive(), a.GetLV()) == (1, 65535)
    b.SetPos5(9)
    # In formation-ID order, whatever the order of adding.
    assert fs.Count() == 2
    assert [fs.At(i).GetFormationID() for i in range(2)] == [7, 20]
    assert fs.At(-1) is None and fs.At(2) is None
    assert fs.GetFormation(20).GetPos5() == 9


def test_deleted_formations_are_refused():
    fs = formations(2)
    kept, gone = fs.AddFormation(1), fs.AddFormation(2)
    assert fs.DeleteFormation(2)
    assert not fs.DeleteFormation(2)
    assert fails(gone.GetLV), "a proxy of a deleted formation"
    assert fs.Count() == 1 and kept.GetFormationID() == 1
    fs.AddFormation(3)
    fs.Clear()
    assert fs.Count() == 0
    assert fails(kept.SetLV, 1), "a proxy of a cleared formation"


def test_wrong_arguments():
    fs = formations(3)
    f = fs.AddFormation(5)
    rows = [
        (OverflowError, "in method 'IPY_BattleFormation_AddFormation', argument 2 of type 'DWORD'", fs.AddFormation, (-1,)),
        (TypeError, "in method 'IPY_BattleFormation_GetFormation', argument 2 of type 'DWORD'", fs.GetFormation, (b"5",)),
        (TypeError, "in method 'IPY_BattleFormation_At', argument 2 of type 'int'", fs.At, (0.0,)),
        (OverflowError, "in method 'IPY_BattleFormationData_SetIsActive', argument 2 of type 'BYTE'", f.SetIsActive, (256,)),
        (OverflowError, "in method 'IPY_BattleFormationData_SetLV', argument 2 of type 'WORD'", f.SetLV, (65536,)),
        (TypeError, "in method 'IPY_BattleFormationData_SetPos3', argument 2 of type 'DWORD'", f.SetPos3, (4294967296,)),
    ]
    for kind, text, call, args in rows:
        raises(kind, text, call, *args)
    try:
        fs.Count(1)
    except TypeError:
        pass
    else:
        raise AssertionError("Count with an argument")
    # The scripts cannot make either view.
    for cls in (G.IPY_BattleFormation, G.IPY_BattleFormationData):
        try:
            cls()
        except AttributeError:
            pass
        else:
            raise AssertionError(cls.__name__)
    assert fs.Count() == 1 and f.GetLV() == 0 and f.GetIsActive() == 0, "no failed call changed anything"
