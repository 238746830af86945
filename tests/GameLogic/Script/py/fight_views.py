# The views of fighting objects in _IPY_GameObj through their script-side
# proxy: hurt lists and buffs, the way game scripts use them.
# FightViewsTest.cpp builds the world (a copy with player 7 at (10, 10) and
# the wolf, NPC 1 of type 1002, born beside it) and checks the packets, log
# lines and trace points each function leaves.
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
