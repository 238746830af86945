# The player view's money, notice and broadcast methods through the
# script-side proxies, the way game scripts use them. PlayerViewFamiliesTest.cpp
# builds the world (players 1 and 2 near each other, player 3 farther off) and
# checks the packets and log lines each function causes.
import IPY_GameObj as G
import IPY_GameWorld1 as W


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def params():
    # An integer and a text, in that order.
    p = W.IPY_NotifyCodeList()
    p.AddInt(7)
    p.AddStr(b"ab")
    return p


def test_money_and_standing():
    p = player(1)
    # (setter, getter, value, read back): the money values raise a negative
    # amount to 0, the PK value keeps its low 16 bits.
    rows = [
        (p.SetFamilyID, p.GetFamilyID, 9, 9),
        (p.SetCountry, p.GetCountry, 3, 3),
        (p.SetPKValue, p.GetPKValue, 65537, 1),
        (p.SetTeamHornor, p.GetTeamHornor, 1, 1),
        (p.SetFamilyHornor, p.GetFamilyHornor, 2, 2),
        (p.SetFamilyActiveValue, p.GetFamilyActiveValue, 3, 3),
        (p.SetCountryHornor, p.GetCountryHornor, 4, 4),
        (p.SetCountryLastWeekHornor, p.GetCountryLastWeekHornor, 5, 5),
        (p.SetMate, p.GetMate, 6, 6),
        (p.SetGold, p.GetGold, -5, 0),
        (p.SetGoldPaper, p.GetGoldPaper, -1, 0),
        (p.SetSilver, p.GetSilver, 12, 12),
        (p.SetSilverPaper, p.GetSilverPaper, 13, 13),
        (p.SetFightPoint, p.GetFightPoint, -14, -14),
        (p.SetHappyPoint, p.GetHappyPoint, 15, 15),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter, getter())
    assert p.GetFightPK() == 0
    assert player(2).GetFightPK() == 0


def test_money_on_an_unbound_view():
    view = G.IPY_Player()
    for method, args in [("GetGold", ()), ("SetGold", (1,)), ("GetFightPK", ())]:
        try:
            getattr(view, method)(*args)
        except RuntimeError as e:
            assert e.args == (0,), e.args
        else:
            assert False, method


def test_notify_code():
    p = player(1)
    listed = params()
    p.NotifyCode(b"Key", listed)
    # The list is copied at the call: clearing it afterwards changes nothing
    # sent, and the cleared list sends no parameter.
    listed.Clear()
    p.NotifyCode(b"Key", listed)
    p.NotifyCode(b"Bare", None)
    p.NotifyCode(None, None)


def test_notify_code_refuses_other_lists():
    try:
        player(1).NotifyCode(b"Key", [7])
    except TypeError:
        pass
    else:
        assert False, "a Python list is no parameter list"


def test_world_notice():
    m = G.IPY_PlayerManager()
    m.BroadcastCountry_NotifyCode(1, 0x01020304, b"World", params(), 2)
    # The last value defaults to -1, sent as 255; None sends no parameter.
    m.BroadcastCountry_NotifyCode(3, 4, b"W", None)


def test_world_notice_overload_error():
    try:
        G.IPY_PlayerManager().BroadcastCountry_NotifyCode(1, 2, b"W")
    except NotImplementedError as e:
        text = str(e)
    else:
        assert False, "three arguments are no prototype"
    assert ("IPY_PlayerManager::BroadcastCountry_NotifyCode(int,int,char *,IPY_NotifyCodeList *,int)" in text
            and "IPY_PlayerManager::BroadcastCountry_NotifyCode(int,int,char *,IPY_NotifyCodeList *)" in text), text


def copy_list():
    return W.IPY_GameWorld().GetMapCopyPlayerManager()


def test_copy_notice():
    copy_list().BroadcastFB_NotifyCode(b"Fb", params())
    copy_list().BroadcastFB_NotifyCode(b"Fb", None)


