# The views of fighting objects in _IPY_GameObj through their script-side
# proxy: hurt lists, buffs, summons, pets, pet lists and trucks, the way game
# scripts use them. FightViewsTest.cpp builds the world (a copy with player 7
# at (10, 10) and the wolf, NPC 1 of type 1002, born beside it) and checks
# the packets, log lines and trace points each function leaves.
import IPY_GameObj as G
import IPY_Skill as S
from view_checks import fails

kept = {}


def npc(npc_id):
    view = G.IPY_GameNPCManager().FindNPCByID(npc_id)
    assert view is not None, npc_id
    return view


def wolf():
    return npc(1)


# ---- Hurt lists -------------------------------------------------------------


def test_unbound_hurt_views_fail_their_frame():
    rows = [
        (G.IPY_PlayerHurtValue(), "GetValueID", ()),
        (G.IPY_PlayerHurtValue(), "SetHurtValue", (1, 2)),
        (G.IPY_PlayerHurtList(), "GetHurtCount", ()),
        (G.IPY_PlayerHurtList(), "AddHurtValue", (1, 1, 2, 3)),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method


def test_damage_is_summed_per_attacker():
    hurts = wolf().GetPlayerHurtList()
    assert hurts.this == wolf().GetPlayerHurtList().this
    assert hurts.GetMaxHurtValue() is None
    hurts.AddHurtValue(7, 1, 30, 1)
    hurts.AddHurtValue(7, 1, 12, 2)
    assert hurts.GetHurtCount() == 1
    entry = hurts.GetHurtAt(0)
    assert (entry.GetValueID(), entry.GetValueType(), entry.GetHurtValue()) == (7, 1, 42)
    # The last hit keeps its own values, not the sum.
    last = hurts.GetLastTimeHurtValue()
    assert (last.GetValueID(), last.GetHurtValue()) == (7, 12)
    # Only the low 8 bits of a type are stored; a type above 255 finds nothing.
    hurts.AddHurtValue(8, 257, 42, 0)
    assert hurts.GetHurtCount() == 2
    assert hurts.FindHurtValue(8, 257) is None
    assert hurts.FindHurtValue(8, 1).GetHurtValue() == 42
    # Two equal maxima: the earlier wins.
    assert hurts.GetMaxHurtValue().GetValueID() == 7
    hurts.AddHurtValue(9, 2, 100, 0)
    hurts.Sort()
    assert [hurts.GetHurtAt(i).GetHurtValue() for i in range(3)] == [100, 42, 42]
    for index in (-1, 3):
        assert hurts.GetHurtAt(index) is None
    # An entry's own setters.
    entry = hurts.FindHurtValue(9, 2)
    entry.SetValueType(258)
    entry.SetValueID(-1)
    entry.SetHurtValue(-5, 0)
    assert (entry.GetValueType(), entry.GetValueID(), entry.GetHurtValue()) == (2, -1, -5)
    entry.Clear()
    assert (entry.GetValueID(), entry.GetValueType(), entry.GetHurtValue()) == (0, 0, 0)


def test_no_damage_above_zero_has_no_maximum():
    hurts = wolf().GetPlayerHurtList()
    hurts.AddHurtValue(7, 1, 0, 5)
    hurts.AddHurtValue(8, 1, -3, 0)
    assert hurts.GetMaxHurtValue() is None


def test_a_kept_entry_of_a_cleared_hurt_list_is_refused():
    hurts = wolf().GetPlayerHurtList()
    hurts.AddHurtValue(7, 1, 30, 0)
    entry = hurts.GetHurtAt(0)
    hurts.Clear()
    assert hurts.GetHurtCount() == 0
    assert fails(entry.GetHurtValue)
    # The last hit is the list's own record: cleared, still there.
    assert hurts.GetLastTimeHurtValue().GetValueID() == 0


def test_skill_use_records():
    record = G.IPY_HurtObj()
    getters = ["GetObjType", "GetObjID", "GetAttackType", "GetHurtHP", "GetHurtHPEx", "GetCurHP", "GetCurHPEx"]
    assert [getattr(record, g)() for g in getters] == [0] * 7
    record.SetObjType(1)
    record.SetObjID(7)
    record.SetAttackType(3)
    record.SetHurtHP(-2, 4)
    record.SetCurHP(5, 6)
    assert [getattr(record, g)() for g in getters] == [1, 7, 3, -2, 4, 5, 6]
    record.Clear()
    assert [getattr(record, g)() for g in getters] == [0] * 7

    hurts = G.IPY_HurtList()
    assert hurts.GetHurtCount() == 0
    hurts.AddHurt(1, 7, 2, 30, 0, 70, 0)
    hurts.AddHurt(2, 1, 1, 5, 0, 95, 0)
    inner = hurts.GetHurtAt(1)
    assert [getattr(inner, g)() for g in getters] == [2, 1, 1, 5, 0, 95, 0]
    # The record inside the list: its setters change what the list holds.
    inner.SetCurHP(90, 1)
    assert (hurts.GetHurtAt(1).GetCurHP(), hurts.GetHurtAt(1).GetCurHPEx()) == (90, 1)
    for index in (-1, 2):
        assert fails(hurts.GetHurtAt, index), index
    # A record kept past the list's Clear is refused, and so is one kept past
    # the list's end.
    hurts.Clear()
    assert hurts.GetHurtCount() == 0
    assert fails(inner.GetCurHP)
    hurts.AddHurt(1, 1, 1, 1, 1, 1, 1)
    kept["record"] = hurts.GetHurtAt(0)
    del hurts
    assert fails(kept["record"].GetObjID)


def test_a_skill_attack_lists_its_hurts():
    hurts = G.IPY_HurtList()
    wolf().View_UseSkillAttack(5001, 2, -3, 4, hurts)
    hurts.AddHurt(1, 7, 2, 30, 0, -1, 0)
    hurts.AddHurt(2, 1, 1, 5, 1, 95, 0)
    wolf().View_UseSkillAttack(5001, 258, 9, 1, hurts)
    assert fails(wolf().View_UseSkillAttack, 5001, 0, 0, 0, None)


# ---- Buffs ------------------------------------------------------------------


def test_unbound_buff_views_fail_their_frame():
    rows = [
        (G.IPY_Buff(), "GetBuffID", ()),
        (G.IPY_Buff(), "SetLayer", (1,)),
        (G.IPY_BuffStateManager(), "GetBuffCount", ()),
        (G.IPY_BuffStateManager(), "AddBuff", (5002, 0)),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method


def test_get_skill_of_an_unbound_buff_is_none():
    assert G.IPY_Buff().GetSkill() is None


def test_every_buff_list_of_an_npc():
    w = wolf()
    lists = [w.GetBuffState(), w.GetDeBuffState(), w.GetAura(), w.GetActionBuffManager(),
             w.GetProcessBuffState(), w.GetProcessDeBuffState()]
    assert len({int(l.this) for l in lists}) == 6
    # The same view every time.
    assert w.GetAura().this == lists[2].this
    for i, l in enumerate(lists):
        l.AddBuff(5001, 0, 0, 0)
        assert l.GetBuffCount() == 1, i


def test_a_buff_and_its_values():
    buffs = wolf().GetDeBuffState()
    buff = buffs.AddBuff(5002, 1234, 1, 0)
    assert buffs.GetBuff(0).this == buff.this
    assert (buff.GetBuffID(), buff.GetRemainTime(), buff.GetCalcStartTick()) == (5002, 10000, 1234)
    assert buff.GetSkill() is not None
    buff.SetBuffID(65537)
    buff.SetLayer(257)
    buff.SetRemainTime(-1)
    buff.SetCalcStartTick(-2)
    buff.SetProcessInterval(500)
    buff.SetValue(1)
    buff.SetValue1(-2)
    buff.SetValue2(3)
    buff.SetOwnerID(7)
    buff.SetOwnerType(1)
    assert (buff.GetBuffID(), buff.GetLayer(), buff.GetRemainTime(), buff.GetCalcStartTick()) == (1, 1, -1, -2)
    assert (buff.GetProcessInterval(), buff.GetValue(), buff.GetValue1(), buff.GetValue2()) == (500, 1, -2, 3)
    assert (buff.GetOwnerID(), buff.GetOwnerType()) == (7, 1)
    # SetSkillID takes the record's ID; an unknown ID leaves BuffID alone.
    buff.SetSkillID(5003)
    assert buff.GetBuffID() == 5003
    buff.SetSkillID(4242)
    assert buff.GetBuffID() == 5003
    assert fails(buff.GetSkill)
    # A skill the table lacks makes no buff.
    assert buffs.AddBuff(4242, 0) is None
    assert buffs.GetBuffCount() == 1
    for index in (-1, 1):
        assert buffs.GetBuff(index) is None


def test_add_buff_announces_at_once():
    wolf().GetBuffState().AddBuff(5002, 0)


def test_add_buff_ex_waits_for_its_sync():
    buffs = wolf().GetBuffState()
    buffs.AddBuffEx(5002, 0)
    buffs.AddBuffEx(5001, 0, False)
    assert buffs.GetBuffCount() == 2
    # One record of the waiting buff, then none waits.
    buffs.Sync_AddBuffEx()
    buffs.Sync_AddBuffEx()


def test_a_quiet_buff_is_never_announced():
    buffs = wolf().GetBuffState()
    buffs.AddBuff(5002, 0, 0, 0)
    buffs.Sync_RefreshBuff(0, 99)
    buffs.Sync_Buff()
    buffs.Sync_RefreshBuff(5, 99)
    buffs.DeleteBuffByIndex(7)
    buffs.DeleteBuffByIndex(0)
    assert buffs.GetBuffCount() == 0


def test_finding_and_deleting_buffs():
    buffs = wolf().GetBuffState()
    bite = buffs.AddBuff(5001, 0, 1, 0)      # type 50
    howl = buffs.AddBuff(5003, 0, 1, 0)      # type 51
    buffs.AddBuff(5002, 0, 1, 0)             # type 51
    assert buffs.FindBuff(51).this == howl.this
    assert buffs.FindBuffEx(5002).GetBuffID() == 5002
    assert buffs.FindBuff(99) is None and buffs.FindBuffEx(99) is None
    # Both buffs of type 51 go in one call; a kept view of either is refused.
    buffs.DeleteBuffByTypeID(51)
    assert buffs.GetBuffCount() == 1
    assert fails(howl.GetBuffID)
    assert buffs.GetBuff(0).this == bite.this
    buffs.Clear()
    assert buffs.GetBuffCount() == 0
    assert fails(bite.GetValue)


def test_effect_entries():
    w = wolf()
    assert w.GetSkillManager().LearnSkillByID(5002) is True
    skill = w.GetSkillManager().FindSkillBySkillID(5002)
    first, second = skill.GetEffect(0), skill.GetEffect(1)
    assert first is not None and second is not None
    buffs = w.GetBuffState()
    assert buffs.AddEffect(None, 1, 2, 3, 4) is False
    assert buffs.GetEffectCount() == 0
    assert buffs.AddEffect(first, 10, 5002, 7, 1) is True
    assert buffs.AddEffect(second, 20, 5002, 8, 2) is True
    assert buffs.AddEffect(first, 30, 5003, 9, 3) is True
    assert buffs.GetEffectCount() == 3
    assert buffs.GetEffect(1) is not None
    assert [buffs.GetEffectPlusValue(i) for i in range(3)] == [10, 20, 30]
    assert [buffs.GetEffectFromSkillID(i) for i in range(3)] == [5002, 5002, 5003]
    assert [buffs.GetEffectOwnerID(i) for i in range(3)] == [7, 8, 9]
    assert [buffs.GetEffectOwnerType(i) for i in range(3)] == [1, 2, 3]
    # Positions outside the entries are the script's error, never a read.
    for getter in ("GetEffect", "GetEffectPlusValue", "GetEffectFromSkillID", "GetEffectOwnerID",
                   "GetEffectOwnerType"):
        assert fails(getattr(buffs, getter), 3), getter
    assert fails(buffs.GetEffectPlusValue, -1)
    # Only the last entry of an effect ID goes (the skill's effects are 2 and 3).
    buffs.DeleteEffectByEffectID(2)
    assert [buffs.GetEffectPlusValue(i) for i in range(buffs.GetEffectCount())] == [10, 20]
    assert buffs.FindEffect(3) is not None and buffs.FindEffect(424242) is None
    buffs.DeleteEffectByIndex(5)
    buffs.DeleteEffectByIndex(0)
    assert [buffs.GetEffectPlusValue(i) for i in range(buffs.GetEffectCount())] == [20]
    buffs.ClearEffects()
    assert buffs.GetEffectCount() == 0


def test_keep_buff_views():
    kept["buffs"] = wolf().GetBuffState()
    kept["hurts"] = wolf().GetPlayerHurtList()
    kept["last"] = wolf().GetPlayerHurtList().GetLastTimeHurtValue()
    kept["buff"] = kept["buffs"].AddBuff(5002, 0, 0, 0)


def test_kept_buff_views_of_a_reused_npc_are_refused():
    calls = [kept["buffs"].GetBuffCount, kept["hurts"].GetHurtCount, kept["last"].GetValueID, kept["buff"].GetBuffID]
    for call in calls:
        assert fails(call), call


# ---- Summons, trucks and pets ------------------------------------------------

from gameobj_views import player
from npc_views import overload_error
import _IPY_BoundaryProbe as probe


def test_unbound_summon_views_fail_their_frame():
    summon = G.IPY_SummonNPC()
    assert summon.GetInstance() is None
    assert fails(summon.GetLV)
    # Bound as a plain NPC only: its own methods still fail, the NPC's work.
    summon.SetInstance(wolf().GetInstance())
    assert fails(summon.GetLV)
    assert summon.GetHP() == wolf().GetHP()
    rows = [
        (G.IPY_Truck(), "GetMoney", ()),
        (G.IPY_RolePet(), "GetGrade", ()),
        (G.IPY_RolePetMgr(), "PetList_Cnt", ()),
        (G.IPY_CustomNPCRefresh(), "GetCount", ()),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method


def test_a_summons_own_record():
    m = G.IPY_GameNPCManager()
    summon = m.AddPlayerSummonNPC()
    assert type(summon) is G.IPY_SummonNPC and summon.GetGameNPCObjType() == 1
    summon.SetNPCTypeID(1002)
    assert summon.GetLV() == 5
    max_hp = summon.GetMaxHP()
    summon.SetLV(70000)
    summon.SetIsBoss(257)
    summon.SetExp(-5)
    summon.SetMoveArea(3)
    summon.SetBaseMinAtk(120)
    summon.SetBaseMaxHP(1000, 0)
    assert (summon.GetLV(), summon.GetIsBoss(), summon.GetExp(), summon.GetMoveArea()) == (4464, 1, -5, 3)
    # A battle value's live value follows; the live maximum HP does not.
    assert (summon.GetBaseMinAtk(), summon.GetMinAtk()) == (120, 120)
    assert (summon.GetBaseMaxHP(), summon.GetBaseMaxHPEx(), summon.GetMaxHP()) == (1000, 0, max_hp)
    # The NPC view of the same summon reads the same copy.
    plain = summon.GetNPCInterface()
    assert type(plain) is G.IPY_NPC and plain.this != summon.this
    assert plain.this == summon.GetNPCInterface().this
    assert plain.GetLV() == 4464
    summon.SetSight(12)
    assert summon.GetSight() == 12 and plain.GetSight() == 12
    # The type again: every value set here is the type's again.
    summon.SetNPCTypeID(1002)
    assert (summon.GetLV(), summon.GetIsBoss(), summon.GetBaseMinAtk()) == (5, 0, 12)
    summon.SetNPCTypeID(999999)
    assert summon.GetLV() == 5
    summon.ForbiddenSkillTypeList_Append(5)
    summon.ForbiddenSkillTypeList_Append(5)
    assert (summon.ForbiddenSkillTypeList_Count(), summon.ForbiddenSkillTypeList_At(3)) == (1, -1)
    summon.SetAbnormalState(9)
    summon.SetBornTime(100)
    summon.SetLastTime(-1)
    assert (summon.GetAbnormalState(), summon.GetBornTime(), summon.GetLastTime()) == (9, 100, -1)
    text = overload_error(summon.Reborn, 1)
    assert "IPY_SummonNPC::Reborn(int,int,bool)" in text and "IPY_SummonNPC::Reborn(int,int)" in text, text
    summon.Reborn(12, 12)
    assert (summon.GetPosX(), summon.GetPosY(), summon.IsAlive()) == (12, 12, True)


def test_a_summons_owner_and_target():
    summon = G.IPY_GameNPCManager().AddPlayerSummonNPC()
    assert summon.GetOwner() is None
    me = player(7)
    summon.SetOwner(me)
    owner = summon.GetOwner()
    # The player's map-object view, not its player view.
    assert type(owner) is G.IPY_GameObj and owner.GetID() == 7 and owner.this != me.this
    summon.SetOwner(None)
    assert summon.GetOwner() is None
    assert fails(summon.SetOwner, G.IPY_GameObj())
    summon.SetAttackObj(wolf())
    assert summon.GetAttackObj().GetID() == 1
    summon.SetAttackObj(G.IPY_GameObj())
    assert summon.GetAttackObj() is None


def test_an_npcs_summons():
    w, m = wolf(), G.IPY_GameNPCManager()
    assert w.AddSummonCount(2, 1002, 3) is True
    first = w.GetSummonNPCAt(0)
    assert type(first) is G.IPY_SummonNPC and first.GetOwner().GetID() == 1
    assert w.FindSummonByID(first.GetID()).this == first.this
    assert m.FindSummonNPCByID(first.GetID()).this == first.this
    # The plain view of the same summon is another object.
    assert m.FindNPCByID(first.GetID()).this != first.this
    for index in (-1, 2):
        assert w.GetSummonNPCAt(index) is None and m.GetSummonNPCAt(index) is None
    assert w.FindSummonByID(999) is None and m.FindSummonNPCByID(999) is None
    kept["summon"] = first
    kept["summon id"] = first.GetID()


def test_a_dead_summons_view_is_refused():
    kept["summon"].SetDead(0, 0, 0)
    assert fails(kept["summon"].GetLV)
    assert wolf().GetSummonCount() == 1
    assert wolf().FindSummonByID(kept["summon id"]) is None


def test_no_truck_for_an_owner_beyond_the_ids():
    m = G.IPY_GameNPCManager()
    for owner in (300000000, 2**31 - 1, -2**31):
        assert m.AddPlayerTruck(owner) is None, owner
    assert m.GetTruckAt(0) is None


def test_a_truck():
    m = G.IPY_GameNPCManager()
    truck = m.AddPlayerTruck(7)
    assert type(truck) is G.IPY_Truck and truck.GetID() == 70 and truck.GetGameNPCObjType() == 2
    assert m.AddPlayerTruck(7).this == truck.this
    assert m.GetTruckAt(0).this == truck.this and m.FindTruckByID(70).this == truck.this
    assert m.GetTruckAt(1) is None and m.GetTruckAt(-1) is None and m.FindTruckByID(71) is None
    truck.SetNPCTypeID(1002)
    truck.SetOwnerID(12345)
    assert truck.GetOwnerID() == 12345
    truck.SetOwner(player(7))
    assert truck.GetOwnerID() == 7
    truck.SetOwner(None)
    assert (truck.GetOwnerID(), truck.GetOwner()) == (7, None)
    truck.SetMoney(500)
    truck.SetMoneyType(2)
    truck.SetMode(-3)
    truck.SetIsDisappear(256)
    truck.SetLastUnderAttackNotifyTick(99)
    assert (truck.GetMoney(), truck.GetMoneyType(), truck.GetMode()) == (500, 2, -3)
    assert (truck.GetIsDisappear(), truck.GetLastUnderAttackNotifyTick()) == (0, 99)
    truck.SetName(b"Cart")
    assert truck.GetName() == b"Cart" and truck.IsAlive() is True
    truck.SetName(None)
    assert truck.GetName() == b""
    # Its summon methods work on it as on any summon.
    truck.SetLV(9)
    assert truck.GetLV() == 9
    truck.Reborn(12, 11, False)
    truck.SetDead(1, 2, 3)
    # Dead in place, still listed.
    assert m.FindTruckByID(70).this == truck.this and truck.GetPosX() == 12
    kept["truck"] = truck


def test_a_truck_that_disappears_is_refused():
    truck = kept["truck"]
    truck.Disappear()
    assert fails(truck.GetMoney)
    assert fails(truck.GetLV)
    assert G.IPY_GameNPCManager().GetTruckCount() == 0


def test_truck_reports():
    truck = G.IPY_GameNPCManager().AddPlayerTruck(7)
    truck.SetNPCTypeID(1002)
    truck.SetOwner(player(7))
    truck.SetName(b"Cart66")
    truck.GameServer_Sync_TruckAppear()
    truck.GameServer_Sync_TruckState(258)
    truck.GameServer_TruckMsg(7)
    truck.GameServer_Sync_TruckMapID()


def pets():
    manager = probe.ProbedPetMgr()
    assert isinstance(manager, G.IPY_RolePetMgr), manager
    return manager


def test_a_pet_list():
    mgr = pets()
    assert mgr.PetList_Cnt() == 0 and mgr.GetFightPet() is None
    added = [mgr.PetList_Add(1002) for _ in range(3)]
    assert [p.GetID() for p in added] == [71, 72, 73]
    assert all(type(p) is G.IPY_RolePet for p in added)
    for index in (-1, 3):
        assert mgr.PetList_At(index) is None
    assert mgr.PetList_Find(72).this == added[1].this and mgr.PetList_Find(99) is None
    # The free index 1 is taken again and the list is in index order.
    mgr.PetList_Delete(72)
    assert mgr.PetList_Find(72) is None
    again = mgr.PetList_Add(1002)
    assert again.GetID() == 72
    assert [mgr.PetList_At(i).GetID() for i in range(3)] == [71, 72, 73]
    m = G.IPY_GameNPCManager()
    assert m.FindPetByID(73).this == added[2].this and m.FindPetByID(99) is None
    assert m.GetPetAt(m.GetPetCount()) is None and m.GetPetAt(-1) is None
    # A deleted pet's kept view is refused; so is a released one's.
    assert fails(added[1].GetGrade)
    mgr.PetList_SetFree(73)
    assert fails(added[2].GetGrade)
    mgr.PetList_Delete(99)
    mgr.PetList_SetFree(99)
    assert mgr.PetList_Cnt() == 2


def test_a_full_pet_list():
    mgr = pets()
    for _ in range(5):
        assert mgr.PetList_Add(1002) is not None
    assert mgr.PetList_Add(1002) is None
    assert mgr.PetList_Cnt() == 5


def test_a_pets_record():
    pet = pets().PetList_Add(1002)
    assert pet.GetRolePetPackIndex() == 22
    record = pet.GetRolePet()
    assert (record.PetID, record.PlayerID, record.NPCID, record.PetIndex, record.Pos) == (71, 7, 1002, 0, 1)
    record.Friendliness = 70000
    record.BindType = 300
    record.Name = b"Rex"
    record.Exp = -5
    record.BattlePower = 4294967295
    record.PetID = 99
    record.PetIndex = 3
    pet.SetRolePet(record)
    back = pet.GetRolePet()
    assert (back.Friendliness, back.BindType, back.Name, back.Exp) == (4464, 44, b"Rex", -5)
    assert (back.BattlePower, back.PetID) == (4294967295, 99)
    # The object ID and the pack index (taken at the first call) stay.
    assert pet.GetID() == 71 and pet.GetRolePetPackIndex() == 22
    record.Clear()
    assert (record.PetID, record.Name, record.BattlePower) == (0, b"", 0)
    try:
        record.AIMode = 256
    except OverflowError:
        pass
    else:
        raise AssertionError("AIMode took 256")
    try:
        record.Name = b"x" * 25
    except TypeError as e:
        assert "tagIPY_RolePet_Name_set" in str(e), e
    else:
        raise AssertionError("Name took 25 bytes")
    try:
        pet.SetRolePet(None)
    except ValueError as e:
        assert "invalid null reference" in str(e), e
    else:
        raise AssertionError("SetRolePet took None")


def test_battle_points():
    pet = pets().PetList_Add(1002)
    prop = G.tagIPY_PetBattleProp()
    assert (prop.STR, prop.PNE, prop.PHY, prop.CON, prop.GetLength()) == (0, 0, 0, 0, 16)
    data = b"\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\xff\xff\xff\xff"
    assert prop.ReadData(data, 16) == 16
    assert (prop.STR, prop.PNE, prop.PHY, prop.CON) == (1, 2, 3, -1)
    pet.SetBattleProp(prop)
    got = pet.GetBattleProp()
    assert (got.STR, got.CON) == (1, -1)
    prop.Clear()
    assert prop.STR == 0 and pet.GetBattleProp().STR == 1
    # A short text is read as far as it goes, never past it.
    assert prop.ReadData(b"\x05") == 16
    assert (prop.STR, prop.PNE) == (5, 0)
    assert prop.ReadData(data, 8) == 16
    # Its bytes come back as an owned object the scripts cannot read, a new
    # one per call; letting both go frees nothing and loses nothing.
    first, second = prop.GetBuffer(), prop.GetBuffer(7)
    assert first is not second and first.own() and "String *" in repr(first)
    del first, second
    text = overload_error(prop.GetBuffer, 1, 2)
    assert "tagIPY_PetBattleProp::GetBuffer(int)" in text and "tagIPY_PetBattleProp::GetBuffer()" in text, text
    # No operation of the server sets a pet's pet-data record.
    assert pet.GetPetData() is None


def test_pet_values():
    pet = pets().PetList_Add(1002)
    pet.SetBattleValEx2(9)
    assert (pet.GetBattleValEx2(), pet.GetSkillAtkRate()) == (9, 0)
    names = ["SkillAtkRate", "LuckyHitRate", "LuckyHitVal", "GreatHitRate", "GreatHitVal", "KillBackHP",
             "KillBackMP", "DamageReduceRate", "DamageBackRate", "GoldFoundRate", "IgnoreDefRate",
             "BattleValEx1", "BattleValEx2", "BattleValEx3", "BattleValEx4", "BattleValEx5"]
    for i, name in enumerate(names):
        getattr(pet, "Set" + name)(i - 3)
    assert [getattr(pet, "Get" + name)() for name in names] == [i - 3 for i in range(len(names))]
    pet.SetIsBattle(257)
    pet.SetTrainType(2)
    pet.SetTraining(True)
    pet.SetLastSummonTick(-7)
    pet.SetMaxHP(500, 1)
    assert (pet.GetIsBattle(), pet.GetTrainType(), pet.IsTraining(), pet.GetLastSummonTick()) == (1, 2, True, -7)
    assert (pet.GetMaxHP(), pet.GetMaxHPEx()) == (500, 1)
    assert pet.GetPassiveBuf().this == pet.GetPassiveBuf().this
    pet.GetPassiveBuf().AddBuff(5002, 0, 0, 0)
    assert pet.GetPassiveBuf().GetBuffCount() == 1
    assert pet.GetUseSkill() is None
    pet.SetUseSkill(None)
    pet.View_PetDetail(None)
    pet.View_PetDetail(player(7))


def test_pet_refreshes():
    pet = pets().PetList_Add(1002)
    pet.SetQualityLV(5)
    pet.SetQualityLV(6, False)
    pet.SetGrade(5)
    pet.SetLeftPoints(70000)
    assert (pet.GetQualityLV(), pet.GetGrade(), pet.GetLeftPoints()) == (6, 5, 4464)
    pet.Sync_RefreshProp(300, 1, False)
    text = overload_error(pet.SetGrade)
    assert "IPY_RolePet::SetGrade(int,bool)" in text and "IPY_RolePet::SetGrade(int)" in text, text


def test_a_pet_summoned_and_recalled():
    mgr = pets()
    pet = mgr.PetList_Add(1002)
    pet.Summon(11, 11)
    assert pet.GetIsSummon() is True and mgr.GetFightPet().this == pet.this
    pet.SetDead(0, 0, 0)
    assert pet.GetIsSummon() is False and mgr.GetFightPet() is None
    # Recalled, not freed: its view still answers.
    assert pet.GetID() == 71


# ---- Refresh groups and the NPC manager's lookups ----------------------------


def test_a_refresh_group():
    m = G.IPY_GameNPCManager()
    assert m.GetCustomNPCRefreshCount() == 1
    group = m.GetCustomNPCRefreshAt(0)
    assert type(group) is G.IPY_CustomNPCRefresh and m.GetCustomNPCRefreshAt(0).this == group.this
    assert m.GetCustomNPCRefreshAt(1) is None and m.GetCustomNPCRefreshAt(-1) is None
    assert (group.GetRefreshMark(), group.GetCount(), group.GetNewBornNPCCount()) == (1, 0, 0)
    # A count of 0 takes the point's total (2).
    group.Refresh(1002, 10, 0)
    assert (group.GetCount(), group.GetNewBornNPCCount(), group.GetRefreshTick()) == (2, 2, 70000)
    born = [group.GetNewBornNPCAt(i) for i in range(2)]
    assert all(type(b) is G.IPY_SummonNPC for b in born)
    assert [group.GetAt(i).this for i in range(2)] == [b.this for b in born]
    assert m.FindSummonNPCByID(born[0].GetID()).this == born[0].this
    for index in (-1, 2):
        assert group.GetAt(index) is None and group.GetNewBornNPCAt(index) is None
    # A second refresh forgets the new-born of the first, not its NPCs.
    group.Refresh(1002, 10, 1, False)
    assert (group.GetCount(), group.GetNewBornNPCCount()) == (3, 1)
    group.Refresh(999999, 10, 1)
    assert (group.GetCount(), group.GetNewBornNPCCount()) == (3, 0)
    group.SetRefreshTick(-1)
    assert group.GetRefreshTick() == -1
    text = overload_error(group.Refresh, 1002)
    assert "IPY_CustomNPCRefresh::Refresh(int,int,int,bool)" in text, text
    assert "IPY_CustomNPCRefresh::Refresh(int,int,int)" in text, text
    # One of its NPCs dies: it leaves the group, at the pass's tick.
    born[0].SetDead(0, 0, 0)
    assert (group.GetCount(), group.GetDeleteTick()) == (2, 70000)


def test_the_refresh_point_as_text():
    # After the wolf (NPC 1), NPC 2 stands at the sample's first point of map
    # 101 and NPC 3 at its second.
    first, placed = npc(2), npc(3)
    assert placed.GetRefreshPos() == b"25,8;26,9;27,10"
    assert placed.GetPatrolPos() == b"24,8;28,8;28,12;24,12"
    assert (first.GetRefreshPos(), first.GetPatrolPos()) == (b"10,10", b"")


def test_an_npc_without_a_refresh_point_has_no_text():
    assert (wolf().GetRefreshPos(), wolf().GetPatrolPos()) == (b"", b"")


def test_an_npcs_skills():
    w = wolf()
    skills = w.GetSkillManager()
    assert isinstance(skills, S.IPY_SkillManager) and w.GetSkillManager().this == skills.this
    kept["skills"] = skills.GetSkillCount()
    assert skills.FindSkillBySkillTypeID(51) is None
    assert skills.LearnSkillByID(5002) is True
    assert w.GetSkillManager().GetSkillCount() == kept["skills"] + 1


def test_an_unbound_drop_list_has_no_npc_data():
    assert fails(G.IPY_NPCDrop().GetNPCData)
