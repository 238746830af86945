# The player view's missions and repeat events, the mission and repeat-event
# views and the mission descriptions, through the script-side proxy.
# MissionViewsTest.cpp builds the world (player 77) and checks the packets
# and log lines each function leaves.
import IPY_GameObj as G
from view_checks import fails


def player():
    view = G.IPY_PlayerManager().FindPlayerByID(77)
    assert view is not None
    return view


def test_description_examples():
    p = player()
    d = G.IPY_MissionDescription()
    p.Sync_PlayerMission(d)
    d.SetMissionID(1001)
    d.SetName(b"ab")
    d.AddMissionInfo(b"xy")
    d.AddPlayerMissionLight(7, 1)
    d.SetCanDelete(1)
    p.Sync_PlayerMission(d)
    # The value is not changed by sending: the same bytes again.
    p.Sync_PlayerMission(d)
    p.Sync_PlayerMission(None)


def test_description_values_are_cut_to_their_fields():
    p = player()
    d = G.IPY_MissionDescription()
    d.SetMissionID(-1)
    d.SetMissionType(257)
    d.SetNPCID(0x12345678)
    d.SetLV(70000)
    d.SetColorLV(-2)
    assert d.GetColorLV() == -2
    d.SetName(b"n")
    d.SetMissionState(0x1FF)
    d.SetDesc(b"de")
    d.AddMissionInfo(b"first")
    d.AddMissionInfo(b"")
    d.AddPlayerMissionLight(-1, 258)
    d.AddPlayerMissionLight(2, 3)
    d.SetCompleteState(b"ok")
    d.SetCanDelete(256)
    p.Sync_PlayerMission(d)
    d.Clear()
    assert d.GetColorLV() == 0
    p.Sync_PlayerMission(d)


def test_send_pack_is_an_owned_opaque_string():
    d = G.IPY_MissionDescription()
    d.SetName(b"ab")
    first = d.GetSendPack()
    d.SetName(b"abc")
    second = d.GetSendPack()
    assert type(first).__name__ == "String", type(first)
    assert first is not second
    # Nothing to read it with: no method of its own.
    assert not [m for m in dir(first) if not m.startswith("_") and m not in ("this", "thisown")], dir(first)
    del first, second
    state = G.IPY_MissionDesc()
    pack = state.GetSendPack()
    assert type(pack).__name__ == "String"
    del pack


def test_description_texts_and_lists_are_bounded_by_their_length_byte():
    p = player()
    d = G.IPY_MissionDescription()
    d.SetMissionID(5)
    d.SetName(b"N" * 255)
    for setter in (d.SetName, d.SetDesc, d.SetCompleteState, d.AddMissionInfo):
        assert fails(setter, b"x" * 256), setter.__name__
    for _ in range(255):
        d.AddMissionInfo(b"")
        d.AddPlayerMissionLight(0, 0)
    assert fails(d.AddMissionInfo, b"")
    assert fails(d.AddPlayerMissionLight, 0, 0)
    # What was refused left the description as it was.
    p.Sync_PlayerMission(d)


def test_mission_state():
    p = player()
    s = G.IPY_MissionDesc()
    p.Sync_PlayerMissionDesc(s)
    s.SetMissionID(1001)
    s.SetMissionState(2)
    s.SetDiscriptionIndex(3)
    assert (s.GetMissionID(), s.GetMissionState(), s.GetDiscriptionIndex()) == (1001, 2, 3)
    p.Sync_PlayerMissionDesc(s)
    s.SetMissionID(-1)
    s.SetMissionState(258)
    s.SetDiscriptionIndex(65536)
    assert (s.GetMissionID(), s.GetMissionState(), s.GetDiscriptionIndex()) == (-1, 2, 0)
    s.SetDiscriptionIndex(65535)
    assert s.GetDiscriptionIndex() == 65535
    p.Sync_PlayerMissionDesc(s)
    s.Clear()
    p.Sync_PlayerMissionDesc(s)
    p.Sync_PlayerMissionDesc(None)


