# The three definition modules as the game scripts see them: every constant an
# int with its fixed value, one text constant, one text variable.
import importlib

import _IPY_ClientToServer
import _IPY_GameDefine
import _IPY_PlayerDefine
import _IPY_ServerDefine
import IPY_PlayerDefine


def int_constants(module):
    return {k: v for k, v in vars(module).items() if type(v) is int}


def check_family(module, names_values):
    for name, value in names_values:
        got = getattr(module, name)
        assert got == value, "%s.%s is %r, expected %r" % (module.__name__, name, got, value)


def check_run(module, first, last, start, count):
    """The family from `first` to `last` runs from `start` upward without a gap."""
    names = [k for k in module.__dict__ if type(module.__dict__[k]) is int]
    i, j = names.index(first), names.index(last)
    run = names[i:j + 1]
    assert len(run) == count, "%s..%s has %d names, expected %d" % (first, last, len(run), count)
    values = [getattr(module, n) for n in run]
    assert values == list(range(start, start + count)), "%s..%s: %r" % (first, last, values)


def test_counts():
    assert len(int_constants(_IPY_GameDefine)) == 35
    assert len(int_constants(_IPY_PlayerDefine)) == 837
    assert len(int_constants(_IPY_ServerDefine)) == 315
    # No name is bound twice across the modules.
    names = [set(int_constants(m)) for m in (_IPY_GameDefine, _IPY_PlayerDefine, _IPY_ServerDefine)]
    assert not (names[0] & names[1]) and not (names[0] & names[2]) and not (names[1] & names[2])


def test_game_define():
    check_run(_IPY_GameDefine, "laNPCNull", "laNPCSkillWarning", 0, 5)
    check_run(_IPY_GameDefine, "paNull", "paProduce", 0, 10)
    check_run(_IPY_GameDefine, "pvNull", "pvHorse", 0, 3)
    check_run(_IPY_GameDefine, "prsNormal", "prsRun", 0, 2)
    check_run(_IPY_GameDefine, "tsNull", "tsTradeOK", 0, 6)
    check_run(_IPY_GameDefine, "wsNull", "wsSetPsw", 0, 5)
    check_run(_IPY_GameDefine, "gwitSingleItem", "gwitRoleItem", 1, 2)
    check_run(_IPY_GameDefine, "cisNull", "cisItemPutIn", 0, 2)
    check_family(_IPY_GameDefine, [("laNPCSkillWarning", 4), ("paDOT", 8), ("tsTradeConfirm", 4)])


def test_player_define_limits_and_singles():
    check_family(_IPY_PlayerDefine, [
        ("PROJECT_NO", 2), ("MAX_STONE_COUNT", 9), ("MAIL_EXIST_TIME", 30),
        ("Def_PackTotalMaxCount", 2000), ("Def_BackPackCount", 7), ("Def_RecyclePackCount", 30),
        ("Def_WarehouseMaxLV", 21), ("Def_FashionPetCount", 28), ("Def_FineSoulSlotCount", 6),
        ("Def_Player_Truck_ID_Rate", 10), ("Def_Player_Pet_ID_Rate", 10),
        ("Def_Player_PetList_MaxCnt", 5), ("Def_Player_MirrorID", 100000000),
        ("stSummon", 7), ("seSummon", 29), ("rprtBurn", 1), ("FAMILY_VIEW_PAGE_COUNT", 14),
        ("EXAM_ANSWER_USE_HELP", 100), ("COIN_GOLD_RATE_TRAD", 1), ("COIN_GOLD_RATE_SIMP", 500),
    ])