def test_result_records():
    # Each fixed record once, in the order PlayerViewFamiliesTest.cpp lists
    # their bytes; values too wide for their field are cut.
    p = player(1)
    p.Notify_TruckPosQuery(1, 2, 0x10003)
    p.Sync_FaBaoTiLianResult(257)
    p.Sync_ForgetWarehousePswTime(1, 2, 3, 4, 5, 6)
    p.ReincarnationOK(1)
    p.FightAssistantSystemRespond(2)
    p.Sync_CurExpRate(150)
    p.Sync_FBSpecilSkillState(7, 8)
    p.Sync_PrestigeRewardState(0xFFFFFFFF, True)
    p.Sync_ExpTaskInfo(-1)
    p.Sync_PlayerBeRecalledInfo(9)
    p.Sync_NPCShout(1000, 11)
    p.Sync_PlayerComboCnt(65535)
    p.Sync_OneKeyChangeEquipResult(3)
    p.Sync_FabaoMergeResult(4)
    p.Sync_LegendMergeResult(5)
    p.Sync_MakeItemAnswer(6, 7)
    p.Sync_RoleIntimateGoodyBagInfo(8, 9)
    p.Sync_RetrievePresentResult(10)
    p.Sync_StartTeacherEventResult(11)
    p.Sync_StopTeacherEventResult(12)
    p.Sync_StartFBEventResult(13, 14)
    p.Sync_ClearMissionDict(15)
    p.Sync_StopFBEventResult(16, 17)
    p.Sync_FBEventStateRefresh(18, 19)
    p.Sync_StartExpTaskResult(20)
    p.Sync_StopExpTaskResult(21)
    p.Sync_ExpTaskStateRefresh(22)
    p.Sync_StartStarMissionResult(23, 24)
    p.Sync_StopStarMissionResult(25, 26)
    p.Sync_StarMissionStateRefresh(27, 28)
    p.Sync_EventMsg(1, 2, 3, 4, 5)
    p.Sync_RefreshPresentInfo(29, 30)
    p.Frm_ShowNewGuyCountBackwards(31)
    p.Notify_GetNewGuyCountBackwardsAwardResult(32)
    p.View_InputFamilyContributeFrm()
    p.View_XiHongMing()
    # The energy, a salary's parts (each cut to 16 bits) and the phone VIP
    # time left.
    p.Sync_EnergyRefresh(-2)
    p.Sync_SalaryDetail(1, 0x10002, 3, 65535, -1)
    p.Sync_PhoneVIPRemainTime(3600)


def test_combo_count_refuses_what_16_bits_cannot_hold():
    for bad in (65536, -1):
        try:
            player(1).Sync_PlayerComboCnt(bad)
        except OverflowError:
            pass
        else:
            assert False, bad


def test_text_records():
    p = player(1)
    p.Notify_FamilyWarTime(1, b"war", 2)
    p.Frm_FBHelp(b"help")
    p.Frm_FBEnd(None)
    p.Sync_StoreItemRecord(b"a", 1, 2, 3, 4, b"f")
    p.Sync_ChatBattlefield(5, b"Bob", b"hi", 6, b"x")
    # The talker is looked up on the map: player 2 is online, 9 is not.
    p.Sync_ChatArea(2, b"hello", 7, b"e" * 300)
    p.Sync_ChatArea(9, b"nobody", 7, b"")


def test_player_records():
    p = player(1)
    p.SetMoveType(4)
    p.Sync_Move(15, 16)
    p.Sync_MoveFail(17, 18)
    # The map object's stop: the player's move type stays.
    assert p.GetMoveType() == 4
    p.View_DownHorse()
    p.Notify_ProductionState(3)
    p.Notify_FamilyInfoRefresh()


def test_raw_packets_and_packs():
    p = player(1)
    p.SendFakePack(b"\x01\x02\x00\x03", 4)
    p.SendFakePack(b"abc", 0)
    # A length past the data is cut to it.
    p.SendFakePack(b"\x09\x00", 40)
    p.SendFakePack(None, 3)
    p.Sync_PackItem(250)
    p.Sync_PackItem(1)


