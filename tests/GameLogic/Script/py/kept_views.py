# Views that a script keeps past their object's life, the way a game script
# keeps them in a dict across a logout or a death. KeptViewsTest.cpp builds the
# world (a copy with player 7 at (10, 10) and the wolf, NPC 1, beside it),
# ends the objects between the calls here and checks what reached the next
# occupant of each pooled object.
import importlib
import inspect
from itertools import product

import IPY_GameObj as G
import IPY_GameWorld1 as W
import IPY_SingleItem as S

# The proxies of every view class, so that each part comes back as its view.
for module in ("IPY_Account", "IPY_Dienstgrad", "IPY_Mail", "IPY_PetExpiation", "IPY_PlayerMail", "IPY_RoleItem",
               "IPY_Skill", "IPY_Team"):
    importlib.import_module(module)

kept = {}

# The player's parts, each as the player hands it out.
PLAYER_PARTS = [
    "GetPlayerMail", "GetPlayerEditMail", "GetPetMgr", "GetSkillManager", "GetItemManager",
    "GetBuffState", "GetDeBuffState", "GetAura", "GetActionBuffManager", "GetProcessBuffState",
    "GetProcessDeBuffState", "GetIncBuff", "GetPassiveBuf", "GetEquipBuff", "GetMapBuff",
    "GetPlayerShop", "GetBattleFormationMgr", "GetIdentifyManager", "GetGamblingManager",
    "GetStoneBreakManager", "GetPlayerExam", "GetTradeList", "GetPlayerHurtList", "GetAccountData",
    "GetGMOperManager", "GetDienstgradManager",
]

# The arguments tried, alone and mixed, until a call gets past the count and
# the types of its arguments.
ARGUMENTS = (0, b"", None)


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def base_view_in_sight_of(seer, view):
    """The base view of the object that `view` stands for, as the seer's
    sight list hands it out."""
    seer.RefreshView()
    for i in range(seer.GetInSightObjCount()):
        seen = seer.GetInSightObjByIndex(i)
        if object_of(seen) == object_of(view):
            return seen
    raise AssertionError("%d is not in sight" % view.GetID())


def members(cls):
    """The names a script calls on a view of cls: its methods and fields."""
    assert cls.__name__.startswith("IPY_"), cls  # a view, not a bare pointer
    names = []
    for name in dir(cls):
        if name.startswith("_") or name in ("this", "thisown"):
            continue
        if isinstance(inspect.getattr_static(cls, name), (staticmethod, classmethod)):
            continue
        names.append(name)
    return names


def outcome(view, name):
    """"refused" when the view refuses the member the boundary's usual way,
    "taken" when it ran, else how it ended."""
    try:
        if isinstance(inspect.getattr_static(type(view), name), property):
            getattr(view, name)
            return "taken"
        method = getattr(view, name)
        for count in range(12):
            for args in product(ARGUMENTS, repeat=count):
                try:
                    method(*args)
                except TypeError as e:
                    if "arguments, got" in str(e):
                        break  # another count of arguments
                    continue
                except (NotImplementedError, OverflowError, ValueError):
                    continue
                return "taken"
    except RuntimeError as e:
        return "refused" if e.args == (0,) else "RuntimeError%r" % (e.args,)
    return "never called"


def not_refused(keys):
    """Every member of every kept view named, called: (key, member, outcome)
    of each that was not refused."""
    found = []
    for key in keys:
        view = kept[key]
        for name in members(type(view)):
            result = outcome(view, name)
            if result != "refused":
                found.append((key, name, result))
    return found


def report(keys):
    found = not_refused(keys)
    assert not found, "%d not refused, first ones: %r" % (len(found), found[:20])


def snapshot(view):
    """The plain values every zero-argument getter of the view answers."""
    values = {}
    for name in members(type(view)):
        if not name.startswith("Get"):
            continue
        try:
            value = getattr(view, name)()
        except (TypeError, NotImplementedError, RuntimeError):
            continue
        if isinstance(value, (int, float, bytes, str)):
            values[name] = value
    return values


def object_of(view):
    """The address of the game object the view stands for."""
    pointer = view.GetBaseInstance() if hasattr(view, "GetBaseInstance") else view.GetInstance()
    return int(getattr(pointer, "this", pointer))


# ---- A player and its parts across a logout and the next login -----------------

def keep_a_player_and_its_parts():
    p = player(7)
    kept["player"] = p
    kept["player's base view"] = base_view_in_sight_of(player(8), p)
    for getter in PLAYER_PARTS:
        part = getattr(p, getter)()
        assert part is not None, getter
        kept[getter] = part
    # Entries the parts hold.
    kept["pack"] = p.GetItemManager().GetPack(0)
    kept["slot"] = kept["pack"].GetAt(0)
    kept["mail"] = p.GetPlayerMail().AddMail(b"mail-1")
    kept["mail item"] = p.GetPlayerEditMail().AddMailItem()
    kept["formation"] = p.GetBattleFormationMgr().AddFormation(3)
    kept["friend"] = p.AddFriend(5)
    kept["pet"] = p.GetPetMgr().PetList_Add(1002)
    p.GetPlayerHurtList().AddHurtValue(1, 2, 30, 0)
    kept["hurt value"] = p.GetPlayerHurtList().GetHurtAt(0)
    for key in PLAYER_ENTRIES:
        assert kept[key] is not None, key
    # Each answers for player 7 while it plays.
    assert p.GetPlayerID() == 7 and kept["player's base view"].GetID() == 7
    assert kept["pet"].GetOwner().GetID() == 7


