# The object views of _IPY_GameObj through their script-side proxy, the way
# game scripts use them. GameObjViewTest.cpp builds the world (a copy with
# players 1 and 2 standing near each other, player 3 farther off) and checks
# the packets and log lines each function causes.
import IPY_GameObj as G


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def fails(call, *args):
    try:
        call(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return True
    return False


def test_unbound_views_fail_their_frame():
    # (view, method, arguments): each call fails as the frame says.
    rows = [
        (G.IPY_GameObj(), "GetPosX", ()),
        (G.IPY_GameObj(), "SetDict", (b"k", 1)),
        (G.IPY_Player(), "GetLV", ()),
        (G.IPY_Player(), "GetPosX", ()),
        (G.IPY_Player(), "GetDestPosX", ()),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    assert G.IPY_Player().GetInstance() is None


def test_a_player_view_bound_only_as_a_map_object():
    view = G.IPY_Player()
    view.SetObjInstance(player(2).GetBaseInstance())
    # The inherited methods work on the map object, the replaced ones do not.
    assert view.GetDestPosX() == player(2).GetDestPosX()
    assert fails(view.GetPosX)


def test_one_view_per_player_and_its_base_view():
    first, second = player(1), player(1)
    assert first.this == second.this
    assert first.GetInstance() is not None
    # SetInstance binds both pointers.
    own = G.IPY_Player()
    own.SetInstance(first.GetInstance())
    assert own.GetPlayerID() == 1 and own.GetBaseInstance() == first.GetBaseInstance()
    # What sight lists hand out is the player's base view, not its player view.
    seer = player(2)
    seer.RefreshView()
    seen = [seer.GetInSightObjByIndex(i) for i in range(seer.GetInSightObjCount())]
    assert all(type(v) is G.IPY_GameObj for v in seen)
    assert 1 in [v.GetID() for v in seen]
    assert seer.GetInSightObjByIndex(seer.GetInSightObjCount()) is None
    assert seer.GetInSightObjByIndex(-1) is None
    base = [v for v in seen if v.GetID() == 1][0]
    assert base.this != first.this
    assert base.GetGameObjType() == 1 and base.GetPosX() == first.GetPosX()


def test_tick_table_and_dictionary():
    p = player(1)
    p.SetTickTypeCount(3)
    assert p.GetTickTypeCount() == 3
    assert [p.GetTickByType(i) for i in range(3)] == [0, 0, 0]
    p.SetTickByType(1, 500)
    p.SetTickByType(-1, 7)
    p.SetTickByType(3, 7)
    assert [p.GetTickByType(i) for i in (-1, 0, 1, 2, 3)] == [-1, 0, 500, 0, -1]
    p.ClearAllTick()
    assert p.GetTickByType(1) == 0
    assert p.GetDictByKey(b"never") == 0
    p.SetDict(b"k", 1)
    p.SetDict(b"k", 9)
    assert p.GetDictByKey(b"k") == 9


def test_sight_settings_and_alliances():
    a, b = player(1), player(2)
    a.RefreshView()
    assert a.CanSeeOther(b) is True
    assert a.CanSeeOther(None) is False
    assert a.CanSeeOther(G.IPY_GameObj()) is False
    a.SetIsBlind(True)
    assert a.GetIsBlind() is False
    a.SetSightLevel(3)
    assert a.GetSightLevel() == 3
    a.SetSightLevel(0)
    a.SetIsDefVisible(5)
    assert a.GetIsDefVisible() == 1
    a.AddAllianceSight(b)
    a.AddAllianceSight(b)
    a.AddAllianceSight(None)
    assert a.GetAllianceSightCount() == 1
    assert a.GetAllianceSightAt(0).GetID() == 2
    assert a.GetAllianceSightAt(1) is None
    a.DeleteAllianceSightByIndex(4)
    assert a.GetAllianceSightCount() == 1
    a.DeleteAllianceSightByIndex(0)
    assert a.GetAllianceSightCount() == 0
    a.SetSight(0)
    assert a.GetIsBlind() is True
    assert a.GetInSightObjCount() == 0


def test_walk():
    p = player(1)
    assert p.GetPosX() == 10 and p.GetPosY() == 10
    p.ChangePos(11, 10)
    assert (p.GetPosX(), p.GetPosY()) == (11, 10)
    assert p.Move(15, 10) is True
    assert p.IsMoving() is True
    assert (p.GetDestPosX(), p.GetDestPosY()) == (15, 10)
    assert (p.GetStartPosX(), p.GetStartPosY()) == (11, 10)
    p.StopMove()
    assert p.IsMoving() is False
    # A destination outside the map: the player stands still.
    assert p.Move(4000, 10) is False
    assert p.IsMoving() is False


def test_base_stop_on_a_player():
    p = player(1)
    p.SetCurMoveType(4)
    base = G.IPY_GameObj()
    base.SetObjInstance(p.GetBaseInstance())
    base.StopMove()
    assert p.GetCurMoveType() == 0


def test_login_steps():
    p = player(1)
    p.Sync_ClientPlayerLogin()
    p.SetVisible(True)
    assert p.GetVisible() is True
    p.SetInitOK(False)
    assert p.GetInitOK() is False
    p.SetInitOK(True)
    assert p.GetInitOK() is True
    p.EndLoadMap()
    p.SetMapLoadOK(True)
    assert p.GetMapLoadOK() is True
    p.BalanceServer_PlayerLoginInitOK()
    p.Sync_ClientTick()


def test_login_values():
    p = player(1)
    p.SetLogoffTime(b"0123456789" * 4)
    assert p.GetLogoffTime() == b"012345678901234567890123456789"
    before = p.GetBasePlayerType()
    p.SetBasePlayerType(before + 3)
    assert p.GetBasePlayerType() == before
    p.SetIsNeedProcess(7)
    assert p.GetIsNeedProcess() is True
    p.SetIsNeedProcess(0)
    assert p.GetIsNeedProcess() is False
    p.SetOfflineMinutes(90)
    assert p.GetOfflineMinutes() == 90
    p.SetOnlineTime(1234)
    assert p.GetOnlineTime() == 1234


def test_requests_to_the_gameserver():
    p = player(1)
    p.GameServer_LineState()
    p.GameServer_QueryPlayerByID(2, 77, b"OnFound", b"cmdXYZ", 3)
    p.GameServer_QueryPlayerByID(1, 5, b"F", b"ab", 40)
    p.GameServer_GMCmd(b"add 1")


def test_refresh_batch():
    p = player(1)
    p.BeginRefreshState()
    p.SendPropertyRefresh(8, 30, 0, True)
    p.EndRefreshState()
    p.SendPropertyRefresh(8, 31, 0, True)
    p.SendPropertyRefresh(8, 32, 0, True, False)
    p.SendPropertyRefresh(8, 33, 0, False)
    p.SendGameServerRefreshState(0x108, 5, 6)


def test_refresh_overload_error():
    p = player(1)
    try:
        p.SendPropertyRefresh(8, 1)
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("no error")
    assert "Wrong number or type of arguments for overloaded function 'IPY_Player_SendPropertyRefresh'." in text, text
    assert "IPY_Player::SendPropertyRefresh(int,int,int,bool,bool)" in text, text
    assert "IPY_Player::SendPropertyRefresh(int,int,int,bool)" in text, text


def test_actions_and_attack():
    a, b = player(1), player(2)
    a.SetPlayerAction(4)
    a.SetPlayerAction(0)
    assert (a.GetPlayerAction(), a.GetPlayerLastAction()) == (0, 4)
    a.SetActionObj(b)
    assert a.GetActionObj().GetID() == 2 and type(a.GetActionObj()) is G.IPY_GameObj
    assert a.GetActionPlayer().GetPlayerID() == 2
    a.SetActionObj(None)
    assert a.GetActionObj() is None and a.GetActionPlayer() is None
    a.SetMoveCount(3)
    a.SetMoveDistDiff(-4)
    assert (a.GetMoveCount(), a.GetMoveDistDiff()) == (3, -4)
    a.BaseAttack(1, 300, 3, 4, 5, 6, 7, 8)
    assert a.GetPlayerAction() == 2
    assert a.GetPlayerAttackTick() == 700
    a.ResetPos(12, 11)
    a.Kick(51)


def test_player_manager():
    m = G.IPY_PlayerManager()
    count = m.GetPlayerCount()
    placed = [m.GetPlayerByIndex(i) for i in range(count)]
    ids = sorted(v.GetPlayerID() for v in placed if v is not None)
    assert ids == [1, 2, 3], ids
    assert m.GetPlayerByIndex(count) is None and m.GetPlayerByIndex(-1) is None
    assert [m.OnlineAt(i).GetPlayerID() for i in range(m.OnlineCount())] == [1, 2, 3]
    assert m.OnlineAt(3) is None
    assert m.FindPlayerByID(9) is None
    assert m.FindPlayerByName(b"Second").GetPlayerID() == 2
    assert m.FindPlayerByAccID(b"acc3").GetPlayerID() == 3
    assert m.FindPlayerByName(b"nobody") is None
    assert m.UpdatePlayerNameIndex(b"nobody", b"x") is False
    assert m.UpdatePlayerNameIndex(b"Second", b"Renamed") is True
    assert m.FindPlayerByName(b"Renamed").GetPlayerID() == 2
    m.SetMaxPlayerCount(34)
    assert m.IsPlayerCanLogin() is True
    m.SetMaxPlayerCount(33)
    assert m.IsPlayerCanLogin() is False
    m.SetMaxPlayerCount(0)
    assert m.GetActivePlayerCount() == 1
    assert m.GetActivePlayerByIndex(0).GetPlayerID() == 3
    assert m.GetActivePlayerByIndex(1) is None


def test_active_players_without_a_copy():
    assert fails(G.IPY_PlayerManager().GetActivePlayerCount)


def test_connection_values():
    p = player(1)
    # (setter, getter, value)
    rows = [
        (p.SetLoginTick, p.GetLoginTick, 11),
        (p.SetLastOnlineReplyTick, p.GetLastOnlineReplyTick, 12),
        (p.SetOnlineReplyCount, p.GetOnlineReplyCount, 3),
        (p.SetTotalOnlineReplyTick, p.GetTotalOnlineReplyTick, 1000),
        (p.SetWeekOnlineTime, p.GetWeekOnlineTime, 14),
        (p.SetLastWeekOnlineTime, p.GetLastWeekOnlineTime, 15),
    ]
    for setter, getter, value in rows:
        setter(value)
        assert getter() == value, getter
    assert p.GetPing() == 333
    p.SetOnlineReplyCount(0)
    assert p.GetPing() == 0
    assert p.GetIsLoginOff() is False
    assert p.GetIsFirstLoginInMap() is False
    assert p.IsAdult() == 0
    assert p.GetIP() == b"10.0.0.7"
    assert p.IsPlayerInPermitIP() is False


def test_records_for_the_other_servers():
    p = player(1)
    p.SendToBServerServerInitOK()
    p.Sync_GameServer_MapID()
    p.GameServer_SetLoadMapState(258)
    p.DataServer_Rec(1, 2, 3, b"abc")
    p.DataServer_Rec(0x10001, 5, 6, b"", 300)
    p.Interface_SaveCard(3, b"t1", None)
    p.Interface_GoldRec(1, 2, b"why", 3, 4)
    p.PushSaveData()


def test_movement_values():
    p = player(1)
    # (setter, getter, value, read back)
    rows = [
        (p.SetMoveType, p.GetMoveType, 4, 4),
        (p.SetBaseSpeed, p.GetBaseSpeed, -3, -3),
        (p.SetCanMove, p.GetCanMove, 0, False),
        (p.SetCanAttack, p.GetCanAttack, 5, True),
        (p.SetAutoFight, p.GetAutoFight, 1, True),
        (p.SetEquipedAutoItem, p.GetEquipedAutoItem, [], False),
        (p.SetEquipAtkDist, p.GetEquipAtkDist, 9, 9),
        (p.SetPlayerVehicle, p.GetPlayerVehicle, 2, 2),
        (p.SetFaceDir, p.GetFaceDir, 257, 1),
        (p.SetAttackMode, p.GetAttackMode, 3, 3),
        (p.SetHPRestoreSetting, p.GetHPRestoreSetting, 70000, 4464),
        (p.SetMPRestoreSetting, p.GetMPRestoreSetting, 12, 12),
        (p.SetPickupDist, p.GetPickupDist, 6, 6),
        (p.SetPlayerNameColor, p.GetPlayerNameColor, 7, 7),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter, getter())


def test_sit_stand_and_equipment():
    p = player(1)
    p.Sit()
    assert p.GetPlayerAction() == 4
    p.SetMoveType(3)
    p.Stand()
    assert (p.GetPlayerAction(), p.GetMoveType()) == (0, 0)
    p.Sync_UseItem(9, 300)
    p.ChangeEquip(1, 2, 3, 4, 261, b"")
    p.ChangeEquip(1, 2, 3, 4, 5, b"xy")
    p.Sync_UnEquipItem(8)
    p.Sync_UnEquipItem(8, 1)
    p.Sync_RideHorse()
    p.Sync_GetoffHorse()
    p.SetDead()
    assert p.GetPlayerAction() == 1 and p.GetHP() == 0


def test_click_other_player_detail():
    p = player(1)
    p.PlayerClickOtherPlayerDetail(player(2))
    p.PlayerClickOtherPlayerDetail(player(2), 1, b"t")
    assert fails(p.PlayerClickOtherPlayerDetail, None)
    assert fails(p.PlayerClickOtherPlayerDetail, G.IPY_Player(), 1)
    # A map-object view is no player view: no argument list takes it.
    try:
        p.PlayerClickOtherPlayerDetail(G.IPY_GameObj())
    except NotImplementedError as e:
        assert "IPY_Player::PlayerClickOtherPlayerDetail(IPY_Player *)" in str(e), str(e)
    else:
        raise AssertionError("no error")


def test_notices():
    p = player(1)
    p.View_ShowPlayerFace(3)
    p.View_StartGameEvent(260)
    p.View_PlayerUseFastRestore(1, 2)
    p.Sync_ExpGetView(5)
    p.Sync_DelItemView(6, 7)
    p.Sync_GetPlayerInfoFail(8)
    p.Sync_TimeTick(1, 2, 3, 4)
    p.Sync_AddTimeTick(5, 6, 7, 8)
    p.Notify_GetExpView(100)
    p.Notify_GetExpView(100, 2)
    p.Sync_ItemCount(70000)
    p.Notify_PackResetOK()
    p.Sync_ShowFbBillboard()
    p.Notify_AttackFail(1, 2, 3, 4, 5)
    p.Sync_GetItemView(9, 10)
    p.Notify_PickupItemResult(11, 1)
    p.Notify_ItemPutFail(1, 2, 3, 4)
    p.Notify_SpecialEventResult(2)
    p.Sync_GameEventResult(3)
    p.NotifyMiddle(4, b"mid")
    p.NotifyMiddle(4, None)
    p.Sync_FbSystemMessage(5, 6, b"fb")
    p.Frm_Open(b"Shop")
    p.OpenBubble(None)


def test_state_flags():
    p = player(1)
    rows = [
        (p.SetGameServerInitOK, p.GetGameServerInitOK, 7, 7),
        (p.SetRouteServerInitOK, p.GetRouteServerInitOK, 1, True),
        (p.SetClientMoveTick, p.GetClientMoveTick, 99, 99),
        (p.SetPrepareIndex, p.GetPrepareIndex, 4, 4),
        (p.SetFightAssistantSystemStart, p.GetFightAssistantSystemStart, True, True),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, getter
    p.SetAttackTargetPos(5, 6)
    assert (p.GetAttackTargetPosX(), p.GetAttackTargetPosY()) == (5, 6)
    assert p.GetChangeMapErrorCode() == 0
    p.GameServer_DelTruck()
    p.GameServer_MissionPub(1, 258, 3)
    p.Sync_ClientTick()
    p.Sync_ClientTick()


def test_a_script_cannot_destroy_a_players_view():
    import _IPY_GameObj
    p = player(1)
    assert fails(_IPY_GameObj.delete_IPY_Player, p)
    assert player(1).GetPlayerID() == 1
    # What a script made itself is its own to destroy.
    own = G.IPY_Player()
    _IPY_GameObj.delete_IPY_Player(own)
    assert fails(own.GetLV)


def test_identity_and_level():
    p = player(2)
    assert p.GetName() == p.GetPlayerName() == b"Second"
    assert p.GetAccID() == b"acc2"
    assert (p.GetFightPetExpRate(), p.GetFightExpRate(), p.GetGameEventExpRate()) == (100, 100, 100)
    p.SetLV(30)
    p.SetLV(31, False)
    assert p.GetLV() == 31
    p.SetReincarnationLv(70000)
    assert p.GetReincarnationLv() == 4464
    p.SetGMLevel(300)
    assert p.GetGMLevel() == 44
    p.SetJob(3)
    assert p.GetJob() == 3


def test_the_other_levels_as_given():
    p = player(2)
    p.SetLVEx(70000)
    p.SetLV2(-2)
    assert (p.GetLVEx(), p.GetLV2()) == (4464, 65534)


KEPT = None


def keep_the_first_ally():
    global KEPT
    KEPT = player(1).GetAllianceSightAt(0)
    assert KEPT.GetPosX() == 7


def the_kept_ally_is_refused():
    assert fails(KEPT.GetPosX)
    assert player(1).GetAllianceSightAt(0) is None


def test_vital_values():
    p = player(1)
    p.SetHP(-1, 5)
    assert (p.GetHP(), p.GetHPEx()) == (0, 5)
    p.SetHP(100, 0, False)
    assert p.GetHP() == 100
    p.SetDef(7)
    p.SetSTR(11)
    p.SetBaseCON(12)
    p.SetMP(-3)
    p.SetMaxHP(900, 1)
    p.SetAbnormalState(4)
    p.SetSpeed(250)
    values = (p.GetDef(), p.GetSTR(), p.GetBaseCON(), p.GetMP(), p.GetMaxHP(), p.GetMaxHPEx(),
              p.GetAbnormalState(), p.GetSpeed())
    assert values == (7, 11, 12, 0, 900, 1, 4, 250), values