def test_player_define_families():
    m = _IPY_PlayerDefine
    check_run(m, "psMale", "psFemale", 1, 2)
    check_run(m, "gitNormal", "gitMax", 0, 7)
    check_run(m, "PetInfoRefresh_PlayerID", "PetInfoRefresh_BattleValEx5", 0, 60)
    check_run(m, "gotNone", "gotMax", 0, 6)
    check_run(m, "gnotNormal", "gnotMax", 0, 5)
    check_run(m, "ntFunctionNPC", "ntMax", 0, 18)
    check_run(m, "disPswCheckError", "disKickRepeatPlayer", 1, 110)
    check_run(m, "CDBPlayerRefresh__KEY_i_AccID", "CDBPlayerRefresh_OperateInfo", 0, 146)
    check_run(m, "rptDeleted", "rptMax", 0, 29)
    check_run(m, "boItemToCabinet_Horse", "boMax", 0, 13)
    check_run(m, "retWeapon", "retMax", 0, 31)
    check_run(m, "TYPE_Event_MakeItem", "TYPE_Event_Max", 1, 25)
    check_run(m, "cmeNull", "cmeCustom", 0, 10)
    check_run(m, "fbtNull", "fbtCrossAll", 0, 12)
    check_run(m, "mitChangeProperty", "mitBuildEquip", 1, 13)
    check_run(m, "nttMin", "nttMax", 0, 5)
    check_family(m, [
        ("mssNone", 0), ("mssRunning", 3), ("mssPyError", 4), ("mssCError", 5), ("mssCppWarn", 7),
        ("mssMax", 8), ("rptPetEquip1", 22), ("rptPetCabinetPet", 27), ("nttClient", 1),
        ("nttInner", 2), ("nttAll", 3), ("gotFlyObj", 4), ("gnotPet", 3), ("ntPet", 16),
        ("disRouterDisconnect", 103), ("CDBPlayerRefresh_Gold", 18),
    ])
    # Bit families: values given one by one.
    check_family(m, [("oalMove", 1), ("oalRide", 2), ("oalCollect", 4), ("oalSit", 8), ("oalCatch", 16),
                     ("oalFish", 32), ("oalDance", 64), ("oalLook", 128), ("oalUseItem", 256),
                     ("oalTransmit", 512)])
    check_family(m, [("scrcContinue", 10), ("scrcSuccess", 20), ("scrcRedirection", 30),
                     ("scrcInterReLogin", 31), ("scrcAccValidateTimeout", 32), ("scrcBadRequest", 40),
                     ("scrcAccTmpLocked", 47), ("scrcInternSvrErr", 50), ("scrcDbErr", 52)])


def test_player_define_jumps_and_gaps():
    m = _IPY_PlayerDefine
    # revMax and braActionMax are one more than the highest bit of their family.
    check_family(m, [("revClothesCoat", 1), ("revWeaponCoat", 2), ("revMask", 4), ("revMaskDress", 8),
                     ("revBardeDress", 16), ("revTrousersDress", 32), ("revArmDress", 64),
                     ("revShoesDress", 128), ("revMax", 129)])
    check_family(m, [("braMove", 1), ("braAttack", 2), ("braUseSkill", 4), ("braUseItem", 8),
                     ("braActionMax", 9)])
    # The item user data kinds skip 11.
    iudet = sorted(v for k, v in int_constants(m).items() if k.startswith("iudet"))
    assert iudet == [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13], iudet
    check_family(m, [("iudetSaveEquipAddSkillCnt", 10), ("iudetWakeUpCnt", 12), ("iudetMax", 13)])
    # The buff types run 1 to 11 without a gap, two of them under the prefix bt.
    check_run(m, "bfBuff", "btBufMax", 1, 11)
    check_family(m, [("btPassiveBuf", 5), ("bfEquipBuff", 6), ("bfProcessDeBuff", 10), ("btBufMax", 11)])


def test_shared_prefixes():
    m = _IPY_PlayerDefine
    # tc: talk channels from 0, countries from 1.
    check_run(m, "tcWorld", "tcQing", 0, 8)
    check_run(m, "tcNew", "tcMax", 1, 4)
    # sct: the faint and blind kinds from 0, the security cards from 1.
    check_run(m, "sctInvalid", "sctMax", 0, 4)
    check_run(m, "sctPelloran", "sctVarrowCard", 1, 2)
    # gm: GM forbid kinds here, message codes in the server module.
    check_run(m, "gmForbidFight", "gmForbidTalk", 0, 4)
    assert not hasattr(_IPY_ServerDefine, "gmForbidFight")
    assert not hasattr(m, "gmMapInitOk")
    check_family(_IPY_ServerDefine, [("gmMapInitOk", 1)])


