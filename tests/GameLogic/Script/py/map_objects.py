# The map-item and flying-object views of _IPY_GameObj, reached through the
# world facade the way game scripts reach them. MapObjectViewsTest.cpp builds
# the copy (player 1 at (10, 10), two map items dropped at the tick 5000) and
# checks the log lines, trace points and pools each function leaves. The
# sample flying-object types: 1 (speed 50, gone on hit) and 2 (size 2, speed
# 100, bombs on arrival).
import IPY_GameFB  # noqa: F401  (the proxies of the views kept below)
import IPY_GameMap  # noqa: F401
import IPY_GameObj as G
import IPY_SingleItem as S
import IPY_GameWorld1 as W
from view_checks import fails


def items():
    return W.IPY_GameWorld().GetMapItemManager()


def flyers():
    return W.IPY_GameWorld().GetGameFlyObjManager()


def test_map_items_on_the_ground():
    manager = items()
    assert manager.this == items().this
    assert manager.GetMapItemCount() == 2 and manager.GetItemPoolCount() == 200
    first = manager.GetItemByID(1)
    assert type(first) is G.IPY_MapItem and first.this == manager.GetMapItemByIndex(0).this
    assert first.this == manager.GetPoolItemByIndex(0).this
    assert (first.GetPosX(), first.GetPosY(), first.GetGameObjType(), first.GetID()) == (12, 10, 3, 1)
    assert first.GetDropTick() == 5000
    for place in (-1, 2):
        assert manager.GetMapItemByIndex(place) is None, place
    assert manager.GetPoolItemByIndex(200) is None and manager.GetItemByID(3) is None
    # An IPY_MapItem is a map object for every map-object method.
    assert first.GetBaseInstance() is not None and first.IsEmpty() is False
    player = W.IPY_GameWorld().GetPlayerManager().FindPlayerByID(1)
    assert type(player.CanSeeOther(first)) is bool
    first.SetOwnerID(7)
    first.SetOwnerType(0x1FF)
    first.SetByObj(2, 99)
    assert (first.GetOwnerID(), first.GetOwnerType(), first.GetByObjType(), first.GetByObjID()) == (7, 0xFF, 2, 99)


def test_protection():
    manager, item = items(), items().GetItemByID(1)
    assert manager.GetProtectTime() == 10000
    rows = [(5000, 10000), (9000, 6000), (15000, 0), (99999, 0), (4000, 11000)]
    for now, left in rows:
        assert item.GetRemainTick(now) == left, (now, item.GetRemainTick(now))
    # The time applies at once to what lies on the ground.
    manager.SetProtectTime(0)
    assert (item.GetRemainTick(5000), item.GetRemainTick(6000)) == (0, 0)


def test_user_data():
    item = items().GetItemByID(2)
    assert item.GetUserData() == b"a\x00b"
    rows = [
        (0, b"ignored", True, b""),
        (3, b"x\x00y", True, b"x\x00y"),
        (257, b"z" * 257, False, b"x\x00y"),
        (-1, b"z", False, b"x\x00y"),
        # Never more than the bytes given.
        (5, b"abc", False, b"x\x00y"),
        (256, b"q" * 256, True, b"q" * 256),
        (2, b"abc", True, b"ab"),
    ]
    for length, data, ok, after in rows:
        assert item.SetUserData(length, data) is ok, length
        assert item.GetUserData() == after, length


def test_a_map_item_taken_away():
    manager = items()
    item = manager.GetItemByID(1)
    item.Disappear()
    assert manager.GetItemByID(1) is None and manager.GetMapItemCount() == 1
    # The pooled object is free for the next drop: the kept view is refused.
    for method in (item.GetPosX, item.GetPosY, item.GetDropTick, item.GetUserData):
        assert fails(method), method
    manager.DeleteDropItem(2)
    manager.DeleteDropItem(2)
    assert manager.GetMapItemCount() == 0


def test_unbound_object_views():
    rows = [(G.IPY_MapItem(), "GetOwnerID", ()), (G.IPY_MapItem(), "GetPosX", ()), (G.IPY_MapItem(), "GetDestPosX", ()),
            (G.IPY_MapItemManager(), "GetMapItemCount", ()), (G.IPY_GameFlyObj(), "GetTypeID", ()),
            (G.IPY_GameFlyObjManager(), "AddGameFlyObj", (1, 0, 0))]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    assert G.IPY_GameFlyObj().GetInstance() is None and G.IPY_MapItem().GetInstance() is None


def test_launches():
    manager = flyers()
    assert manager.this == flyers().this
    first = manager.AddGameFlyObj(2, 4, 5)
    assert type(first) is G.IPY_GameFlyObj
    assert (first.GetID(), first.GetGameObjType(), first.GetUserData(), first.GetTypeID()) == (1, 4, 0, 2)
    assert (first.GetSize(), first.IsBombOnArrive(), first.IsDisapperaredOnHit()) == (2, True, False)
    assert (first.GetPosX(), first.GetPosY(), first.IsEmpty(), first.IsMoving()) == (4, 5, False, False)
    second = manager.AddGameFlyObj(1, 0, 0, 0xFFFFFFFF)
    assert (second.GetID(), second.GetUserData()) == (2, 0xFFFFFFFF)
    assert manager.AddGameFlyObj(77, 0, 0) is None
    assert manager.GetFlyObjCount() == 2 and manager.GetPoolCount() == 101
    assert manager.GetFlyObjByID(2).this == second.this and manager.GetFlyObjByIndex(0).this == first.this
    assert manager.GetFlyObjByID(3) is None and manager.GetFlyObjByIndex(2) is None
    assert manager.GetPoolObjByIndex(manager.GetPoolCount()) is None and manager.GetPoolObjByIndex(-1) is None
    assert second.SetBaseInfoByTypeID(78) is False and second.GetTypeID() == 1
    assert second.SetBaseInfoByTypeID(2) is True and second.GetTypeID() == 2


