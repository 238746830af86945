# The talk message a script fills and the player view's talk windows, through
# the script-side proxies. TalkViewsTest.cpp builds the world (player 1 acts
# with an NPC of type 1002) and checks the packets each function leaves.
import IPY_GameObj as G
import IPY_GameWorld1 as W
import _IPY_GameWorld1 as flat
from view_checks import fails


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def test_the_message_a_script_fills():
    msg = G.IPY_TalkMsg()
    assert msg.GetAnswerCount() == 0
    pars = msg.GetMsgPar()
    assert isinstance(pars, W.IPY_NotifyCodeList)
    pars.AddInt(7)
    pars.AddStr(b"ab")
    msg.SetMsg(b"hello")
    msg.AddAnswer(b"yes")
    msg.AddAnswer(b"yes")
    assert msg.GetAnswerCount() == 2
    # Opaque objects the script can only hold.
    assert msg.GetMsg() is not None and msg.GetAnswers() is not None
    msg.Clear()
    assert msg.GetAnswerCount() == 0
    # The parameters stay: the player's window shows them with an empty
    # message.
    player(1).Talk(5, None, msg)
    msg.GetMsgPar().Clear()
    player(1).Talk(5, None, msg)


def test_each_kind_of_window():
    p = player(1)
    msg = G.IPY_TalkMsg()
    msg.SetMsg(b"%s%n")
    msg.GetMsgPar().AddInt(7)
    msg.GetMsgPar().AddStr(b"ab")
    msg.AddAnswer(b"yes")
    msg.AddAnswer(None)
    msg.AddAnswer(b"no")
    for call in (p.Talk, p.TalkMessage, p.TalkPic, p.TalkInfo):
        call(-1, b"Gate", msg)


def test_a_talk_without_a_message_is_refused():
    p = player(1)
    for call in (p.Talk, p.TalkMessage, p.TalkPic, p.TalkInfo):
        assert fails(call, 1, b"x", None), call


def test_a_kept_parameter_list_goes_with_its_message():
    # A message that goes at once: its list is gone with it.
    pars = G.IPY_TalkMsg().GetMsgPar()
    assert fails(pars.AddInt, 1)
    msg = G.IPY_TalkMsg()
    kept = msg.GetMsgPar()
    kept.AddInt(3)
    del msg
    for call, args in ((kept.AddInt, (1,)), (kept.AddStr, (b"x",)), (kept.Clear, ())):
        assert fails(call, *args), call
    # A live message's list is the message's: no script destroys it.
    msg = G.IPY_TalkMsg()
    try:
        flat.delete_IPY_NotifyCodeList(msg.GetMsgPar())
        raise AssertionError("destroyed")
    except RuntimeError:
        pass
    msg.GetMsgPar().AddInt(4)
    player(1).Talk(5, None, msg)


def test_the_message_text_is_not_the_scripts():
    msg = G.IPY_TalkMsg()
    msg.SetMsg(b"hello")
    for _ in range(3):
        text = msg.GetMsg()
        assert not text.own()
        del text
