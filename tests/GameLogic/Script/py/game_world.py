# The world facade of _IPY_GameWorld1 through its script-side proxy, the way
# the game scripts use it. GameWorldFacadeTest.cpp makes a map current with
# three copies (copy 1 current) before each test and checks from C++ what the
# calls changed, logged and named as the trace point.
import _IPY_GameWorld1 as flat
import IPY_GameWorld1 as W


def expect_call_failed(func, *args):
    # A failed interface assertion, or a missing map, reaches the script as
    # RuntimeError whose only argument is 0.
    try:
        func(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return
    raise AssertionError("%r%r did not fail" % (func, args))


def address(obj):
    # A proxy's address, or a bare pointer object's where no module has
    # registered the class's proxy yet.
    return int(getattr(obj, "this", obj))


def test_marks_the_map_initialised():
    gw = W.IPY_GameWorld()
    assert gw.GetInitOK() is False
    gw.SetInitOK(True)
    assert gw.GetInitOK() is True
    gw.BalanceServer_MapServerInitOK()


def test_copy_values_on_the_current_copy():
    gw = W.IPY_GameWorld()
    assert gw.GetCurGameWorldIndex() == 1
    assert gw.GetCopyMapID() == 1
    gw.SetOpenState(0x1FF)  # a byte: the low 8 bits stay
    assert gw.GetOpenState() == 0xFF
    for getter, setter in ((gw.GetCloseFBTick, gw.SetCloseFBTick), (gw.GetOpenFBTick, gw.SetOpenFBTick),
                           (gw.GetProcessNPCDropTick, gw.SetProcessNPCDropTick),
                           (gw.GetFBFirstOpen, gw.SetFBFirstOpen), (gw.GetPropertyID, gw.SetPropertyID)):
        assert getter() == 0
        setter(-7)
        assert getter() == -7, getter
    gw.Clear()
    assert (gw.GetOpenState(), gw.GetPropertyID()) == (0, 0)
    # Only the open state and the property ID are cleared.
    assert gw.GetCloseFBTick() == -7


def test_tick_table():
    gw = W.IPY_GameWorld()
    gw.SetTickTypeCount(0)
    assert gw.GetTickByType(0) == -1
    gw.SetTickTypeCount(3)
    gw.SetTickByType(5, 9)  # outside: nothing
    gw.SetTickByType(-1, 9)
    gw.SetTickByType(2, 9)
    assert [gw.GetTickByType(t) for t in (-1, 0, 1, 2, 3)] == [-1, 0, 0, 9, -1]
    gw.ClearAllTick()
    assert [gw.GetTickByType(t) for t in (0, 1, 2, 3)] == [0, 0, 0, -1]


def test_bound_views():
    # Bound to copy 2, whatever copy is current.
    bound = W.IPY_GameWorld(2)
    bound.SetOpenState(4)
    assert bound.GetCurGameWorldIndex() == 2
    current = W.IPY_GameWorld()
    assert current.GetOpenState() == 0
    # An index outside the pool binds nothing: the view acts on the current copy.
    outside = W.IPY_GameWorld(7)
    assert outside.GetCurGameWorldIndex() == 1
    assert W.IPY_GameWorld(-1).GetCurGameWorldIndex() == 1
    # Copies by their pool index, whatever the view is bound to.
    bound.SetOpenStateByFbIndex(0, 0x102)
    bound.SetFBFirstOpenByFbIndex(0, 5)
    assert (current.GetOpenStateByFbIndex(0), current.GetFBFirstOpenByFbIndex(0)) == (2, 5)
    assert current.GetOpenStateByFbIndex(2) == 4


def test_map_lists():
    gw = W.IPY_GameWorld()
    for event in (30, 10, 20, 10):
        gw.AddActiveEvent(event)
    gw.DelActiveEvent(20)
    assert gw.GetActiveEventCount() == 2
    assert [gw.GetActiveEventByIndex(i) for i in (-1, 0, 1, 2)] == [0, 10, 30, 0]
    assert gw.IsEventActive(30) and not gw.IsEventActive(20)

    assert gw.GetGameWorldDictByKey(b"Boss") == 0
    gw.SetGameWorldDict(b"Boss", 3)
    gw.SetGameWorldDict(b"Boss", 4)
    assert gw.GetGameWorldDictByKey(b"Boss") == 4

    # The second value of a forbidden drop is a byte: 257 and 1 are one pair.
    gw.AddForbiddenDrop(10, 257)
    gw.AddForbiddenDrop(10, 1)
    assert gw.IsForbiddenDrop(10, 1) and gw.GetForbiddenDropCount() == 1
    gw.DelForbiddenDrop(10, 513)
    assert not gw.IsForbiddenDrop(10, 1)
    gw.AddForbiddenDrop(11, 0)
    gw.ClearForbiddenDrop()
    assert gw.GetForbiddenDropCount() == 0

    gw.SetPlayerByCountryCount(3, 30)
    gw.SetPlayerByCountryCount(1, 10)
    gw.SetPlayerByCountryCount(3, 33)
    assert gw.GetPlayerByCountryCountCount() == 2
    # The counts in the order of the countries; 0 outside the list.
    assert [gw.GetPlayerByCountryCountAt(i) for i in (-1, 0, 1, 2)] == [0, 10, 33, 0]
    assert (gw.FindPlayerByCountryCount(3), gw.FindPlayerByCountryCount(2)) == (33, 0)


def test_country_records():
    gw = W.IPY_GameWorld()
    # A country's record starts with revenue 10000 when any setter makes it.
    assert gw.GetRevenue(2) == 0
    gw.SetKingID(2, 5)
    assert (gw.GetRevenue(2), gw.GetKingID(2), gw.GetKingName(2), gw.GetGateState(2)) == (10000, 5, b"", 0)
    gw.SetKingName(2, b"\xcd\xf5")
    gw.SetRevenue(2, 7)
    gw.SetGateState(2, 1)
    gw.SetCountryInfo(2, b"Tax", 9)
    assert (gw.GetKingName(2), gw.GetRevenue(2), gw.GetGateState(2)) == (b"\xcd\xf5", 7, 1)
    assert (gw.GetCountryInfo(2, b"Tax"), gw.GetCountryInfo(2, b"tax"), gw.GetCountryInfo(4, b"Tax")) == (9, 0, 0)
    assert gw.GetKingName(4) == b""


def test_kept_values():
    gw = W.IPY_GameWorld()
    assert (gw.GetExpRate(), gw.GetSyncMapServerStateTick(), gw.GetServerVersion()) == (10000, 0, 0)
    gw.SetExpRate(15000)
    gw.SetSyncMapServerStateTick(77)
    gw.SetServerVersion(3)
    assert (gw.GetExpRate(), gw.GetSyncMapServerStateTick(), gw.GetServerVersion()) == (15000, 77, 3)
    assert gw.GetNeedSavePlayer() is False and gw.GetNeedSavePlayerBackupFile() is False
    gw.SetNeedSavePlayer(1)
    gw.SetNeedSavePlayerBackupFile([0])
    assert gw.GetNeedSavePlayer() is True and gw.GetNeedSavePlayerBackupFile() is True
    assert gw.GetGameServerEventTime() == b""
    gw.SetGameServerEventTime(b"2026-12-15 02:00")
    assert gw.GetGameServerEventTime() == b"2026-12-15 02:00"
    gw.SetGameServerEventTime(None)
    assert gw.GetGameServerEventTime() == b""
    assert gw.IsTrueDebug() is True
    assert gw.GetDebugLevel() in (0, 1)


def test_char_trim():
    gw = W.IPY_GameWorld()
    cases = [
        (b"  ab c \t\r\n", b"ab c"),
        (b"\x01\x1f x\x20", b"x"),
        (b" \xb0\xa1 ", b"\xb0\xa1"),  # bytes of 128 and above stay
        (b"\x7f", b"\x7f"),
        (b" \t ", b""),
        (b"", b""),
        (None, b""),
    ]
    for text, trimmed in cases:
        assert gw.GetCharTrim(text) == trimmed, (text, gw.GetCharTrim(text))


def test_timers_without_the_library():
    gw = W.IPY_GameWorld()
    gw.RegPkTimer(b"t", 1000, b"Script", b"Func", 0)
    gw.RegPkTimer(b"t", 1000, b"Script", b"Func", 0, 3)
    gw.RegPkTimer(b"t", 1000, b"Script", b"Func", 0, 3, True)
    gw.StartPkTimer(b"t", 0)
    gw.StopPkTimer(b"t")
    gw.DeletePkTimer(b"t")
    gw.SetTmpTimeCorrect(b"t", 5)
    assert (gw.GetTimerLeftTime(b"t"), gw.GetTimerLivecycle(b"t"), gw.GetTmpTimeCorrect(b"t")) == (-1, -1, 0)


def test_register_timer_overloads():
    # The flat function chooses the form by the number of arguments.
    gw = W.IPY_GameWorld()
    try:
        flat.IPY_GameWorld_RegPkTimer(gw, b"t", 1000, b"Script", b"Func")
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("four arguments were taken")
    assert "Wrong number or type of arguments for overloaded function 'IPY_GameWorld_RegPkTimer'." in text, text
    for form in ("IPY_GameWorld::RegPkTimer(char *,int,char *,char *,int,int,bool)",
                 "IPY_GameWorld::RegPkTimer(char *,int,char *,char *,int,int)",
                 "IPY_GameWorld::RegPkTimer(char *,int,char *,char *,int)"):
        assert "    " + form + "\n" in text, text


def test_embedded_facades_live_in_the_view():
    gw = W.IPY_GameWorld()
    # Each facade is a part of this view: the same address on every call.
    assert gw.GetPlayerManager() is not None
    assert address(gw.GetPlayerManager()) == address(gw.GetPlayerManager())
    facades = (gw.GetPlayerManager(), gw.GetNPCManager(), gw.GetScript(), gw.GetAllFbNPCManager())
    assert len({address(f) for f in facades}) == 4
    other = W.IPY_GameWorld()
    assert address(other.GetScript()) != address(gw.GetScript())


def test_map_server_info_records():
    manager = W.IPY_GameWorld().GetDBMapServerInfoManager()
    first = manager.GetDBMapServerInfo(7, b"Online")
    # The same record, and so the same view, for the same log ID and text.
    assert first.this == manager.GetDBMapServerInfo(7, b"Online").this
    assert first.this != manager.GetDBMapServerInfo(8, b"Online").this
    assert (first.GetLogID(), first.GetMsg(), first.GetLogIndex(), first.GetValue(), first.GetTime()) == \
        (7, b"Online", 0, 0, 0)
    # Texts that differ after their 20th byte are two records with equal messages.
    a = manager.GetDBMapServerInfo(1, b"A" * 20 + b"1")
    b = manager.GetDBMapServerInfo(1, b"A" * 20 + b"2")
    assert a.this != b.this
    assert a.GetMsg() == b.GetMsg() == b"A" * 20
    first.SetMsg(b"0123456789" * 2 + b"abcde")
    assert first.GetMsg() == b"0123456789" * 2
    first.SetMsg(b"ab")
    assert first.GetMsg() == b"ab"
    first.SetTime(123)
    first.SetValue(-5)
    first.SetLogIndex(2)
    assert (first.GetTime(), first.GetValue(), first.GetLogIndex()) == (123, -5, 2)


def test_published_missions():
    manager = W.IPY_GameWorld().GetDBMissionPubManager()
    assert manager.this == W.IPY_GameWorld().GetDBMissionPubManager().this
    for mission in range(11):
        pub = manager.AddDBMissionPub(100 + mission)
    assert manager.GetCount() == 11
    assert manager.GetAt(10).this == pub.this
    assert (pub.GetMissionID(), pub.GetMissinoPubType(), pub.GetPubID()) == (110, 0, 0)
    assert manager.GetAt(11) is None and manager.GetAt(-1) is None
    pub.SetMissinoPubType(263)
    pub.SetPubID(-1)
    assert (pub.GetMissinoPubType(), pub.GetPubID()) == (7, -1)
    # Several entries may name one mission.
    manager.AddDBMissionPub(110)
    assert manager.GetCount() == 12
    manager.Clear()
    assert manager.GetCount() == 0
    # The entry went with its view: the kept proxy is refused.
    expect_call_failed(pub.GetMissionID)


def test_change_map_asks():
    # GameWorldFacadeTest.cpp queued one request.
    gw = W.IPY_GameWorld()
    assert gw.GetBMChangeMapAskCount() == 1
    assert gw.GetBMChangeMapAskAt(1) is None and gw.GetBMChangeMapAskAt(-1) is None
    ask = gw.GetBMChangeMapAskAt(0)
    assert (ask.GetType(), ask.GetPlayerID(), ask.GetMapID(), ask.GetPosX(), ask.GetPosY()) == (7, 1001, 102, 30, 40)
    assert (ask.GetChangeMapType(), ask.GetCopyMapID(), ask.GetCountry()) == (1, 2, 3)
    assert (ask.GetTeamID(), ask.GetTeamLV(), ask.GetFamilyID()) == (-2, 5, 66)
    assert (ask.GetMsgLen(), ask.GetMsg()) == (2, b"hi")
    ask.SetType(263)
    ask.SetCountry(0x1FF)
    ask.SetMsgLen(0x10009)
    assert (ask.GetType(), ask.GetCountry(), ask.GetMsgLen(), ask.GetMsg()) == (7, 0xFF, 9, b"hi")
    ask.SetMsg(b"\xc4\xe3\xba\xc3!")
    assert (ask.GetMsgLen(), ask.GetMsg()) == (5, b"\xc4\xe3\xba\xc3!")
    gw.ClearBMChangeMapAsk()
    assert gw.GetBMChangeMapAskCount() == 0
    expect_call_failed(ask.GetPlayerID)


def test_unbound_views():
    # Views a script makes itself are unbound until SetInstance binds them.
    for view, method in ((W.IPY_DBMapServerInfo(), "GetLogID"), (W.IPY_DBMapServerInfoManager(), "DataServer_SaveAllInfo"),
                         (W.IPY_DBMissionPub(), "GetPubID"), (W.IPY_DBMissionPubManager(), "GetCount"),
                         (W.IPY_BMChangeMapAsk(), "GetMsg")):
        expect_call_failed(getattr(view, method))
