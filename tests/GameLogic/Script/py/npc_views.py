# The NPC view and the NPC facades of _IPY_GameObj through their script-side
# proxy, the way game scripts use them. NPCViewTest.cpp builds the world (a
# copy with player 7 at (10, 10), the wolf, NPC 1, born beside it and the wolf
# king, NPC 2, a boss, born far off) and checks the packets, log lines and
# trace points each function leaves.
import IPY_GameObj as G
from gameobj_views import fails, player
from view_checks import overload_error

kept = {}


def npc(npc_id):
    view = G.IPY_GameNPCManager().FindNPCByID(npc_id)
    assert view is not None, npc_id
    return view


def test_unbound_view_fails_its_frame():
    view = G.IPY_NPC()
    assert view.GetInstance() is None
    # Its own methods assert the NPC, the inherited ones the map object.
    assert fails(view.GetLV)
    assert fails(view.GetDestPosX)
    # Bound through another view's handle it works on the same NPC.
    view.SetInstance(npc(1).GetInstance())
    assert view.GetLV() == 5 and view.GetDestPosX() == npc(1).GetDestPosX()


def test_manager_lookups():
    m = G.IPY_GameNPCManager()
    assert m.GetNPCCount() == 2
    assert [m.GetNPCByIndex(i).GetID() for i in range(2)] == [1, 2]
    assert all(type(m.GetNPCByIndex(i)) is G.IPY_NPC for i in range(2))
    for index in (-1, 2):
        assert m.GetNPCByIndex(index) is None
    assert m.GetNormalNPCAt(-1) is None and m.GetNormalNPCAt(1) is None
    assert m.FindNPCByID(2).GetNPCID() == 1003
    assert m.FindNPCByID(99) is None
    assert (m.GetNormalNPCCount(), m.GetBossCount()) == (1, 1)
    assert m.GetNormalNPCAt(0).GetName() == b"Wolf"
    assert m.GetBossAt(0).GetName() == b"WolfKing"
    assert m.GetBossAt(1) is None
    assert m.GetNPCCountByGWIndex(0) == 2
    assert m.GetNPCByIndexByGWIndex(0, 1).GetID() == 2
    assert m.GetNPCByIndexByGWIndex(0, 2) is None
    assert (m.GetActiveNPCCount(), m.GetActiveNPCByIndex(0).GetID(), m.GetActiveNPCByIndex(1)) == (1, 2, None)
    assert (m.GetSummonNPCCount(), m.GetTruckCount(), m.GetPetCount()) == (0, 0, 0)
    assert (m.GetCustomNPCRefreshCount(), m.GetNPCDropCount()) == (0, 0)
    # One view per NPC, whatever list it is found through.
    assert m.FindNPCByID(1).this == m.GetNPCByIndex(0).this == m.GetNormalNPCAt(0).this
    # A copy index outside the pool fails on the copy.
    assert fails(m.GetNPCCountByGWIndex, 1)


def test_manager_without_a_current_copy():
    m = G.IPY_GameNPCManager()
    assert fails(m.GetNPCCount)
    assert fails(m.FindNPCByID, 1)
    # The indexed methods do not need a current copy.
    assert m.GetNPCCountByGWIndex(0) == 2


