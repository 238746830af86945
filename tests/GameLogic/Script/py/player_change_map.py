# The player view's change-of-map, reborn-point and truck methods through the
# script-side proxy. PlayerChangeMapViewTest.cpp builds the world (player 77
# at (10, 12) on map 101, copy 1; a truck or a summon where a test needs one)
# and checks the packets, log lines and values each function leaves.
import IPY_GameObj as G
import IPY_GameWorld1


def player():
    view = G.IPY_PlayerManager().FindPlayerByID(77)
    assert view is not None
    return view


def fails(call, *args):
    try:
        call(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return True
    return False


def test_values():
    p = player()
    # (setter, getter, value, what comes back): 16-bit fields keep their low
    # 16 bits, the truck flag its low 8.
    rows = [
        (p.SetRebornMapID, p.GetRebornMapID, 101, 101),
        (p.SetRebornPosX, p.GetRebornPosX, 70000, 4464),
        (p.SetRebornPosY, p.GetRebornPosY, -1, 65535),
        (p.SetFBRebornMapID, p.GetFBRebornMapID, 201, 201),
        (p.SetFBRebornPosX, p.GetFBRebornPosX, 70000, 70000),
        (p.SetFBRebornPosY, p.GetFBRebornPosY, -3, -3),
        (p.SetFromLineID, p.GetFromLineID, 5, 5),
        (p.SetAreaType, p.GetAreaType, 9, 9),
        (p.SetPlayerRidehorseState, p.GetPlayerRidehorseState, 2, 2),
        (p.SetChangeMapTakeTruck, p.GetChangeMapTakeTruck, 300, 44),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter.__name__, getter())
    assert p.GetLastMapPlayerVehicle() == 0 and p.GetLastMapPlayerRidehorseState() == 0
    # Copy 1 of map 101 is the client's line 1.
    assert p.GetCopyMapID() == 1 and p.GetClientLineID() == 1
    p.SetCopyMapID(0)
    assert p.GetCopyMapID() == 0 and p.GetClientLineID() == 0
    p.SetCopyMapID(1)


def test_from_point():
    p = player()
    # The first read of a from value still 0 fixes it from where the player
    # is; a later move does not change it, a setter does.
    assert (p.GetFromMapID(), p.GetFromCopyMapID(), p.GetFromPosX(), p.GetFromPosY()) == (101, 1, 10, 12)
    p.ResetPos(11, 13)
    assert (p.GetFromPosX(), p.GetFromPosY()) == (10, 12)
    p.SetFromMapID(201)
    p.SetFromCopyMapID(3)
    p.SetFromPosX(70001)
    p.SetFromPosY(8)
    assert (p.GetFromMapID(), p.GetFromCopyMapID(), p.GetFromPosX(), p.GetFromPosY()) == (201, 3, 4465, 8)


def test_npcs_taken_along():
    p = player()
    p.AddChangeMapTakeCreateNPC(1004, 2)
    p.AddChangeMapTakeCreateNPC(1004, 70000)
    assert p.GetChangeMapTakeNPCCount() == 2
    assert [p.GetChangeMapTakeNPCIDByIndex(i) for i in (-1, 0, 1, 2)] == [0, 1004, 1004, 0]
    assert [p.GetChangeMapTakeNPCCountByIndex(i) for i in (-1, 0, 1, 2)] == [0, 2, 4464, 0]
    p.ClearChangeMapTakeCreateNPC()
    assert p.GetChangeMapTakeNPCCount() == 0 and p.GetChangeMapTakeNPCIDByIndex(0) == 0


def test_notices_without_a_truck():
    p = player()
    p.Sync_GetOnTruck(1)
    p.Sync_TruckPosInfo()
    p.Sync_TruckMsg(300)
    p.Sync_SetWorldPos(999, 1, 2)
    p.Sync_SetWorldPos(102, 70000, 40)
    p.GameServer_TeamEnterFB(258)
    # With nothing carried the arrival only shows the line.
    p.InitChangeMapPlayerSummonInfo()


def test_notices_with_a_truck():
    p = player()
    p.Sync_GetOnTruck(2)
    p.Sync_TruckPosInfo()


def test_copy_property_and_summons():
    p = player()
    p.SetCurrentFBProperty(7)   # copy 1: there is none
    assert IPY_GameWorld1.IPY_GameWorld().GetPropertyID() == 0
    p.SetCopyMapID(0)
    p.SetCurrentFBProperty(8)
    p.ClearSummon()


def test_unbound_view():
    own = G.IPY_Player()
    for method, args in [("GetRebornMapID", ()), ("SetFromLineID", (1,)), ("Sync_TruckMsg", (1,)),
                         ("InitChangeMapPlayerSummonInfo", ()), ("GameServer_TeamEnterFB", (1,))]:
        assert fails(getattr(own, method), *args), method