def test_server_define():
    m = _IPY_ServerDefine
    check_family(m, [("PLAYER_FIRST_LOGIN_ID", 1), ("DATASAVE_MARK", 65416)])
    check_run(m, "dgPlayerLogin", "dgDiapatchFamilyID", 1, 31)
    check_run(m, "dgUpDate", "dgUpGMOper", 80, 3)
    check_run(m, "dgGameData", "dgDBGameServerToDBLogicResult", 96, 27)
    check_run(m, "gmMapInitOk", "gmReloadGameData", 1, 19)
    check_run(m, "gmGameData", "gmFamilyVS", 96, 3)
    check_run(m, "gmGetPetExpiation", "gmMergePlayerData", 111, 6)
    check_run(m, "mgMapInit", "mgMapServerToDB", 1, 42)
    check_run(m, "mgSaveData", "mgRegDefaultMap", 80, 5)
    check_run(m, "mgGetPetExpiation", "mgState", 111, 5)
    check_run(m, "bgPlayerTotal", "bgDBGMCommand", 1, 17)
    check_run(m, "gbInitOK", "gbCrossServerState", 1, 15)
    check_run(m, "gstPlayerLogin", "gstSavePlayerInfoLogOnLogInOff", 1, 65)
    check_run(m, "gstUpdate", "gstMax", 80, 52)
    check_run(m, "btgServerSupport", "btgMax", 0, 3)
    check_run(m, "gtbQueryLineInfo", "gtbMax", 0, 2)
    check_run(m, "ltrSynPlayerID", "ltrMax", 1, 10)
    check_run(m, "ltgGameServerPrepared", "ltgMax", 0, 2)
    check_run(m, "rtlPlayerLoginOK", "rtlMax", 1, 4)
    # The login-server kinds continue after gstMax (131).
    check_family(m, [("gstMax", 131), ("lsdDataServerPreparedAsk", 132), ("lsdMax", 133)])


def test_map_list_file_name():
    assert _IPY_PlayerDefine.MAPLISTFILENAME == b"MapID.txt"
    assert IPY_PlayerDefine.MAPLISTFILENAME == b"MapID.txt"
    # The only text constant of the three modules.
    for m, expected in ((_IPY_GameDefine, []), (_IPY_PlayerDefine, ["MAPLISTFILENAME"]), (_IPY_ServerDefine, [])):
        texts = [k for k, v in vars(m).items() if type(v) is bytes]
        assert texts == expected, (m.__name__, texts)


def test_error_text_variable():
    cvar = _IPY_PlayerDefine.cvar
    assert IPY_PlayerDefine.cvar is cvar
    assert cvar.gErrorStr == b""
    cvar.gErrorStr = b"bad \xb4\xed value"
    assert cvar.gErrorStr == b"bad \xb4\xed value"
    for wrong in ("unicode text", 5, None, 3.5):
        try:
            cvar.gErrorStr = wrong
        except TypeError as e:
            assert "in variable 'gErrorStr' of type 'String'" in str(e), str(e)
        else:
            raise AssertionError("gErrorStr took %r" % (wrong,))
    # A refused value leaves the old text.
    assert cvar.gErrorStr == b"bad \xb4\xed value"
    cvar.gErrorStr = b""


def test_every_module_holds_the_helpers():
    for m in (_IPY_ClientToServer, _IPY_GameDefine, _IPY_PlayerDefine, _IPY_ServerDefine):
        for name in ("new_IntVector", "IntVector_push_back", "new_DoubleVector", "new_PairInt",
                     "PairInt_first_get", "SwigPyIterator_value", "SWIG_PyInstanceMethod_New",
                     "IntVector_swigregister"):
            assert callable(getattr(m, name)), "%s lacks %s" % (m.__name__, name)


def test_reload_keeps_the_values():
    m = importlib.reload(_IPY_ServerDefine)
    assert m.DATASAVE_MARK == 65416 and m.lsdMax == 133
    assert len(int_constants(m)) == 315