def test_type_values_and_state():
    wolf, king = npc(1), npc(2)
    rows = [
        ("GetLV", 5, 12), ("GetBaseMinAtk", 12, 40), ("GetBaseMaxAtk", 18, 60), ("GetBaseDef", 6, 20),
        ("GetBaseHit", 90, 120), ("GetBaseAtkInterval", 1200, 1000), ("GetBaseMaxHP", 300, 4000),
        ("GetBaseOrgSpeed", 300, 250), ("GetAtkDist", 1, 2), ("GetIsBoss", 0, 2), ("GetExp", 40, 600),
        ("GetSight", 6, 8), ("GetNPCID", 1002, 1003), ("GetType", 2, 2), ("GetGameNPCObjType", 0, 0),
        ("GetHurtType", 1, 1),
    ]
    for name, of_wolf, of_king in rows:
        assert (getattr(wolf, name)(), getattr(king, name)()) == (of_wolf, of_king), name
    assert (wolf.GetPosX(), wolf.GetPosY(), wolf.GetID()) == (11, 10, 1)
    # Values kept in fewer bits come back cut.
    for setter, getter, value, back in [
        ("SetHPRestore", "GetHPRestore", 70000, 4464),
        ("SetOrgSpeed", "GetOrgSpeed", 70000, 4464),
        ("SetCurPatrolIndex", "GetCurPatrolIndex", 300, 44),
        ("SetCurMoveType", "GetCurMoveType", 300, 44),
    ]:
        getattr(wolf, setter)(value)
        assert getattr(wolf, getter)() == back, getter
    # The NPC type's value unless the NPC is made unattackable.
    wolf.SetCanAttack(False)
    assert wolf.GetCanAttack() == 0
    wolf.SetCanAttack(True)
    assert wolf.GetCanAttack() == 1
    wolf.SetIsNeedProcess(True)
    assert wolf.GetIsNeedProcess() is True
    assert wolf.GetCanDrop() is False
    wolf.SetCurLV(0, False)
    assert wolf.GetCurLV() == 5
    for tick_setter in ("SetActionTick", "SetAttackTick", "SetRestoreTime", "SetUseSkillTick"):
        getattr(wolf, tick_setter)(-5)
        assert getattr(wolf, tick_setter.replace("Set", "Get"))() == -5, tick_setter
    wolf.SetCurAction(4)
    wolf.ChangeAction(6)
    assert (wolf.GetCurAction(), wolf.GetLastAction()) == (6, 4)
    # No refresh point: zeros and no position.
    assert (wolf.GetRefreshID(), wolf.GetMapID(), wolf.GetRefreshPosCount(), wolf.GetPatrolPosCount()) == (0, 0, 0, 0)
    assert wolf.GetRefreshPosAt(0) is None and wolf.GetPatrolPosAt(0) is None


def test_hp_words():
    wolf = npc(1)
    # The two words cross as they are stored, never joined.
    for hp, hp_ex in [(5, 1), (-2**31, 0), (-1, 0), (0, 7)]:
        wolf.SetHP(hp, hp_ex)
        assert (wolf.GetHP(), wolf.GetHPEx(), wolf.IsAlive()) == (hp, hp_ex, True)
    wolf.SetHP(0, 0)
    assert wolf.IsAlive() is False
    wolf.SetMaxHP(-1, 3)
    assert (wolf.GetMaxHP(), wolf.GetMaxHPEx()) == (-1, 3)
    text = overload_error(wolf.SetHP, 1)
    assert "Wrong number or type of arguments for overloaded function 'IPY_NPC_SetHP'." in text, text
    assert "IPY_NPC::SetHP(int,int,bool)" in text and "IPY_NPC::SetHP(int,int)" in text, text


def test_refreshes_to_the_viewers():
    wolf = npc(1)
    wolf.SetHP(9, 0)             # nobody told
    wolf.SetHP(9, 1, True)       # code 29
    wolf.SetCurLV(13, False)     # nobody told
    wolf.SetCurLV(12)            # code 8
    wolf.SetModelMark(2**32 - 1)  # code 119, always
    assert wolf.GetModelMark() == 2**32 - 1
    wolf.Notify_MaxHP()          # code 28


