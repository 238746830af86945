# The map and dungeon views of _IPY_GameMap and _IPY_GameFB, reached through
# the world facade the way game scripts reach them. MapViewsTest.cpp builds
# the copy (a 40 x 40 grid of its own, cell (5, 5) blocked, cell (7, 7) no
# cell, players 1 and 2 at (10, 10) and (12, 10), the sample map 101 hosted)
# and checks the log lines, trace points and packets each function leaves.
import _IPY_GameMap
import IPY_GameFB as F
import IPY_GameMap as M
import IPY_GameObj as G
import IPY_GameWorld1 as W
from view_checks import fails


def grid():
    return W.IPY_GameWorld().GetMap()


def dungeon():
    return W.IPY_GameWorld().GetGameFB()


def test_the_grid_view_and_its_tests():
    m = grid()
    assert m.this == grid().this and type(m) is M.IPY_GameMap
    assert (m.GetWidth(), m.GetHeight()) == (40, 40)
    # The two cell tests answer the integers 0 and 1, the others booleans.
    rows = [
        (m.IsValidPos, (1, 1), 1), (m.IsValidPos, (-1, 0), 0), (m.IsValidPos, (7, 7), 0),
        (m.CanMove, (1, 1), 1), (m.CanMove, (5, 5), 0),
        (m.CanLineTo, (1, 2, 3, 4), True), (m.CanLineTo, (0, 0, 0, 0), False),
        (m.CanJump, (3, 4, 7), True), (m.CanJump, (3, 4, 8), False),
        (m.CanJumpTo, (9, 0, 0, 0, 9), True), (m.CanJumpTo, (9, 0, 0, 0, 8), False),
    ]
    for method, args, expected in rows:
        got = method(*args)
        assert got == expected and type(got) is type(expected), (method.__name__, args, got)
    # Both computed positions land in the view's one point.
    first = m.GetExtendPos(3, 4, 0, 0, 2, 0)
    assert (first.GetPosX(), first.GetPosY()) == (5, 4)
    second = m.LineNearToPos(0, 0, 10, 12, 3)
    assert second.this == first.this
    assert (first.GetPosX(), first.GetPosY()) == (7, 12)
    # The point belongs to the map view: a script cannot destroy it.
    assert fails(_IPY_GameMap.delete_IPY_TPoint, first)
    assert first.GetPosX() == 7
    # A point of the script's own is its own.
    own = M.IPY_TPoint()
    own.SetPosX(-3)
    own.SetPosY(9)
    assert (own.GetPosX(), own.GetPosY()) == (-3, 9)


def test_the_map_record():
    m = grid()
    # The sample map 101: reborn at (5, 5) of map 101, level 1, riding and pets allowed.
    values = [m.GetCountry(), m.GetExistTime(), m.GetMapFBType(), m.GetLocalReborn(), m.GetRebornMapID(),
              m.GetRebornMapX(), m.GetRebornMapY(), m.GetMapLV(), m.GetMapCanRide(), m.GetMapCanOutPet()]
    assert values == [0, 0, 0, 1, 101, 5, 5, 1, 1, 1], values
    assert m.IsMapIDExist(201) is True and m.IsMapIDExist(999) is False
    assert (m.GetMapFBTypeByMapID(201), m.GetMapFBTypeByMapID(999), m.GetCountryByMapID(999)) == (1, 0, 0)
    assert m.GetMaxFbCount() == 0
    # The data map ID needs no bound view.
    assert M.IPY_GameMap().GetMapID() == m.GetMapID() == 101


def test_cells():
    m = grid()
    cell = m.GetPosObj(10, 10)
    assert cell.this == m.GetPosObj(10, 10).this
    assert m.GetPosObj(7, 7) is None and m.GetPosObj(40, 0) is None and m.GetPosObj(-1, 3) is None
    assert cell.GetObjCount() == 1
    standing = cell.GetObjByIndex(0)
    assert type(standing) is G.IPY_GameObj and standing.GetID() == 1
    assert cell.GetObjByIndex(1) is None and cell.GetObjByIndex(-1) is None
    assert m.GetPosObj(11, 10).GetObjCount() == 0
    # Cell (3, 3) lies under effect area 9.
    covered = m.GetPosObj(3, 3)
    assert (covered.GetEffectCount(), covered.GetEffectID(0), covered.HaveEffect(9), covered.HaveEffect(8)) == (1, 9, True, False)
    assert cell.GetEffectCount() == 0
    # Outside the list: 0, with the cell's own line.
    assert cell.GetEffectID(0) == 0


