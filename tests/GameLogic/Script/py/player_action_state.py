# The player view's action, preparation, game-event ticks and battle state,
# through the script-side proxy. PlayerActionStateViewTest.cpp builds the
# world (player 7 at (10, 10), the wolf, NPC 1, beside it; the pass's tick
# 5000) and checks the packets each function leaves.
import IPY_GameObj as G
from gameobj_views import player
from view_checks import fails

PA_NULL, PA_SIT, PA_PREPARING, PA_GAME_EVENT = 0, 4, 6, 7


def me():
    return player(7)


def test_unbound_rows_fail_their_frame():
    view = G.IPY_Player()
    assert fails(view.ChangeAction, 1)
    assert fails(view.IsBattleState)
    assert fails(view.GetAngryNPCByIndex, 0)


def test_plain_values_are_stored_and_read_back():
    p = me()
    ints = ["PrepareTime", "PrepareID", "ShowFaceTick", "GameEventTick", "PlayerGameEvent", "DanceEventTick",
            "FishEventTick", "ComposeItemState", "LastTimeBattleState", "LastChangeEquipTick", "ResetItemTick",
            "ForbiddenResetItem", "DayProcessGameEventCount"]
    for n, name in enumerate(ints):
        getattr(p, "Set" + name)(-70000 - n)
    for n, name in enumerate(ints):
        assert getattr(p, "Get" + name)() == -70000 - n, (name, getattr(p, "Get" + name)())
    for name in ["HaveGameBuff", "EventHaveFixItem", "BattleState"]:
        for value in (True, False):
            getattr(p, "Set" + name)(value)
            assert getattr(p, "Get" + name)() is value, name
    p.SetPlayerActionTick(1234)


def test_a_preparation_shown_and_ended():
    p = me()
    p.SetPrepareTime(3000)
    p.SetPrepareID(9)
    p.SetPrepareState(300)
    assert p.GetPlayerAction() == PA_PREPARING
    p.Sync_PrepareBegin()
    # Still preparing: no end, the new state kept.
    p.SetPrepareState(2)
    assert p.GetPrepareState() == 2
    p.ChangeAction(PA_SIT)
    assert (p.GetPlayerAction(), p.GetPrepareState()) == (PA_SIT, 0)


def test_leaving_a_game_event_and_going_idle():
    p = me()
    p.ChangeAction(PA_GAME_EVENT)
    p.SetMoveType(2)
    p.SetCanMove(False)
    p.ChangeAction(PA_NULL)
    assert (p.GetMoveType(), p.GetCanMove()) == (0, True)


def test_one_angry_npc():
    p = me()
    p.SetBattleState(False)
    assert p.IsBattleState() and not p.GetBattleState()
    assert p.GetAngryNPCCount() == 1
    assert p.GetAngryNPCByIndex(0).GetID() == 1
    assert p.GetAngryNPCByIndex(-1) is None
    assert p.GetAngryNPCByIndex(1) is None


def test_no_angry_npc():
    p = me()
    p.SetBattleState(False)
    assert not p.IsBattleState()
    assert p.GetAngryNPCByIndex(0) is None
    p.SetBattleState(True)
    assert p.IsBattleState()