def test_battle_attributes_and_forbidden_skills():
    wolf = npc(1)
    names = ["Def", "MinAtk", "MaxAtk", "MAtkMin", "MAtkMax", "MDef", "Hit", "PoisionAtk", "FireAtk", "IceAtk",
             "ThunderAtk", "WindAtk", "PoisionDef", "FireDef", "IceDef", "ThunderDef", "WindDef", "Miss",
             "SuperHit", "AbsorbHP", "AbsorbHPPercent", "AbsorbMP", "AbsorbMPPercent", "Rebound", "ReboundPercent",
             "AbsorbMask", "HurtHPAbsorb", "IgnoreDef", "DefanceAbsorb", "AtkAbsorb", "AtkInterval", "MaxMP",
             "SuperHitRate", "DamReduce", "MDamReduce", "HPRestorePer", "ReboundReducePercent", "SlashRate",
             "SlashValue", "SlashPer", "MPRestorePer", "AbnormalState"]
    for i, name in enumerate(names):
        getattr(wolf, "Set" + name)(1000 + i)
    assert [getattr(wolf, "Get" + name)() for name in names] == [1000 + i for i in range(len(names))]
    wolf.ResetNPCBattleState()
    assert (wolf.GetMinAtk(), wolf.GetMaxAtk(), wolf.GetDef(), wolf.GetHit()) == (12, 18, 6, 90)

    wolf.ForbiddenSkillTypeList_Clear()
    for t in (5, 3, 5):
        wolf.ForbiddenSkillTypeList_Append(t)
    assert wolf.ForbiddenSkillTypeList_Count() == 2
    assert [wolf.ForbiddenSkillTypeList_At(i) for i in (-1, 0, 1, 2)] == [-1, 3, 5, -1]
    assert (wolf.ForbiddenSkillTypeList_IndexOf(5), wolf.ForbiddenSkillTypeList_IndexOf(9)) == (1, -1)
    wolf.ForbiddenSkillTypeList_Delete(3)
    assert wolf.ForbiddenSkillTypeList_At(0) == 5
    wolf.ForbiddenSkillTypeList_Clear()
    assert wolf.ForbiddenSkillTypeList_Count() == 0


def test_actions_and_notices():
    wolf = npc(1)
    wolf.ResetPos(12, 13)
    wolf.ResetPos(12, 13, -3)
    assert (wolf.GetPosX(), wolf.GetPosY()) == (12, 13)
    wolf.NotifyAll(b"\x01\x02\x03\x04", 2)
    # A length past the text is cut to it; no bytes left sends nothing.
    wolf.NotifyAll(b"ab", 10)
    # The bytes as they are, zero bytes included.
    wolf.NotifyAll(b"\x05\x00\x07", 3)
    wolf.NotifyAll(b"cd", -1)
    wolf.NotifyAll(b"cd", 0)
    wolf.NotifyAll(None, 2)
    wolf.View_UseSkill(0x15001)
    wolf.Sync_NPCShout(2**32 - 2)
    text = overload_error(wolf.ResetPos, 1)
    assert "IPY_NPC::ResetPos(int,int,int)" in text and "IPY_NPC::ResetPos(int,int)" in text, text


def test_death_and_rebirth():
    wolf = npc(1)
    wolf.SetDead(1, 2, 3)
    assert wolf.IsAlive() is False
    wolf.Reborn(11, 10, False)
    assert wolf.IsAlive() is True
    wolf.SetDead(0, 0, 0)
    wolf.Reborn(11, 10)
    assert (wolf.GetPosX(), wolf.GetHP(), wolf.GetHPEx()) == (11, 300, 0)


def test_carried_players_and_viewers():
    wolf, p = npc(1), player(7)
    wolf.AddCarryPlayer(p)
    wolf.AddCarryPlayer(p)
    assert wolf.GetCarryCount() == 1
    assert wolf.GetCarryByIndex(0).GetPlayerID() == 7
    assert wolf.GetCarryByIndex(1) is None and wolf.GetCarryByIndex(-1) is None
    assert fails(wolf.AddCarryPlayer, None)
    assert fails(wolf.PutDownPlayer, G.IPY_Player())
    wolf.PutDownAllPlayer()
    assert wolf.GetCarryCount() == 0
    wolf.PutDownPlayer(p)  # logged: not carried
    # Player 7 stands beside the wolf and sees it.
    assert (wolf.GetAttentionCount(), wolf.GetAttentionPlayersCount()) == (1, 1)
    assert wolf.GetAttentionPlayerByIndex(0).GetPlayerID() == 7
    assert wolf.GetAttentionPlayerByIndex(1) is None and wolf.GetAttentionPlayerByIndex(-1) is None