def test_missions_of_the_player():
    p = player()
    assert p.GetMissionCount() == 0
    assert p.FindMission(1001) is None
    m = p.AddMission(1001)
    assert p.AddMission(1001).GetMissionID() == 1001
    p.AddMission(7)
    assert p.GetMissionCount() == 2
    assert p.GetMissionByIndex(0).GetMissionID() == 7
    assert p.GetMissionByIndex(1).GetMissionID() == 1001
    assert p.GetMissionByIndex(2) is None
    assert p.GetMissionByIndex(-1) is None
    assert p.FindMission(1001).GetInstance() is not None
    for setter, getter, value in ((m.SetState, m.GetState, -3),
                                  (m.SetDescriptionIndex, m.GetDescriptionIndex, 70000),
                                  (m.SetMissionState, m.GetMissionState, 4)):
        setter(value)
        assert getter() == value, getter.__name__
    p.DelMission(7)
    p.DelMission(8)
    assert p.GetMissionCount() == 1


def test_properties():
    m = player().AddMission(1001)
    m.SetProperty(b"kill", 5)
    m.SetProperty(b"kill", 5, False)
    assert m.GetProperty(b"kill") == 5
    m.AddProperty(b"kill", 3)
    m.SubProperty(b"kill", 8)
    assert m.GetProperty(b"kill") == 0
    assert m.GetProperty(b"none") == 0
    assert m.GetPropertyCount() == 1
    m.SubProperty(b"new", 4)
    assert m.GetProperty(b"new") == -4
    m.AddProperty(b"wrap", 0x7FFFFFFF)
    m.AddProperty(b"wrap", 1)
    assert m.GetProperty(b"wrap") == -0x80000000
    m.DelProperty(b"wrap")
    m.DelProperty(b"never")
    assert m.GetPropertyCount() == 2


def test_property_order_and_indexes():
    m = player().AddMission(1001)
    for name, value in ((b"b", 1), (b"B", 2), (b"a", 3), (b"A", 4)):
        m.SetProperty(name, value, False)
    count = m.GetPropertyCount()
    assert count == 4
    names = [m.GetPropertyNameByIndex(i) for i in range(count)]
    assert names == [b"A", b"B", b"a", b"b"], names
    assert [m.GetPropertyValueByIndex(i) for i in range(count)] == [4, 2, 3, 1]
    assert m.GetPropertyNameByIndex(-1) == b""
    assert m.GetPropertyValueByIndex(count) == 0
    m.Notify_AllProperty()
    m.ClearProperty()
    assert m.GetPropertyCount() == 0
    m.ClearProperty()
    m.Notify_AllProperty()


def test_property_names_are_bounded_by_the_saved_key():
    m = player().AddMission(1001)
    longest = b"k" * 29
    m.SetProperty(longest, 1)
    for call, args in ((m.SetProperty, (b"k" * 30, 1)), (m.SetProperty, (b"k" * 30, 1, False)),
                       (m.AddProperty, (b"k" * 30, 1)), (m.SubProperty, (b"k" * 30, 1))):
        assert fails(call, *args), call.__name__
    assert m.GetPropertyCount() == 1
    assert m.GetPropertyNameByIndex(0) == longest


def test_set_property_overloads():
    m = player().AddMission(1001)
    try:
        m.SetProperty(b"kill")
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("SetProperty with one argument passed")
    assert "IPY_RoleMission::SetProperty(char *,int,bool)" in text, text
    assert "IPY_RoleMission::SetProperty(char *,int)" in text, text


def test_unbound_and_deleted_views_fail():
    unbound = G.IPY_RoleMission()
    assert unbound.GetInstance() is None
    assert fails(unbound.GetState)
    assert fails(G.IPY_RoleRepeatEvent().GetCurrentTime)


def test_kept_views_of_deleted_objects_fail():
    p = player()
    m = p.AddMission(1001)
    e = p.GetRepeatEvent(1)
    p.DelMission(1001)
    p.ClearRepeat()
    assert fails(m.GetMissionID)
    assert fails(e.GetEventID)


