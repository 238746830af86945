# The exam state view (a player's own and a copy's) and the player's exam
# packets, through the script-side proxy. PlayerExamViewTest.cpp builds the
# world (player 7 in a copy, the pass's tick 5000) and checks the packets and
# log lines each function leaves.
import IPY_GameObj as G
import IPY_GameWorld1 as W
from gameobj_views import player
from view_checks import fails


def me():
    return player(7)


def test_unbound_views_fail_their_frame():
    exam = G.IPY_PlayerExam()
    assert fails(exam.GetMark)
    assert fails(exam.SetSubject, b"q")
    assert fails(exam.GetOption, 0)
    assert fails(G.IPY_Player().GetPlayerExam)
    assert fails(G.IPY_Player().Sync_BeginExam, 1)


def test_values_are_kept_as_given():
    exam = me().GetPlayerExam()
    rows = [
        ("CurrentAnswer", 3, 3), ("RightAnswer", -2, -2), ("Combo", 70000, 70000), ("Mark", 120, 120),
        ("IsExaming", 1, 1), ("BillboardIndex", 4, 4), ("SendSubjectTick", 9000, 9000),
        ("UseHelpTime", 2, 2), ("UseDoubleMarkTime", 1, 1), ("IsUseDoubleMark", 1, 1),
        ("AnswerSubjectTick", 9100, 9100), ("SubjectIndex", 260, 4), ("ExamLibName", b"bank", b"bank"),
    ]
    for name, value, back in rows:
        getattr(exam, "Set" + name)(value)
    # A new proxy of the same state reads what the first one stored.
    again = me().GetPlayerExam()
    for name, value, back in rows:
        assert getattr(again, "Get" + name)() == back, (name, getattr(again, "Get" + name)())
    exam.Clear()
    for name, value, back in rows:
        assert getattr(again, "Get" + name)() == (b"" if isinstance(back, bytes) else 0), name


def test_the_question_and_its_options():
    p = me()
    exam = p.GetPlayerExam()
    exam.Clear()
    p.Sync_PlayerSubject()
    exam.SetSubject(b"abc")
    exam.SetSubjectIndex(4)
    exam.AddOption(b"x")
    exam.AddOption(b"y")
    assert exam.GetSubject() == b"abc"
    assert exam.GetOptionCount() == 2
    assert [exam.GetOption(i) for i in (-1, 0, 1, 2)] == [b"", b"x", b"y", b""]
    p.Sync_PlayerSubject()
    exam.ClearOption()
    assert (exam.GetSubject(), exam.GetSubjectIndex(), exam.GetOptionCount()) == (b"abc", 4, 0)
    p.Sync_PlayerSubject()


def test_exam_packets():
    p = me()
    p.Sync_BeginExam(5)
    p.Sync_EndExam(5)
    p.Sync_SubjectResult(300, 70000)
    p.Sync_ExamAnswerOK(257)


def test_the_copy_keeps_an_exam_of_its_own():
    copy = W.IPY_GameWorld().GetMapCopyPlayerManager()
    shared = copy.GetPlayerExam()
    mine = me().GetPlayerExam()
    mine.SetMark(7)
    shared.SetMark(40)
    shared.SetSubject(b"all")
    assert copy.GetPlayerExam().GetMark() == 40
    assert copy.GetPlayerExam().GetSubject() == b"all"
    assert mine.GetMark() == 7
    assert mine.GetSubject() == b""