def test_attention_of_a_viewer_still_loading():
    wolf = npc(1)
    assert wolf.GetAttentionPlayersCount() == 1
    assert wolf.GetAttentionPlayerByIndex(0) is None


def test_summons():
    wolf, m = npc(1), G.IPY_GameNPCManager()
    assert wolf.AddSummonCount(0, 1002, 3) is False
    assert wolf.GetSummonCount() == 0
    assert wolf.AddSummonCount(2, 1002, 3) is True
    assert (wolf.GetSummonCount(), m.GetSummonNPCCount(), m.GetNPCCount()) == (2, 2, 4)
    assert wolf.SetSummonCount(1, 1002, 3) is True
    assert wolf.GetSummonCount() == 1
    wolf.ClearSummon()
    assert wolf.GetSummonCount() == 0
    assert wolf.AddSummonCount(1, 999999, 3) is False


def test_hate_of_other_npcs():
    wolf = npc(1)
    assert wolf.GetAngryNPCCount() == 1
    king = wolf.GetAngryNPCByIndex(0)
    assert type(king) is G.IPY_NPC and king.GetID() == 2
    assert wolf.GetAngryNPCByIndex(1) is None and wolf.GetAngryNPCByIndex(-1) is None


def test_keep_a_view():
    kept["wolf"] = npc(1)


def test_a_kept_view_of_a_reused_npc_is_refused():
    assert fails(kept["wolf"].GetLV)
    # The NPC object is another NPC now, with a view of its own.
    assert G.IPY_GameNPCManager().GetNPCByIndex(0).this != kept["wolf"].this


def test_init_takes_a_type():
    wolf = npc(1)
    wolf.Init(1003)
    assert (wolf.GetNPCID(), wolf.GetMinAtk()) == (1003, 40)
    wolf.Init(999999)  # logged; the NPC keeps its type
    assert wolf.GetNPCID() == 1003


def test_all_copies_trucks():
    trucks = G.IPY_AllFbNPCManager()
    assert trucks.GetTruckCount() == 0
    trucks.Clear()
    assert trucks.GetTruckCount() == 0


def test_hate_list_entries():
    wolf = npc(1)
    angry = wolf.GetNPCAngry()
    assert type(angry) is G.IPY_NPCAngry and angry.this == wolf.GetNPCAngry().this
    angry.Init(4)
    assert angry.GetAngryCount() == 4
    assert angry.GetAngryValueTag(4) is None and angry.GetAngryValueTag(-1) is None
    # A cleared list: the first entry is the one of ID 0 and type 0.
    first = angry.GetAngryValueTag(0)
    assert type(first) is G.IPY_NPCAngrityValue
    assert angry.FindNPCAngry(0, 0).this == first.this
    for i, value in enumerate([5, 0, 9, 5]):
        entry = angry.GetAngryValueTag(i)
        entry.SetObjID(100 + i)
        entry.SetObjType(2)
        entry.SetAngryValue(value, i)
        entry.SetIsDisable(i)
    angry.Resort(77)
    assert [angry.GetAngryValueTag(i).GetAngryValue() for i in range(4)] == [9, 5, 5, 0]
    assert angry.GetAngryValueTag(0).GetObjID() == 102
    assert (angry.GetAngryValueTag(0).GetAngryValueEx(), angry.GetAngryValueTag(0).GetIsDisable()) == (2, 2)
    assert angry.GetLastResortTick() == 77
    angry.SetLastResortTick(-3)
    assert angry.GetLastResortTick() == -3
    # The free entry (value 0) is taken by the next new target, whose ID it
    # gets; an angry value of 0 leaves it free for the one after.
    angry.AddAngry(555, 2, 0, 4)
    assert angry.FindNPCAngry(555, 2) is not None
    angry.AddAngry(556, 2, 8, 0)
    assert angry.FindNPCAngry(555, 2) is None and angry.FindNPCAngry(556, 2).GetAngryValue() == 8
    # Hate adds up on the target's entry.
    angry.AddAngry(102, 2, 1, 1)
    assert (angry.FindNPCAngry(102, 2).GetAngryValue(), angry.FindNPCAngry(102, 2).GetAngryValueEx()) == (10, 3)
    # A full list drops a new target.
    angry.AddAngry(999, 2, 1, 0)
    assert angry.FindNPCAngry(999, 2) is None
    angry.DeleteAngry(102, 2)
    assert angry.FindNPCAngry(102, 2) is None
    # Init with the same count keeps the entries and their views, zeroed.
    kept["entry"] = angry.GetAngryValueTag(0)
    angry.Init(4)
    assert angry.GetLastResortTick() == 0
    assert (kept["entry"].GetObjID(), kept["entry"].GetAngryValue()) == (0, 0)
    # Another count replaces them: a kept entry view is refused.
    angry.Init(2)
    assert angry.GetAngryCount() == 2
    assert fails(kept["entry"].GetObjID)