def test_a_flight():
    f = flyers().AddGameFlyObj(1, 2, 2, 5)
    assert f.GetUserData() == 5
    f.SetStartPos(2, 2)
    f.SetCollodeCnt(3)
    assert (f.GetStartPosX(), f.GetStartPosY(), f.GetCollideCnt()) == (2, 2, 3)
    assert f.Move(6, 2) is True and f.IsMoving()
    assert (f.GetDestPosX(), f.GetDestPosY()) == (6, 2)
    f.SetDestPos(8, 3)
    f.SetPos(3, 2)
    assert (f.GetDestPosX(), f.GetDestPosY(), f.GetPosX(), f.GetPosY()) == (8, 3, 3, 2)
    f.SetUserData(9)
    assert f.GetUserData() == 9
    # Nothing hit yet.
    assert f.GetAttactListCount() == 0 and f.GetAttactObjByIndex(0) is None
    # A reset keeps the ID: only the manager's delete frees the object.
    f.Clear()
    assert (f.GetID(), f.GetTypeID(), f.GetPosX(), f.GetStartPosX(), f.GetDestPosX(), f.IsMoving()) == (1, 0, -1, -1, -1, False)
    assert flyers().GetFlyObjByID(1).this == f.this


def test_owners():
    f = flyers().AddGameFlyObj(1, 2, 2)
    player = W.IPY_GameWorld().GetPlayerManager().FindPlayerByID(1)
    f.SetOwner(player)
    owner = f.GetOwner()
    assert type(owner) is G.IPY_GameObj and owner.GetID() == 1
    f.SetOwner(None)
    assert f.GetOwner() is None
    # A flying object's own view binds no map object, so it gives no owner.
    f.SetOwner(flyers().AddGameFlyObj(1, 0, 0))
    assert f.GetOwner() is None


def test_the_base_methods_of_a_flying_object():
    f = flyers().AddGameFlyObj(1, 2, 2)
    assert f.GetPosX() == 2
    assert f.GetBaseInstance() is None
    assert fails(f.GetSpeed)


def test_deletes_and_clear():
    manager = flyers()
    kept = manager.AddGameFlyObj(1, 1, 1)
    manager.DeleteGameFlyObj(kept.GetID())
    manager.DeleteGameFlyObj(40)
    assert manager.GetFlyObjByID(1) is None and manager.GetPoolCount() == 1
    assert kept.IsEmpty() is True
    # The pooled object comes back for the next launch, under the same view.
    again = manager.AddGameFlyObj(2, 3, 3)
    assert again.this == kept.this and kept.GetID() == 2
    manager.Clear()
    assert (manager.GetFlyObjCount(), manager.GetPoolCount()) == (0, 0)
    # The cleared pool's objects went with their views.
    assert fails(kept.GetID)
    manager.AddGameFlyObj(1, 0, 0)
    assert manager.GetPoolCount() == 100


kept = []


def keep_views_of_the_copy():
    gw = W.IPY_GameWorld()
    kept[:] = [gw.GetMapItemManager(), items().GetItemByID(1), flyers(), flyers().AddGameFlyObj(1, 0, 0),
               gw.GetMap(), gw.GetMap().GetPosObj(1, 1), gw.GetGameFB(), gw.GetObj(1, 1),
               gw.GetMapCopyPlayerManager()]


def use_the_kept_views():
    calls = ["GetMapItemCount", "GetOwnerID", "GetFlyObjCount", "GetTypeID", "GetWidth", "GetObjCount", "GetFBStep", "GetPosX",
             "GetPlayerCount"]
    assert len(calls) == len(kept)
    for view, method in zip(kept, calls):
        assert fails(getattr(view, method)), method
    kept.clear()


def test_drops_from_a_script():
    manager = items()
    pool = manager.GetItemPoolCount()
    # None drops nothing and leaves the pool alone.
    assert manager.AddDropItem(5, 6, None, 0, b"") is None
    assert manager.GetItemPoolCount() == pool and manager.GetMapItemCount() == 2
    item = S.IPY_ItemFactory().CreateItem(2001)
    # A length past the bytes given drops nothing.
    assert manager.AddDropItem(5, 6, item, 9, b"ab") is None
    assert manager.GetMapItemCount() == 2
    dropped = manager.AddDropItem(5, 6, item, 3, b"x\x00y")
    assert type(dropped) is G.IPY_MapItem and manager.GetMapItemCount() == 3
    assert (dropped.GetPosX(), dropped.GetPosY(), dropped.GetID()) == (5, 6, 3)
    assert dropped.GetUserData() == b"x\x00y"
    held = dropped.GetItem()
    assert type(held) is S.IPY_SingleItem and held.this == item.this and held.GetItemTypeID() == 2001
    # Taking the item away changes nothing else of the map item.
    dropped.SetDropItem(None)
    assert dropped.GetItem() is None and (dropped.GetPosX(), dropped.GetPosY()) == (5, 6)
    dropped.SetDropItem(item)
    assert dropped.GetItem().this == item.this
    assert manager.GetItemByID(1).GetItem() is not None

