# The player view's fighting rows through its script-side proxy: the parts'
# views, summons, the escort truck, pickups, item cooldowns, buff lists, the
# skill notices, team and carrier links and the battle-effect values.
# PlayerFightRowsTest.cpp builds the world (a copy with player 7 at (10, 10)
# and the wolf, NPC 1, beside it) and checks the packets, log lines and trace
# points each function leaves.
import IPY_GameObj as G
import IPY_GameWorld1 as W
import IPY_RoleItem as R
import IPY_Skill as S
import IPY_Team as T
from gameobj_views import player
from view_checks import fails

kept = {}

BUFF_LISTS = ["GetBuffState", "GetDeBuffState", "GetAura", "GetActionBuffManager", "GetProcessBuffState",
              "GetProcessDeBuffState", "GetIncBuff", "GetPassiveBuf", "GetEquipBuff", "GetMapBuff"]

BATTLE_EFFECTS = ["AbsorbHP", "AbsorbHPPercent", "AbsorbMP", "AbsorbMPPercent", "Rebound", "ReboundPercent",
                  "AbsorbMask", "HurtHPAbsorb", "IgnoreDef", "DefanceAbsorb", "AtkAbsorb", "AtkInterval"]

ESCORT_VALUES = ["HorseLV", "TruckRemainTime", "TruckState", "TruckMoney", "TruckMoneyType",
                 "TruckCalcStartTime", "TruckEventID"]


def me():
    return player(7)


def test_unbound_rows_fail_their_frame():
    view = G.IPY_Player()
    rows = [
        ("GetPetMgr", ()),
        ("SummonNewNPC", ()),
        ("GetSummonNPCAt", (0,)),
        ("SummonTruck", ()),
        ("PickupItem", (None,)),
        ("SetItemCD", (1, 2)),
        ("GetBuffState", ()),
        ("View_UseSkill", (1,)),
        ("View_UseSkillAttack", (1, 2, 3, 4, None)),
        ("GetTruck", ()),
        ("SetTeamID", (5,)),
        ("GetAbsorbHP", ()),
        ("ClearBattleEffect", ()),
    ]
    for method, args in rows:
        assert fails(getattr(view, method), *args), method


def test_the_parts_views():
    p = me()
    for getter, kind in (("GetPetMgr", G.IPY_RolePetMgr), ("GetSkillManager", S.IPY_SkillManager),
                         ("GetItemManager", R.IPY_RoleItemManager)):
        view = getattr(p, getter)()
        assert type(view) is kind, (getter, type(view))
        assert view.this == getattr(p, getter)().this, getter


def test_summons():
    p = me()
    assert p.GetSummonCount() == 0 and p.GetSummonNPCAt(0) is None
    first = p.SummonNewNPC()
    second = p.SummonNewNPC()
    assert type(first) is G.IPY_SummonNPC
    assert first.GetOwner().GetID() == 7 and first.GetSightLevel() == p.GetSightLevel()
    assert p.GetSummonCount() == 2
    assert p.GetSummonNPCAt(0).this == first.this and p.GetSummonNPCAt(1).this == second.this
    for index in (-1, 2):
        assert p.GetSummonNPCAt(index) is None, index
    assert p.FindSummonByID(second.GetID()).this == second.this
    assert p.FindSummonByID(999) is None
    # A summon that dies leaves the list; its kept view is refused.
    second_id = second.GetID()
    second.SetDead(0, 0, 0)
    assert fails(second.GetLV)
    assert p.FindSummonByID(second_id) is None


def test_a_truck_of_the_player():
    p = me()
    truck = p.SummonTruck()
    assert type(truck) is G.IPY_Truck and truck.GetID() == 70 and truck.GetOwnerID() == 7
    assert p.SummonTruck().this == truck.this
    # Every copy's trucks, map-wide.
    trucks = G.IPY_AllFbNPCManager()
    assert trucks.GetTruckCount() == 1
    assert trucks.FindTruckByID(70).this == truck.this and trucks.GetTruckAt(0).this == truck.this
    for index in (-1, 1):
        assert trucks.GetTruckAt(index) is None, index
    assert trucks.FindTruckByID(71) is None
    # The player's link to it: None and an unbound view forget it.
    assert p.GetTruck() is None
    p.SetTruck(truck)
    assert p.GetTruck().this == truck.this
    p.SetTruck(None)
    assert p.GetTruck() is None
    p.SetTruck(truck)
    p.SetTruck(G.IPY_Truck())
    assert p.GetTruck() is None
    p.SetTruck(truck)
    kept["truck"] = truck