def test_notify_all_viewers():
    p = player(1)
    # To those who see the player and to the player itself.
    p.NotifyAll(b"\x05\x01\x00\x07", 4)
    # To those who see it only; the zero byte stays.
    p.NotifyAll(b"\x05\x02\x00\x08", 4, False)
    # A length past the data is cut to it; maxCount 0 is no limit.
    p.NotifyAll(b"\x05\x03", 40, True, 0)
    p.NotifyAll(b"\x05\x04\x09", 2, False, 0)
    try:
        p.NotifyAll(u"text", 4)
    except (TypeError, NotImplementedError):
        pass
    else:
        raise AssertionError("a str was taken for bytes")


def test_skill_use_and_ticks():
    p = player(1)
    # (setter, getter, value, read back)
    rows = [
        (p.SetUseSkillTagType, p.GetUseSkillTagType, 2, 2),
        (p.SetUseSkillTagID, p.GetUseSkillTagID, 3, 3),
        (p.SetUseSkillPosX, p.GetUseSkillPosX, 4, 4),
        (p.SetUseSkillPosY, p.GetUseSkillPosY, -5, -5),
        (p.SetRestoreTime, p.GetRestoreTime, 6, 6),
        (p.SetLastBattleTick, p.GetLastBattleTick, 7, 7),
        (p.SetAttackTick, p.GetPlayerAttackTick, 8, 8),
        (p.SetProcessEquipDurgTick, p.GetProcessEquipDurgTick, 9, 9),
        (p.SetPersistBuffTick, p.GetPersistBuffTick, 10, 10),
        (p.SetTeamHPMPSyncTick, p.GetTeamHPMPSyncTick, 11, 11),
        (p.SetPosInfoTick, p.GetPosInfoTick, 12, 12),
        (p.SetSetting, p.GetSetting, b"s" * 150, b"s" * 99),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter, getter())
    p.ClearUseSkillRec()
    assert [p.GetUseSkillTagType(), p.GetUseSkillTagID(), p.GetUseSkillPosX(), p.GetUseSkillPosY()] == [0, 0, 0, 0]
    p.SetAutoAtk(300, 70000)
    assert (p.GetAutoAtkType(), p.GetAutoSkillID()) == (44, 4464)
    p.ClearAutoAtk()
    assert (p.GetAutoAtkType(), p.GetAutoSkillID()) == (0, 0)


def overload_error(call, *args):
    try:
        call(*args)
    except NotImplementedError as e:
        return str(e)
    raise AssertionError("no error")


def test_notify_all():
    p = player(1)
    # The bytes as they are, zero bytes included; the player itself last.
    p.NotifyAll(b"\x01\x00\x02", 3)
    # A length past the bytes is cut to them; the viewers only.
    p.NotifyAll(b"\x03\x04", 40, False)
    # Two viewers (maxCount + 1), and the player.
    p.NotifyAll(b"\x05", 1, True, 1)
    text = overload_error(p.NotifyAll, b"x")
    for prototype in ("IPY_Player::NotifyAll(char *,int,bool,int)", "IPY_Player::NotifyAll(char *,int,bool)",
                      "IPY_Player::NotifyAll(char *,int)"):
        assert prototype in text, text
    # A unicode text is no byte string.
    assert "IPY_Player::NotifyAll(char *,int)" in overload_error(p.NotifyAll, "text", 4)


def test_events():
    import IPY_XMLLoader as X
    p, partner = player(1), player(2)
    p.SetCanMove(True)
    # Without lockMove the player only stops.
    p.BeginEvent()
    assert (p.GetPlayerAction(), p.GetCanMove()) == (0, True)
    p.BeginEvent(True)
    assert (p.GetPlayerAction(), p.GetCanMove()) == (3, False)
    # The value is cut to 8 bits: 300 is sent as 44.
    p.BeginSpecialEvent(300)
    p.SetActionObj(partner)
    p.SetEventState(2)
    loader = X.IPY_XMLLoader()
    assert loader.LoadFromXML(b"event_nodes", QUEST, b"gb2312")
    p.WaitEvent(12, loader.GetNodeList().FindNode(b"Quests"))
    p.ExitEvent()
    assert (p.GetPlayerAction(), p.GetEventState(), p.GetCurrentMissionID()) == (0, 0, 0)
    assert p.GetActionObj() is None
    # The partner is still named by the kept ID.
    assert p.GetActionPlayer().GetPlayerID() == partner.GetPlayerID()
    assert p.GetWaitEvent().IsEmpty()