def test_repeat_events():
    p = player()
    e = p.GetRepeatEvent(1)
    assert (e.GetEventID(), e.GetEventName(), e.GetClearType(), e.GetRepeatTime()) == (1, b"Daily escort", 1, b"0:00")
    assert e.GetCurrentTime() == 0
    e.SetCurrentTime(7)
    assert p.GetRepeatEvent(1).GetCurrentTime() == 7
    unknown = p.GetRepeatEvent(500)
    assert p.GetRepeatCount() == 2
    assert (unknown.GetEventID(), unknown.GetClearType(), unknown.GetRepeatTime()) == (0, 0, b"")
    assert unknown.GetEventName() == b""
    assert p.GetRepeatEventAt(1).GetCurrentTime() == 0
    assert p.GetRepeatEventAt(2) is None
    assert p.GetRepeatEventAt(-1) is None
    p.ClearRepeat()
    assert p.GetRepeatCount() == 0


def test_normal_dictionary():
    p = player()
    assert p.NomalDictGetProperty(b"gate") == 0
    assert p.NomalDictGetProperty(b"gate", 7) == 7
    p.NomalDictAddProperty(b"gate", 5)
    assert p.NomalDictGetProperty(b"gate") == 5
    assert p.NomalDictGetProperty(b"gate", 7) == 5
    # Type 1 is another dictionary.
    assert p.NomalDictGetProperty(b"gate", 7, 1) == 7
    p.NomalDictAddProperty(b"gate", -9, 1)
    assert p.NomalDictGetProperty(b"gate", 7, 1) == -9
    p.NomalDictDelProperty(b"gate", 1)
    p.NomalDictDelProperty(b"never")
    assert p.NomalDictGetProperty(b"gate", 7, 1) == 7
    p.NomalDictAddProperty(b"a", 1)
    p.NomalDictAddProperty(b"b", 2, 2)
    # Without a type only type 0 is emptied; ClearAllNomalDict empties all.
    p.ClearNomalDict()
    assert (p.NomalDictGetProperty(b"gate"), p.NomalDictGetProperty(b"a")) == (0, 0)
    assert p.NomalDictGetProperty(b"b", 0, 2) == 2
    p.ClearNomalDict(2)
    assert p.NomalDictGetProperty(b"b", 0, 2) == 0
    p.NomalDictAddProperty(b"b", 3, 2)
    p.ClearAllNomalDict()
    assert p.NomalDictGetProperty(b"b", 0, 2) == 0


def test_normal_dictionary_keys_are_bounded_by_the_saved_key():
    # A key the save would cut is refused, so that two long keys never become
    # one entry at the next login; reading or deleting one finds nothing.
    p = player()
    longest = b"k" * 29
    p.NomalDictAddProperty(longest, 1)
    for args in ((b"k" * 30, 2), (b"k" * 29 + b"x", 3, 4)):
        assert fails(p.NomalDictAddProperty, *args), args
    assert p.NomalDictGetProperty(longest) == 1
    assert p.NomalDictGetProperty(b"k" * 30, -1) == -1
    assert p.NomalDictGetProperty(b"k" * 29 + b"x", -1, 4) == -1
    p.NomalDictDelProperty(b"k" * 30)
    assert p.NomalDictGetProperty(longest) == 1


def test_normal_dictionary_arguments():
    p = player()
    # A negative dictionary type is no DWORD.
    try:
        p.NomalDictDelProperty(b"gate", -1)
    except (OverflowError, NotImplementedError):
        pass
    else:
        raise AssertionError("a negative dictionary type passed")
    try:
        p.NomalDictAddProperty(b"gate")
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("NomalDictAddProperty with only a key passed")
    assert "IPY_Player::NomalDictAddProperty(char *,int,DWORD)" in text, text
    assert "IPY_Player::NomalDictAddProperty(char *,int)" in text, text


def test_ranks_view():
    # The ranks' proxy is _IPY_Dienstgrad's, registered by its module.
    import IPY_Dienstgrad as D
    p = player()
    ranks = p.GetDienstgradManager()
    assert isinstance(ranks, D.IPY_DienstgradManager), type(ranks)
    # The same manager every time, the player's own: no rank yet.
    assert p.GetDienstgradManager().this == ranks.this
    assert ranks.GetCount() == 0
    assert fails(G.IPY_Player().GetDienstgradManager)


def test_exam_question():
    player().Sync_PlayerSubject()