PLAYER_ENTRIES = ["pack", "slot", "mail", "mail item", "formation", "friend", "pet", "hurt value"]


def take_a_snapshot_of_the_next_player():
    bob = player(9)
    assert bob.GetPlayerID() == 9 and bob.GetName() == b"Bob"
    # Read once first: what a getter builds on its first call is no change.
    snapshot(bob)
    kept["next player"] = snapshot(bob)


def every_kept_player_view_is_refused():
    report(["player", "player's base view"] + PLAYER_PARTS + PLAYER_ENTRIES)
    # The next player answers as it did.
    now = snapshot(player(9))
    changed = {name: (kept["next player"][name], now[name]) for name in now if now[name] != kept["next player"][name]}
    assert not changed, changed


# ---- An item back in the factory and the next item in its object -------------

def keep_an_item_and_end_it():
    item = S.IPY_ItemFactory().CreateItem(2001)
    assert item is not None
    kept["item"] = item
    kept["item object"] = object_of(item)
    item.Clear()
    nxt = S.IPY_ItemFactory().CreateItem(2002)
    assert object_of(nxt) == kept["item object"], "the factory hands out the same object"
    kept["next item"] = nxt
    kept["next item values"] = snapshot(nxt)


def every_kept_item_view_is_refused():
    report(["item"])
    assert snapshot(kept["next item"]) == kept["next item values"]
    assert kept["next item"].GetItemTypeID() == 2002


# ---- A summon that dies and the next summon in its object ---------------------------

SUMMON_KEYS = ["summon", "summon's NPC view", "summon's hate list", "summon's skills", "summon's buffs",
               "summon's base view"]


def keep_the_views_of(prefix, summon):
    kept[prefix] = summon
    kept[prefix + "'s NPC view"] = G.IPY_GameNPCManager().FindNPCByID(summon.GetID())
    kept[prefix + "'s hate list"] = summon.GetNPCAngry()
    kept[prefix + "'s skills"] = summon.GetSkillManager()
    kept[prefix + "'s buffs"] = summon.GetBuffState()
    kept[prefix + "'s base view"] = base_view_in_sight_of(player(7), summon)
    for suffix in ("'s NPC view", "'s hate list", "'s skills", "'s buffs"):
        assert kept[prefix + suffix] is not None, suffix
    kept[prefix + " object"] = object_of(summon)


def keep_a_summon_and_end_it():
    summon = player(7).SummonNewNPC()
    assert summon is not None
    summon.Init(1002)
    summon.Reborn(11, 11, False)
    summon.GetNPCAngry().Init(4)
    keep_the_views_of("summon", summon)
    summon.SetDead(0, 0, 0)
    nxt = player(7).SummonNewNPC()
    assert object_of(nxt) == kept["summon object"], "the pool hands out the same object"
    nxt.Init(1002)
    kept["next summon"] = nxt
    kept["next summon values"] = snapshot(nxt)


def every_kept_summon_view_is_refused():
    report(SUMMON_KEYS)
    assert snapshot(kept["next summon"]) == kept["next summon values"]


# ---- A truck that disappears and the next truck in its object -------------------------

def keep_a_truck_and_end_it():
    truck = G.IPY_GameNPCManager().AddPlayerTruck(7)
    assert truck is not None
    truck.SetNPCTypeID(1002)
    truck.Reborn(12, 11, False)
    keep_the_views_of("truck", truck)
    truck.Disappear()
    nxt = G.IPY_GameNPCManager().AddPlayerTruck(7)
    assert object_of(nxt) == kept["truck object"], "the pool hands out the same object"
    nxt.SetNPCTypeID(1002)
    kept["next truck"] = nxt
    kept["next truck values"] = snapshot(nxt)


def every_kept_truck_view_is_refused():
    report([key.replace("summon", "truck") for key in SUMMON_KEYS])
    assert snapshot(kept["next truck"]) == kept["next truck values"]


# ---- A map item cleared for the next drop ---------------------------------------

def drop(x, y):
    item = S.IPY_ItemFactory().CreateItem(2001)
    dropped = W.IPY_GameWorld().GetMapItemManager().AddDropItem(x, y, item, 0, b"")
    assert dropped is not None
    return dropped


def keep_a_map_item_and_end_it():
    dropped = drop(12, 12)
    kept["map item"] = dropped
    kept["map item's base view"] = base_view_in_sight_of(player(7), dropped)
    kept["map item object"] = object_of(dropped)
    dropped.Disappear()
    nxt = drop(13, 12)
    assert object_of(nxt) == kept["map item object"], "the pool hands out the same object"
    kept["next map item"] = nxt
    kept["next map item values"] = snapshot(nxt)


def every_kept_map_item_view_is_refused():
    report(["map item", "map item's base view"])
    assert snapshot(kept["next map item"]) == kept["next map item values"]