QUEST = b'<Quests><Quest id="7"><Step n="1"/></Quest><Event id="9"/></Quests>'


def test_quest_nodes():
    import gc
    import IPY_XMLLoader as X
    p = player(1)
    # A fresh player's nodes are empty nodes, not None.
    for getter in (p.GetWaitEvent, p.GetCurrentQuestNode, p.GetCurrentXMLNode):
        node = getter()
        assert isinstance(node, X.IPY_XMLNode) and node.IsEmpty(), getter
    loader = X.IPY_XMLLoader()
    assert loader.LoadFromXML(b"quest_nodes", QUEST, b"gb2312")
    root = loader.GetNodeList().FindNode(b"Quests")
    quest, event = root.FindChildNode(b"Quest"), root.FindChildNode(b"Event")
    p.WaitEvent(12, event)
    p.SetCurrentQuestNode(quest)
    p.SetCurrentXMLNode(quest.GetChild(0))
    # The script's own node goes; the player keeps its copy.
    del event
    gc.collect()
    assert p.GetCurrentMissionID() == 12
    assert p.GetWaitEvent().GetAttribute(b"id") == b"9"
    # Copies share the player's DOM node: a change through one shows in the next.
    p.GetCurrentQuestNode().SetAttribute(b"state", b"2")
    assert quest.GetAttribute(b"state") == b"2"
    assert p.GetCurrentXMLNode().GetAttribute(b"n") == b"1"
    # Many nodes made and dropped, in the loop and through a list.
    nodes = [p.GetCurrentQuestNode() for _ in range(200)]
    for _ in range(200):
        p.GetWaitEvent().GetNodeName()
    del nodes
    gc.collect()
    assert p.GetCurrentQuestNode().GetAttribute(b"id") == b"7"
    # The node the player holds outlives the script's loader.
    loader.ClearLoader()
    del loader, root, quest
    gc.collect()
    assert p.GetWaitEvent().GetNodeName() == b"Event"
    for setter in (p.SetCurrentQuestNode, p.SetCurrentXMLNode):
        try:
            setter(None)
        except (TypeError, ValueError):
            pass
        else:
            raise AssertionError("None taken for a node")


def test_skill_in_use():
    p = player(1)
    # The record of the skill the C++ side put in use.
    skill = p.GetUseSkill()
    assert skill is not None
    p.SetUseSkill(None)
    assert p.GetUseSkill() is None
    # The record itself, not a copy.
    p.SetUseSkill(skill)
    assert int(p.GetUseSkill()) == int(skill)
    p.SetUseSkillTagType(1)
    p.SetUseSkillTagID(2)
    p.SetUseSkillPosX(3)
    p.SetUseSkillPosY(4)
    p.ClearUseSkillRec()
    assert p.GetUseSkill() is None
    assert [p.GetUseSkillTagType(), p.GetUseSkillTagID(), p.GetUseSkillPosX(), p.GetUseSkillPosY()] == [0, 0, 0, 0]
    p.SetUseSkill(skill)


def test_chat_notices_and_shop():
    import IPY_RoleItem as R
    p = player(1)
    # A client's line with printf directives goes out as it is.
    p.ChatGong(b"%s%n", 5, None)
    p.Notify(3, b"%n")
    p.GMAnswer(b"ok")
    sell = R.IPY_SellItemList()
    sell.AddItem(70000, 5)
    p.BeginShop(sell)
    p.SetMaxChannelCount(2)
    p.SetTalkTick(1, 44)
    assert p.GetTalkTick(1) == 44
    assert p.GetMaxChannelCount() == 2
    p.SetLastChatContent(b"said")
    assert p.GetLastChatContent() == b"said", p.GetLastChatContent()
    try:
        p.BeginShop(None)
    except Exception:
        pass
    else:
        raise AssertionError("a shop without a list was taken")
