# The player view's extra attributes, battle values and record values through
# the script-side proxies. PlayerExAttrViewsTest.cpp builds the world (players
# 1 and 2 see each other) and checks the records each function causes.
import IPY_GameObj as G


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def failure(call, *args):
    try:
        call(*args)
    except (NotImplementedError, OverflowError, TypeError) as e:
        return type(e).__name__, str(e)
    raise AssertionError("no error")


def test_extra_attribute_flags():
    p = player(1)
    # The value alone: the player's client, nobody else.
    p.SetExAttr3(5)
    # Broadcast and notify: the viewers and the player, then the GameServer.
    p.SetExAttr3(6, True, True)
    # Broadcast alone.
    p.SetExAttr7(7, True)
    assert p.GetExAttr3() == 6 and p.GetExAttr7() == 7
    # Stored only.
    p.SetExAttr16(16)
    assert p.GetExAttr16() == 16


def test_extra_attribute_widths():
    p = player(1)
    p.SetExAttr1(4294967295)
    assert p.GetExAttr1() == 4294967295
    p.SetExAttr20(4294967295)
    assert p.GetExAttr20() == 4294967295
    # A negative or too large value is no prototype of the method.
    kind, text = failure(p.SetExAttr1, -1)
    assert kind == "NotImplementedError", (kind, text)
    for proto in ("IPY_Player::SetExAttr1(unsigned int,bool,bool)", "IPY_Player::SetExAttr1(unsigned int,bool)",
                  "IPY_Player::SetExAttr1(unsigned int)"):
        assert proto in text, text
    kind, text = failure(p.SetExAttr6, 4294967296, True)
    assert kind == "NotImplementedError", (kind, text)
    assert "IPY_Player::SetExAttr6(DWORD,bool,bool)" in text, text
    kind, text = failure(p.SetExAttr17, -1)
    assert kind == "OverflowError", (kind, text)
    kind, text = failure(p.SetIsFindByLabel, 256)
    assert kind == "OverflowError", (kind, text)
    assert p.GetExAttr1() == 4294967295 and p.GetExAttr6() == 0 and p.GetExAttr17() == 0
    assert p.GetIsFindByLabel() == 0


def test_record_values():
    p = player(1)
    rows = [
        # (setter, getter, value, read back)
        (p.SetFriendFavor, p.GetFriendFavor, -3, -3),
        (p.SetTeamPrivity, p.GetTeamPrivity, 4, 4),
        (p.SetEquipShowSwitch, p.GetEquipShowSwitch, 5, 5),
        (p.SetLuckValue, p.GetLuckValue, 65535, 65535),
        (p.SetFaction, p.GetFaction, 1, 1),
        (p.SetInfamyValue, p.GetInfamyValue, 6, 6),
        (p.SetOfficialRank, p.GetOfficialRank, 255, 255),
        (p.SetIsFindByLabel, p.GetIsFindByLabel, 1, 1),
        (p.SetIsCloseFriendLabel, p.GetIsCloseFriendLabel, 255, 255),
        (p.SetModelMark, p.GetModelMark, 4294967295, 4294967295),
        (p.SetRoleType, p.GetRoleType, 8, 8),
        (p.SetVsRoomId, p.GetVsRoomId, 9, 9),
        (p.SetOperateInfo, p.GetOperateInfo, 10, 10),
        (p.SetEnergy, p.GetEnergy, 11, 11),
        (p.SetReceivedSalary, p.GetReceivedSalary, 12, 12),
        (p.SetFaBaoExpRate, p.GetFaBaoExpRate, 13, 13),
        (p.SetProficiencyRate, p.GetProficiencyRate, 14, 14),
        (p.SetFamilyMoney, p.GetFamilyMoney, -15, -15),
        (p.SetPerExp, p.GetPerExp, 16, 16),
    ]
    for setter, getter, value, back in rows:
        setter(value)
        assert getter() == back, (getter, getter())
    assert p.GetOperate() == b"" and p.GetServerID() == 0


def test_values_too_wide_for_the_record():
    p = player(1)
    p.SetLuckValue(70000)
    p.SetFaction(257)
    p.SetOfficialRank(-1)
    assert (p.GetLuckValue(), p.GetFaction(), p.GetOfficialRank()) == (65535, 1, 255)


def test_salary_and_battle_values():
    p = player(1)
    p.SetReceivedSalary(20, True)
    p.Sync_SalaryDetail(1, 2, 3, 70000, -1)
    p.Sync_EnergyRefresh(21)
    p.SetSkillAtkRate(22)
    p.SetIgnoreDefRate(-23)
    p.SetBattleValEx2(7, True)
    p.SetBattleValEx5(8)
    p.SetReboundReducePercent(9)
    assert (p.GetSkillAtkRate(), p.GetIgnoreDefRate(), p.GetBattleValEx2(), p.GetBattleValEx5(),
            p.GetReboundReducePercent(), p.GetReceivedSalary()) == (22, -23, 7, 8, 9, 20)
    kind, text = failure(p.SetBattleValEx1, b"x")
    assert kind == "NotImplementedError", (kind, text)
    assert ("IPY_Player::SetBattleValEx1(int,bool)" in text and "IPY_Player::SetBattleValEx1(int)" in text), text
    kind, text = failure(p.SetReceivedSalary, b"x")
    assert "IPY_Player::SetReceivedSalary(int,bool)" in text, text
