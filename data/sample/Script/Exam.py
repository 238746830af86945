# The sample dungeon's exam: a round of one question for the players of a
# dungeon copy (the sample's is a single-player dungeon: a copy, and a
# round, for each player). Once every player of the copy has loaded the map,
# each is told the exam begins and gets the question; the answer is
# marked (a right one MARK, doubled once per player when it asks for it) and
# the player told its mark. When every player of the copy has answered, the
# copy's billboard ranks them by mark and the exam ends.
import IPY_ClientToServer
import IPY_GameWorld1
import LogUI

DUNGEON = 201
# The exam kind the client is told: a copy's exam.
COPY_EXAM = 2
# The question: its number, its text and its options, numbered from 1.
SUBJECT_INDEX = 1
SUBJECT = b'2+2?'
OPTIONS = (b'3', b'4', b'5')
RIGHT_ANSWER = 2
MARK = 10
BILLBOARD_SIZE = 10


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def Copy():
    # The players of the copy that runs the script: the player's own.
    return IPY_GameWorld1.IPY_GameWorld().GetMapCopyPlayerManager()


def CopyPlayers(copy):
    return [copy.GetPlayerByIndex(i) for i in range(copy.GetPlayerCount())]


def SetQuestion(exam):
    exam.SetSubjectIndex(SUBJECT_INDEX)
    exam.SetSubject(SUBJECT)
    for option in OPTIONS:
        exam.AddOption(option)


def OnMapLoaded(player):
    # A round begins once, when the last player of the copy is ready.
    if player.GetMapID() != DUNGEON:
        return
    copy = Copy()
    shared = copy.GetPlayerExam()
    players = CopyPlayers(copy)
    if shared.GetIsExaming() or not all(p.GetMapLoadOK() for p in players):
        return
    shared.Clear()
    SetQuestion(shared)
    shared.SetRightAnswer(RIGHT_ANSWER)
    shared.SetIsExaming(1)
    for p in players:
        # Each player keeps its own copy of the question, stamped with the
        # moment it was sent to that player.
        exam = p.GetPlayerExam()
        exam.Clear()
        SetQuestion(exam)
        exam.SetIsExaming(1)
        p.Sync_BeginExam(COPY_EXAM)
        p.Sync_PlayerSubject()
    LogUI.Msg(b'exam begins for %d players' % len(players))


def OnExamAnswer(index, tick):
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CExamAnswer()
    exam = player.GetPlayerExam()
    if not exam.GetIsExaming() or pack.GetSubjectIndex() != exam.GetSubjectIndex():
        LogUI.Msg(b'exam answer of player %d refused: no such question open' % player.GetID())
        return
    copy = Copy()
    exam.SetIsExaming(0)
    exam.SetCurrentAnswer(pack.GetAnswer())
    exam.SetAnswerSubjectTick(tick)
    right = pack.GetAnswer() == copy.GetPlayerExam().GetRightAnswer()
    if right:
        mark = MARK
        if pack.GetUseDoubleMark() and exam.GetUseDoubleMarkTime() == 0:
            exam.SetUseDoubleMarkTime(1)
            mark *= 2
        exam.SetMark(exam.GetMark() + mark)
        exam.SetCombo(exam.GetCombo() + 1)
    else:
        exam.SetCombo(0)
    player.Sync_ExamAnswerOK(exam.GetSubjectIndex())
    player.Sync_SubjectResult(1 if right else 0, exam.GetMark())
    EndIfAllAnswered(copy)


def EndIfAllAnswered(copy):
    shared = copy.GetPlayerExam()
    if not shared.GetIsExaming():
        return
    players = CopyPlayers(copy)
    if any(p.GetPlayerExam().GetIsExaming() for p in players):
        return
    shared.SetIsExaming(0)
    copy.SortExamPlayerAndBroadcastAll(BILLBOARD_SIZE)
    copy.Broadcast_EndExam()
    for p in players:
        LogUI.Msg(b'exam place %d: player %d, mark %d' % (p.GetPlayerExam().GetBillboardIndex(), p.GetID(),
                                                          p.GetPlayerExam().GetMark()))


def PlayerLeaves(player):
    # The round does not wait for a player who left.
    exam = player.GetPlayerExam()
    if exam.GetIsExaming():
        exam.SetIsExaming(0)
        EndIfAllAnswered(Copy())