def test_hate_reaches_its_target():
    angry = npc(1).GetNPCAngry()
    angry.Init(3)
    angry.AddAngry(7, 1, 10, 0)
    angry.AddAngry(2, 2, 4, 0)


def test_hate_forgotten():
    angry = npc(1).GetNPCAngry()
    angry.DeleteAngry(7, 1)


def test_unbound_hate_views_fail_their_frame():
    assert fails(G.IPY_NPCAngry().GetAngryCount)
    assert fails(G.IPY_NPCAngrityValue().SetAngryValue, 1, 2)


def test_no_drop_lists():
    m = G.IPY_GameNPCManager()
    assert (m.GetNPCDropCount(), m.GetNPCDrop(0), m.FindDropByNPCTypeID(1002)) == (0, None, None)
    assert npc(1).GetNPCDrop() is None
    assert fails(G.IPY_NPCDrop().IsInited)
    assert fails(G.IPY_DropItemProperty().GetItemID)


def test_refresh_point_of_a_placed_npc():
    placed = npc(3)
    assert (placed.GetRefreshID(), placed.GetMapID(), placed.GetRefreshType()) == (77, 101, 1)
    assert (placed.GetRefreshTotal(), placed.GetRefreshCount(), placed.GetRefreshTime()) == (4, 3, 30000)
    assert (placed.GetStartTime(), placed.GetEndTime()) == (11, 22)
    assert (placed.GetMinStopTime(), placed.GetMaxStopTime(), placed.GetRefreshTimeType()) == (2000, 5000, 2)
    assert (placed.GetRefreshPosCount(), placed.GetPatrolPosCount()) == (2, 1)
    # The library's own records, handed out bare.
    assert placed.GetRefreshPosAt(1) is not None and placed.GetPatrolPosAt(0) is not None
    assert placed.GetRefreshPosAt(2) is None and placed.GetPatrolPosAt(-1) is None
    # These two name no call.
    placed.GetLV()
    placed.GetRefreshPosAt(0)
    assert fails(G.IPY_NPC().GetPatrolPosAt, 0)


def test_kinds_through_the_plain_view():
    m, trucks = G.IPY_GameNPCManager(), G.IPY_AllFbNPCManager()
    # A summon, the truck of player 7 (ID 70) and its first pet (ID 71):
    # each answers its own kind through the plain NPC view.
    kinds = {}
    for i in range(m.GetNPCCount()):
        view = m.GetNPCByIndex(i)
        assert type(view) is G.IPY_NPC
        kinds[view.GetID()] = view.GetGameNPCObjType()
    assert kinds == {1: 0, 2: 0, 3: 1, 70: 2, 71: 3}, kinds
    assert (m.GetSummonNPCCount(), m.GetTruckCount(), m.GetPetCount()) == (1, 1, 1)
    assert m.FindNPCByID(70).GetGameObjType() == 2
    assert trucks.GetTruckCount() == 1
    # Clear forgets the map's list only: the copy keeps its truck.
    trucks.Clear()
    assert (trucks.GetTruckCount(), m.GetTruckCount()) == (0, 1)
