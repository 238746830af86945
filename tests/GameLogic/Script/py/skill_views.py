# The skill views of _IPY_Skill through their script-side proxy. The skills
# are those of the actor SkillViewTest.cpp names (a player of ID 42, or an
# NPC), over the sample skill table: 5001 (type 50, level 1), 5002 and 5003
# (type 51, levels 1 and 2). The C++ side checks the packets and log lines.
import _IPY_Skill as flat
import _IPY_BoundaryProbe as probe
import IPY_Skill as S


def skills():
    manager = probe.ProbedSkillManager()
    assert isinstance(manager, S.IPY_SkillManager), manager
    return manager


def fails(call, *args):
    try:
        call(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return True
    return False


def test_unbound_views_fail_their_frame():
    rows = [
        (S.IPY_Skill(), "GetSkillID", ()),
        (S.IPY_Skill(), "GetSkillName", ()),
        (S.IPY_Skill(), "SetProficiency", (3,)),
        (S.IPY_Skill(), "LVUp", ()),
        (S.IPY_SkillManager(), "FindSkillBySkillID", (5002,)),
        (S.IPY_SkillManager(), "LearnSkillByID", (5002,)),
        (S.IPY_SkillManager(), "GetSkillCount", ()),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    # None in the place of the manager reads nothing through it.
    assert fails(flat.IPY_SkillManager_GetSkillCount, None)


def test_learning_by_id():
    m = skills()
    assert m.GetSkillCount() == 0
    assert m.LearnSkillByID(5002) is True
    howl = m.FindSkillBySkillTypeID(51)
    howl.SetLastUseTick(99)
    assert m.LearnSkillByID(5003, True) is True
    # Another level of a known type changes the same skill, and its view.
    assert m.GetSkillCount() == 1
    assert howl.GetSkillID() == 5003 and howl.GetLastUseTick() == 0
    assert m.FindSkillBySkillID(5003).this == howl.this
    assert m.LearnSkillByID(5003) is False
    assert m.LearnSkillByID(4242) is False
    assert m.GetSkillCount() == 1


def test_places_and_lookups():
    m = skills()
    m.LVUpSkillBySkillTypeID(51)
    m.LVUPSkillByID(5001, False)
    assert m.GetSkillCount() == 2
    assert [m.GetSkillByIndex(i).GetSkillID() for i in range(2)] == [5002, 5001]
    for index in (-1, 2, 2147483647):
        assert m.GetSkillByIndex(index) is None, index
    assert m.FindSkillBySkillID(5003) is None
    assert m.FindSkillBySkillTypeID(52) is None
    # A known ID rises one level of its type.
    m.LVUPSkillByID(5002)
    assert m.FindSkillBySkillTypeID(51).GetSkillID() == 5003
    assert m.AddOrFindSkill(5003).GetSkillLV() == 2
    # An ID the table does not hold, and another level of a known type, make
    # no skill.
    assert m.AddOrFindSkill(4242) is None
    assert m.AddOrFindSkill(5002, False) is None
    assert m.GetSkillCount() == 2


def test_counters_and_their_packets():
    m = skills()
    m.LearnSkillByID(5002, False)
    s = m.GetSkillByIndex(0)
    s.SetLastUseTick(123)
    s.SetRemainTime(-5)
    s.SetProficiency(300)
    assert (s.GetLastUseTick(), s.GetRemainTime(), s.GetProficiency()) == (123, -5, 300)
    s.Sync_SkillProficiency()
    s.Sync_Skill()
    s.LVUp()
    assert s.GetSkillID() == 5003 and s.GetLastUseTick() == 0
    assert s.GetRemainTime() == -5 and s.GetProficiency() == 300
    s.LVUp()
    assert s.GetSkillID() == 5003


def test_the_record_behind_a_skill():
    m = skills()
    s = m.AddOrFindSkill(5002)
    assert s.GetSkillName() == b"Howl"
    assert s.GetEffectCount() == 2
    assert s.GetEffect(1) is not None
    assert s.GetEffect(2) is None and s.GetEffect(-1) is None
    assert s.GetSkillData() is not None
    assert int(s.GetSkillData()) == int(s.GetSkillData())


def test_forgetting_skills():
    m = skills()
    for skill_id in (5001, 5002):
        m.LearnSkillByID(skill_id, False)
    kept = m.FindSkillBySkillID(5001)
    m.DeleteSkillBySkillID(5001)
    # The view went with its skill: a kept proxy is refused.
    assert fails(kept.GetSkillID)
    m.DeleteSkillBySkillID(5001)
    m.DeleteSkillBySkillTypeID(51, False)
    assert m.GetSkillCount() == 0
    m.LearnSkillByID(5003, False)
    m.DeleteSkillBySkillTypeID(51)
    m.LearnSkillByID(5001, False)
    m.SetTrigBuffSkillTick(77)
    assert m.GetTrigBuffSkillTick() == 77
    kept = m.GetSkillByIndex(0)
    m.ResetSkill()
    assert m.GetSkillCount() == 0 and m.GetTrigBuffSkillTick() == 0
    assert fails(kept.GetSkillLV)


def test_the_optional_notify():
    m = skills()
    m.LearnSkillByID(5001, False)
    try:
        flat.IPY_SkillManager_DeleteSkillBySkillID(m, 5001, True, 1)
    except NotImplementedError as e:
        text = str(e)
    else:
        raise AssertionError("three arguments accepted")
    lines = text.split("\n")
    assert lines[0] == ("Wrong number or type of arguments for overloaded function "
                        "'IPY_SkillManager_DeleteSkillBySkillID'."), text
    assert lines[1].startswith("  ") and lines[1].strip(), text
    assert lines[2:] == ["    IPY_SkillManager::DeleteSkillBySkillID(int,bool)",
                         "    IPY_SkillManager::DeleteSkillBySkillID(int)", ""], text
    for method in ("LearnSkillByID", "AddOrFindSkill", "LVUPSkillByID", "LVUpSkillBySkillTypeID",
                   "DeleteSkillBySkillTypeID"):
        try:
            getattr(flat, "IPY_SkillManager_" + method)(m)
        except NotImplementedError as e:
            assert ("    IPY_SkillManager::%s(int,bool)\n    IPY_SkillManager::%s(int)\n" % (method, method)
                    in str(e)), str(e)
        else:
            raise AssertionError(method)
    # With the manager and one skill ID the client is told.
    flat.IPY_SkillManager_DeleteSkillBySkillID(m, 5001)
    assert m.GetSkillCount() == 0
