# The item views of _IPY_SingleItem and _IPY_RoleItem through their
# script-side proxies, the way game scripts use them. ItemViewsTest.cpp builds
# the map (the sample item table: 2001 Potion with one effect, 2002 Sword) and
# a player with its packs, binds `manager` to the player's item manager, and
# checks the packets, log lines and the item pool after each function.
import base64
import struct

import IPY_RoleItem as R
import IPY_SingleItem as S
from gameobj_views import fails

# Bound by the test to the player's item manager before each slot function.
manager = R.IPY_RoleItemManager()


def raises(kind, text, call, *args):
    try:
        call(*args)
    except kind as e:
        assert text in str(e), str(e)
        return True
    return False


def new_item(type_id=2001, count=1):
    item = S.IPY_ItemFactory().CreateItem(type_id)
    assert item is not None, type_id
    if count != 1:
        item.SetCount(count)
    return item


def slot(pack, index):
    view = manager.GetPack(pack).GetAt(index)
    assert view is not None, (pack, index)
    return view


# ---- The item view and the factory ----

def test_unbound_views_fail_their_frame():
    rows = [
        (S.IPY_SingleItem(), "GetLV", ()),
        (S.IPY_SingleItem(), "SetCount", (3,)),
        (R.IPY_RoleItem(), "GetGameWorldItemType", ()),
        (R.IPY_RoleItem(), "PutIn", (R.IPY_RoleItem(),)),
        (R.IPY_RolePack(), "GetAt", (0,)),
        (R.IPY_RoleItemManager(), "GetPackCount", ()),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    # None in the place of the view fails the same way.
    assert fails(S.IPY_SingleItem.GetLV, None)
    # The binding operations need no binding.
    assert S.IPY_SingleItem().GetInstance() is None
    assert R.IPY_RoleItem().GetInstance() is None


def test_factory_makes_items():
    factory = S.IPY_ItemFactory()
    assert factory.CreateItem(999999) is None
    item = factory.CreateItem(2001)
    assert item.GetItemTypeID() == 2001 and item.GetName() == b"Potion"
    assert item.GetCount() == 1 and item.GetPackCount() == 99
    assert item.GetGUID() != b"" and item.GetCreateTime() != b""
    assert item.GetGameWorldItemType() == 1
    assert item.IsEmpty() is False
    # Any instance serves, None too.
    other = S.IPY_ItemFactory.CreateItem(None, 2002)
    assert other.GetName() == b"Sword" and other.GetLV() == 5
    assert other.GetInstance() != item.GetInstance()
    # The item type's effects come back as opaque objects.
    assert item.GetEffectCount() == 1
    assert item.GetEffectByIndex(0) is not None
    assert item.GetEffectByIndex(1) is None and item.GetEffectByIndex(-1) is None
    assert raises(TypeError, "in method 'IPY_SingleItem_GetEffectByIndex', argument 2 of type 'int'",
                  item.GetEffectByIndex, 3.0)
    # A bool is an integer: False is the index 0.
    assert item.GetEffectByIndex(False) is not None


def test_record_fields_and_their_widths():
    item = new_item()
    # (setter, value, getter, read back)
    rows = [
        ("SetPlayerID", -1, "GetPlayerID", -1),
        ("SetItemPlaceType", 0x1FF, "GetItemPlaceType", 0xFF),
        ("SetItemPlaceIndex", 0x12345, "GetItemPlaceIndex", 0x2345),
        ("SetIsBind", 257, "GetIsBind", 1),
        ("SetGearScore", -5, "GetGearScore", -5),
        ("SetIsLocked", 1, "GetIsLocked", 1),
        ("SetRemainHour", 30, "GetRemainHour", 30),
        ("SetIsSuite", [1], "GetIsSuite", True),
        ("SetCount", 5, "GetCount", 5),
        ("SetCreateTime", b"2024-01-02 03:04:05", "GetCreateTime", b"2024-01-02 03:04:05"),
        ("SetGUID", b"G" * 45, "GetGUID", b"G" * 40),
        ("SetGUID", b"ab\0cd", "GetGUID", b"ab"),
    ]
    for setter, value, getter, expected in rows:
        getattr(item, setter)(value)
        got = getattr(item, getter)()
        assert got == expected, (setter, got, expected)
    # A count beyond the saved width is kept at the widest it holds.
    item.SetCount(65536)
    assert item.GetCount() == 65535 and not item.IsEmpty()


def test_count_zero_gives_the_item_back():
    for count in (0, -1):
        item = new_item()
        item.SetCount(count)
        # The item is back in the pool: its view went with it, and the kept
        # proxy is refused rather than handed the pooled object's next turn.
        for method, args in [("IsEmpty", ()), ("GetPackCount", ()), ("GetItemTypeID", ()), ("GetGUID", ()),
                             ("SetGUID", (b"x",)), ("SetCount", (1,))]:
            assert fails(getattr(item, method), *args), method


def test_user_attributes():
    item = new_item()
    assert item.AddUserAttr(2, 5) is False
    assert item.AddUserAttr(3, 5) is True and item.AddUserAttr(3, 5) is True
    assert item.GetUserAttrCount(3) == 2
    assert item.DelUserAttr(3, 5) is True
    assert item.GetUserAttrCount(3) == 1 and item.GetUserAttrByIndex(3, 0) == 5
    assert item.DelUserAttr(3, 6) is False
    assert item.DelUserAttr(2, 5) is False
    item.SetUserAttr(3, 7)
    assert item.GetUserAttr(3) == 0
    item.SetUserAttr(4, 100)
    assert item.GetUserAttr(4) == 100 and item.GetUserAttrCount(4) == 0
    assert item.GetUserAttrByIndex(3, 1) == 0 and item.GetUserAttrByIndex(3, -1) == 0
    text = item.GetUserData()
    assert text.startswith(b"{") and b"'3':['5']" in text and b"'4':['100']" in text, text
    # Clearing an attribute that does not exist still writes the text again.
    item.SetUserData(b"{}", 0)
    assert item.GetUserData() == b""
    item.ClearUserAttr(9)
    assert b"'3':['5']" in item.GetUserData(), item.GetUserData()


def test_assign_copies_the_other_item():
    first, second = new_item(2001, 7), new_item(2002)
    second.AddUserAttr(5, 9)
    first.Assign(second)
    assert first.GetItemTypeID() == 2002 and first.GetName() == b"Sword"
    assert first.GetUserAttrCount(5) == 1 and first.GetGUID() == second.GetGUID()
    # Each keeps its own record: clearing one leaves the other whole.
    second.Clear()
    assert fails(second.IsEmpty) and not first.IsEmpty()
    assert first.GetItemTypeID() == 2002
    # None or an unbound view: nothing.
    first.Assign(None)
    first.Assign(S.IPY_SingleItem())
    assert first.GetItemTypeID() == 2002
    first.Clear()


# ---- Pack slots, packs and the item manager ----

def test_packs_and_slots_of_a_new_player():
    assert manager.GetPackCount() == 8
    assert manager.GetPack(8) is None and manager.GetPack(-1) is None
    pack = manager.GetPack(2)
    assert pack.GetMaxCount() == 100 and pack.GetCount() == 0
    assert pack.GetAt(99) is not None
    assert pack.GetAt(100) is None and pack.GetAt(-1) is None
    pack.SetCount(500)
    assert pack.GetCount() == 100
    pack.SetCount(5)
    assert pack.GetCount() == 5
    # One view per slot; the slot says what it is.
    assert pack.GetAt(3).this == pack.GetAt(3).this
    view = pack.GetAt(3)
    assert view.GetGameWorldItemType() == 2 and view.IsEmpty() == 1


def test_an_empty_slot_answers_nothing():
    s = slot(2, 4)
    rows = [("GetCount", 0), ("GetLV", 0), ("GetPackCount", 0), ("GetIsLocked", False), ("GetIsDeadLocked", False),
            ("GetName", None), ("GetGUID", None), ("GetCreateTime", None), ("GetB64ItemData", None),
            ("GetItem", None), ("GetUserData", b""), ("GetPlayerID", 77), ("GetItemTypeID", 0)]
    for getter, expected in rows:
        assert getattr(s, getter)() == expected, (getter, getattr(s, getter)())
    assert s.GetEffectByIndex(0) is None
    assert s.AddUserAttr(3, 1) is False and s.GetUserAttr(4) == 0
    s.SetIsBind(1)
    s.SetCount(5)
    # The slot's own place changes all the same, and sends nothing.
    s.SetItemPlaceIndex(7)
    s.Sync_Item()


def test_assign_put_in_and_switch():
    a, b = slot(2, 0), slot(2, 1)
    item = new_item(2001, 3)
    a.AssignItem(item, False)
    assert a.GetItem().GetInstance() == item.GetInstance()
    assert item.GetItemPlaceType() == 2 and item.GetItemPlaceIndex() == 0 and item.GetPlayerID() == 77
    # Into a filled slot, or from an empty one: refused.
    assert a.PutIn(b) is False and b.PutIn(slot(2, 2)) is False
    assert b.PutIn(a) is True
    assert a.IsEmpty() == 1 and b.GetCount() == 3 and item.GetItemPlaceIndex() == 1
    assert a.Switch(b) is True
    assert b.IsEmpty() == 1 and a.GetItemTypeID() == 2001
    assert fails(a.PutIn, None)
    assert fails(a.Switch, R.IPY_RoleItem())
    assert raises(NotImplementedError, "IPY_RoleItem::AssignItem(IPY_SingleItem *,bool)", a.AssignItem)
    assert raises(NotImplementedError, "IPY_RoleItem::AssignItem(IPY_SingleItem *)", a.AssignItem, item, 1, 2)
    # None or an unbound item: nothing.
    a.AssignItem(None)
    a.AssignItem(S.IPY_SingleItem(), True)
    assert a.GetItemTypeID() == 2001


def test_a_swap_by_two_assignments():
    a, b = slot(2, 0), slot(2, 1)
    a.AssignItem(new_item(2001, 3), False)
    b.AssignItem(new_item(2002), False)
    potion, sword = a.GetItem(), b.GetItem()
    a.AssignItem(sword, True)
    b.AssignItem(potion, True)
    assert a.GetItemTypeID() == 2002 and b.GetItemTypeID() == 2001 and b.GetCount() == 3
    assert sword.GetItemPlaceIndex() == 0 and potion.GetItemPlaceIndex() == 1


def test_an_item_assigned_elsewhere_leaves_its_slot():
    a, b = slot(2, 0), slot(2, 1)
    a.AssignItem(new_item(2001), False)
    b.AssignItem(new_item(2002), False)
    potion = a.GetItem()
    a.AssignItem(b.GetItem(), True)
    assert a.GetItemTypeID() == 2002 and b.IsEmpty() == 1
    # The potion is the script's now: it gives it back.
    assert potion.GetItemTypeID() == 2001
    potion.Clear()


def test_slot_setters():
    s = slot(2, 3)
    s.AssignItem(new_item(2002), False)
    s.SetCount(5)
    assert s.GetCount() == 5
    s.SetIsLocked(True)
    assert s.GetIsLocked() is True and s.GetIsDeadLocked() is True
    s.SetRemainHour(30)
    assert s.GetRemainHour() == 30
    s.SetIsBind(1)
    s.SetGearScore(-2)
    assert s.GetIsBind() == 1 and s.GetGearScore() == -2
    s.SetGUID(b"slot-guid")
    s.SetCreateTime(b"2024-05-06 07:08:09")
    s.SetPlayerID(12)
    assert s.GetGUID() == b"slot-guid" and s.GetCreateTime() == b"2024-05-06 07:08:09"
    assert s.GetPlayerID() == 77 and s.GetItem().GetPlayerID() == 12
    assert s.AddUserAttr(3, 4) is True and s.UpdataUserAttrByIndex(3, 0, 6) is True
    assert s.GetUserAttrByIndex(3, 0) == 6 and s.UpdataUserAttrByIndex(3, 5, 6) is False
    assert s.GetName() == b"Sword" and s.GetLV() == 5 and s.GetSilverPrice() == 200 and s.GetPriceGene() == 2


def test_item_data_round_trip():
    s = slot(2, 5)
    s.AssignItem(new_item(2002), False)
    s.SetUserAttr(4, 100)
    s.SetCount(2)
    data = base64.b64decode(s.GetB64ItemData())
    user = s.GetUserData()
    assert len(data) == 96 + len(user), len(data)
    guid, player, type_id, count = struct.unpack_from("<40sIIH", data, 0)
    assert guid.rstrip(b"\0") == s.GetGUID() and player == 77 and type_id == 2002 and count == 2
    place_type, place_index = struct.unpack_from("<BH", data, 51)
    assert (place_type, place_index) == (2, 5)
    (length,) = struct.unpack_from("<I", data, 91)
    assert length == len(user) and data[95:95 + length] == user
    # The factory reads the text back into a new item.
    copy = S.IPY_ItemFactory().AddItem(s.GetB64ItemData())
    assert copy.GetItemTypeID() == 2002 and copy.GetCount() == 2 and copy.GetGUID() == s.GetGUID()
    assert copy.GetInstance() != s.GetItem().GetInstance()
    copy.Clear()
    assert S.IPY_ItemFactory().AddItem(b"bm90IGFuIGl0ZW0=") is None


def test_clear_and_delete_give_items_back():
    s = slot(2, 6)
    s.AssignItem(new_item(), False)
    s.Clear()
    assert s.IsEmpty() == 1
    s.AssignItem(new_item(), False)
    s.SetCount(0)
    assert s.IsEmpty() == 1
    assert manager.DeleteItem(s) is False
    s.AssignItem(new_item(), False)
    assert manager.DeleteItem(s) is True and s.IsEmpty() == 1
    assert fails(manager.DeleteItem, None)
    assert fails(manager.DeleteItem, R.IPY_RoleItem())


def test_wipe_and_remade_slots():
    pack = manager.GetPack(3)
    pack.SetCount(5)
    for i in range(3):
        pack.GetAt(i).AssignItem(new_item(), False)
    wiped = [pack.GetAt(i).GetItem() for i in range(3)]
    pack.WipePack(0, 2)
    assert all(pack.GetAt(i).IsEmpty() == 1 for i in range(3))
    # The wiped items are the script's: it gives them back.
    for item in wiped:
        assert item.GetCount() == 1
        item.Clear()
    pack.WipePack(3, 1)
    kept = pack.GetAt(0)
    kept.AssignItem(new_item(), False)
    pack.InitItems(3)
    assert pack.GetMaxCount() == 3 and pack.GetCount() == 0
    assert pack.GetAt(0).IsEmpty() == 1
    # The old slot's view went with its slot.
    assert fails(kept.IsEmpty)
    manager.InitPackType(2)
    assert manager.GetPackCount() == 10 and manager.GetPack(9).GetMaxCount() == 0


def test_pack_refreshes():
    pack = manager.GetPack(1)
    pack.SetCount(3)
    for index, count in ((0, 4), (2, 1), (5, 1)):
        pack.GetAt(index).AssignItem(new_item(2001, count), False)
    pack.Sync_PackCanUseCount()
    pack.Sync_Refresh()
    pack.GetAt(0).Sync_Item()


# ---- Compensation records ----

# Bound by the test to the player's first and second compensation.
expiation = R.IPY_Expiation()
second_expiation = R.IPY_Expiation()


def test_compensation_fields():
    e = expiation
    rows = [
        ("GetExpiationIndex", 7), ("GetAccID", b"a" * 64), ("GetGold", -1), ("GetGoldPaper", 2), ("GetSilver", 3),
        ("GetSilverPaper", 4), ("GetItemTypeID", 2001), ("GetCount", 5), ("GetIsLocked", 1),
        ("GetItemPlaceType", 2), ("GetItemPlaceIndex", 65535), ("GetIsBind", 1), ("GetItemStarLV", 3),
        ("GetIdentifyPar", 4), ("GetCurDurg", 100), ("GetMaxDurg", 200), ("GetCanPlaceStoneCount", 2),
        ("GetItemProperty", 6), ("GetSoulProperty", 40000), ("GetMaker", 9), ("GetMakerName", b"Smith"),
        ("GetRemainHour", 12), ("GetCreateTime", b"2024-01-02 03:04:05"), ("GetElementEffect", 1),
        ("GetIsSuite", 1), ("GetFitLV", 2), ("GetEquipAddSkillCnt", 3), ("GetExpireTime", 60000),
        ("GetBaseAtkPlus", 11), ("GetBaseDefPlus", 12), ("GetAddSkillData", b"skills"), ("GetBaseHP", 13),
        ("GetBaseMagicDef", 14), ("GetEquipMinAtkValue", 15), ("GetProficiency", 16),
        ("GetRelMaxAddSkillCnt", 255), ("GetFamilyActiveValue", 18), ("GetExpiationTime", b"18:00:00"),
        ("GetExpiationType", 0),
    ]
    rows += [("GetStone%d" % i, i * 10) for i in range(1, 10)]
    for getter, expected in rows:
        got = getattr(e, getter)()
        assert got == expected, (getter, got, expected)
    e.SetExpiationType(300)
    assert e.GetExpiationType() == 44
    assert second_expiation.GetExpiationTime() == b"00:00:00"


def test_compensation_user_data_is_opaque():
    first, second = second_expiation.GetUserData(), second_expiation.GetUserData()
    assert first is not None and first is not second
    assert str(first).endswith("_p_String") and first.own()
    assert "String *" in repr(first)
    assert fails(R.IPY_Expiation().GetAccID)


# ---- Result holders of the item services and the shop's goods list ----

# Bound by the test to a result holder of the player.
identify = R.IPY_IdentifyManager()
# Read by the test after test_sell_list.
sell = None


def test_identify_holder():
    m = identify
    assert (m.GetCount(), m.GetResult(), m.GetIdentifyIndex(), m.GetCanContinue()) == (0, -1, -1, 0)
    m.SetCount(3)
    m.SetResult(1)
    m.GetItem(0).SetID(5)
    m.SetCount(3)
    assert m.GetCount() == 3 and m.GetResult() == 1 and m.GetItem(0).GetID() == 5
    m.SetCount(2)
    assert m.GetCount() == 2 and m.GetResult() == -1 and m.GetItem(0).GetID() == 0
    assert m.GetItem(2) is None and m.GetItem(-1) is None
    entry = m.GetItem(1)
    assert entry.this == m.GetItem(1).this
    for value, name in enumerate(["ID", "StarLV", "SoulProperty", "Property", "Rate", "IsBind", "HoleCount",
                                  "MoneyType", "Money", "Count"]):
        getattr(entry, "Set" + name)(-value - 70000)
        assert getattr(entry, "Get" + name)() == -value - 70000, name
    m.SetIdentifyCount(4)
    m.SetCanContinue(1)
    m.Clear()
    assert (m.GetIdentifyCount(), m.GetCanContinue(), m.GetResult(), m.GetCount()) == (0, 0, -1, 2)
    assert entry.GetMoney() == 0
    # The old entries' views go with them.
    m.SetCount(1)
    assert fails(entry.GetID)
    assert fails(R.IPY_IdentifyManager().GetCount) and fails(R.IPY_IdentifyItem().GetID)
    m.SetCount(0)


def test_identify_notices():
    m = identify
    m.SetCount(2)
    m.SetIdentifyIndex(3)
    m.SetResult(1)
    m.SetCanContinue(1)
    rows = [(1001, 2, 70000, 5, 3, 7), (1002, 1, 9, 0, 1, 300)]
    for index, (type_id, star, soul, prop, holes, count) in enumerate(rows):
        e = m.GetItem(index)
        e.SetID(type_id)
        e.SetStarLV(star)
        e.SetSoulProperty(soul)
        e.SetProperty(prop)
        e.SetHoleCount(holes)
        e.SetCount(count)
        e.SetMoney(99)
    m.NotifyIdentifyResult()
    m.NotifyGamblingResult()
    m.NotifyStoneBreakResult()
    m.Clear()
    m.NotifyGamblingResult()
    m.SetCount(0)


def test_sell_list():
    global sell
    sell = R.IPY_SellItemList()
    sell.AddItem(1, 2)
    sell.AddItem(-3, 4)
    assert sell.GetInstance() is not None