def test_unbound_map_views():
    rows = [(M.IPY_GameMap(), "GetWidth", ()), (M.IPY_GameMap(), "GetExtendPos", (0, 0, 0, 0, 0, 0)),
            (M.IPY_GameMapObj(), "GetObjCount", ()), (F.IPY_GameFB(), "GetFBStep", ()),
            (F.IPY_GameFBBillBoard(), "GetPoint", ())]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method


kept = None


def keep_a_cell():
    global kept
    kept = grid().GetPosObj(1, 1)
    assert kept.GetObjCount() == 0


def use_the_kept_cell():
    assert fails(kept.GetObjCount)


def test_the_dungeon_state():
    gw = W.IPY_GameWorld()
    fb = gw.GetGameFB()
    assert fb.this == gw.GetGameFBByFbIndex(0).this
    assert gw.GetGameFBByFbIndex(1) is None and gw.GetGameFBByFbIndex(-1) is None
    for name, value in (("FBStep", 3), ("FBStepTick", 1200), ("PlayerLogoffTick", -5), ("IsSafeClose", 1)):
        getattr(fb, "Set" + name)(value)
        assert getattr(fb, "Get" + name)() == value, name
    fb.AddFBPlayer(4)
    fb.AddFBPlayer(4)
    assert fb.HaveFBPlayer(4) and not fb.HaveFBPlayer(5)
    # Setting a value registers the player.
    fb.SetPlayerGameFBDict(7, b"k", 5)
    assert fb.HaveFBPlayer(7) and fb.GetPlayerGameFBDictByKey(7, b"k") == 5
    assert fb.GetPlayerGameFBDictByKey(8, b"k") == 0
    fb.ClearPlayerGameFBDict(7)
    assert fb.HaveFBPlayer(7) and fb.GetPlayerGameFBDictByKey(7, b"k") == 0
    fb.DeleteLoginFBPlayer(4)
    fb.DeleteLoginFBPlayer(99)
    assert not fb.HaveFBPlayer(4)
    fb.ClearAllPlayerGameFBDict()
    assert not fb.HaveFBPlayer(7)
    fb.SetGameFBDict(b"a", 1)
    fb.SetStaticGameFBDict(b"s", 2)
    fb.Clear()
    assert (fb.GetFBStep(), fb.GetGameFBDictByKey(b"a"), fb.GetStaticGameFBDictByKey(b"s")) == (0, 0, 2)
    fb.ClearStaticGameFBDict()
    assert fb.GetStaticGameFBDictByKey(b"s") == 0
    fb.SetGameFBDict(b"a", 3)
    fb.ClearGameFBDict()
    assert fb.GetGameFBDictByKey(b"a") == 0


def test_the_billboard():
    fb = dungeon()
    assert fb.FindFbBillBoardPlayer(9) is None
    entry = fb.GetFbBillBoardPlayer(9)
    assert entry.this == fb.FindFbBillBoardPlayer(9).this
    assert (entry.GetPlayerID(), entry.GetPlayerName(), entry.GetCountry(), entry.GetPoint(), entry.GetBillboardIndex()) == (9, b"", 0, 0, 0)
    entry.SetCountry(300)
    assert entry.GetCountry() == 44
    for player_id, point in ((1, 10), (2, 30), (3, 20)):
        fb.GetFbBillBoardPlayer(player_id).SetPoint(point)
    fb.DeleteFbBillBoardPlayer(9)
    assert fb.FindFbBillBoardPlayer(9) is None
    # The deleted entry's view went with it.
    assert fails(entry.GetPoint)
    fb.SortFbBillBoardPlayer()
    assert fb.GetFbSortBillBoardCount() == 3
    best, last = fb.GetFbSortBillBoardByIndex(0), fb.GetFbSortBillBoardByIndex(2)
    assert (best.GetPlayerID(), best.GetPoint(), best.GetBillboardIndex()) == (2, 30, 1)
    assert (last.GetPlayerID(), last.GetPoint(), last.GetBillboardIndex()) == (1, 10, 3)
    assert fb.GetFbSortBillBoardByIndex(3) is None and fb.GetFbSortBillBoardByIndex(-1) is None


def broadcast_the_billboard():
    fb = dungeon()
    fb.GetFbBillBoardPlayer(1).SetPoint(10)
    top = fb.GetFbBillBoardPlayer(2)
    top.SetPoint(30)
    top.SetPlayerName(b"Bo")
    top.SetCountry(2)
    fb.SortFbBillBoardPlayer()
    fb.Broadcast_FbBillboard(1)
    # An empty billboard still goes to every player with an entry.
    fb.Broadcast_FbBillboard(0)