def test_a_gone_truck_is_forgotten():
    truck = kept.pop("truck")
    truck.Disappear()
    assert fails(truck.GetMoney)
    assert me().GetTruck() is None
    assert G.IPY_AllFbNPCManager().FindTruckByID(70) is None
    assert G.IPY_AllFbNPCManager().GetTruckCount() == 0


def test_a_pickup():
    p = me()
    p.PickupItem(None)
    item = W.IPY_GameWorld().GetMapItemManager().GetItemByID(kept.pop("item id"))
    # Still holding its item: logged, stays on the ground.
    p.PickupItem(item)
    item.SetDropItem(None)
    p.PickupItem(item)


def test_item_cooldowns():
    p = me()
    assert p.GetItemCDStartTime(3) == 0
    p.SetItemCD(3, 100)
    p.SetItemCD(3, 250)
    p.SetItemCD(-1, -5)
    assert (p.GetItemCDStartTime(3), p.GetItemCDStartTime(-1), p.GetItemCDStartTime(2)) == (250, -5, 0)


def test_the_buff_lists():
    p = me()
    views = [getattr(p, getter)() for getter in BUFF_LISTS]
    assert all(type(view) is G.IPY_BuffStateManager for view in views)
    assert len(set(int(view.this) for view in views)) == len(BUFF_LISTS)
    assert [view.this for view in views] == [getattr(p, getter)().this for getter in BUFF_LISTS]


def test_the_start_of_a_skill():
    me().View_UseSkill(0x15001)


def hurt_list():
    hurts = G.IPY_HurtList()
    hurts.AddHurt(2, 1, 1, 30, 0, 70, 0)
    hurts.AddHurt(1, 8, 258, -1, 1, 5, 0)
    return hurts


def test_skills_on_targets_and_places():
    p = me()
    p.View_UseSkillAttack(5001, 0x102, -3, 4, hurt_list())
    p.View_UseSkillAttack(5001, 2, 3, 4, None)
    p.View_UseSkillPos(5002, 1, 12, 0x10013, hurt_list())
    p.View_UseSkillPos(5002, 1, 12, 13, None)


def test_escort_record_values():
    p = me()
    for i, name in enumerate(ESCORT_VALUES):
        getattr(p, "Set" + name)(-(i + 2))
    assert [getattr(p, "Get" + name)() for name in ESCORT_VALUES] == [-(i + 2) for i in range(len(ESCORT_VALUES))]
    p.SetTruckID(77)
    assert p.GetTruckID() == 77
    p.GameServer_RefreshTruckReq()
    p.SetTruckID(0)


def test_team_and_carrier():
    p = me()
    p.SetTeamID(5)
    p.SetTeamLV(3)
    assert (p.GetTeamID(), p.GetTeamLV()) == (5, 3)
    assert p.GetTeam() is None
    team = W.IPY_GameWorld().GetTeamManager().CreateTeam(9)
    assert type(team) is T.IPY_Team
    p.SetTeam(team)
    assert p.GetTeam().this == team.this and p.GetTeamID() == 5
    p.SetTeam(T.IPY_Team())
    assert p.GetTeam() is None
    p.SetTeam(team)
    p.SetTeam(None)
    assert p.GetTeam() is None
    assert p.GetCarryerNPC() is None
    wolf = G.IPY_GameNPCManager().FindNPCByID(1)
    p.SetCarryerNPC(wolf)
    carrier = p.GetCarryerNPC()
    assert type(carrier) is G.IPY_NPC and carrier.GetID() == 1
    p.SetCarryerNPC(G.IPY_NPC())
    assert p.GetCarryerNPC() is None
    p.SetCarryerNPC(wolf)
    p.SetCarryerNPC(None)
    assert p.GetCarryerNPC() is None


def test_battle_effect_values():
    p = me()
    for i, name in enumerate(BATTLE_EFFECTS):
        getattr(p, "Set" + name)(i * 1000 - 3)
    assert [getattr(p, "Get" + name)() for name in BATTLE_EFFECTS] == [i * 1000 - 3 for i in range(12)]
    p.SetRebound(0x7FFFFFFF)
    assert p.GetRebound() == 0x7FFFFFFF
    p.SetAbsorbMask(3)
    p.SetAtkInterval(800)
    hp = (p.GetHP(), p.GetHPEx())
    p.ClearBattleEffect()
    assert [getattr(p, "Get" + name)() for name in BATTLE_EFFECTS] == [3 if name == "AbsorbMask" else 0
                                                                      for name in BATTLE_EFFECTS]
    assert (p.GetHP(), p.GetHPEx()) == hp
