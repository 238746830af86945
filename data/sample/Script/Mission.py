# The sample's one mission, the Guard's wolf hunt. A player who talks to the
# Guard is offered it among the Guard's answers; answering so takes it: the
# client is shown the mission's description, its kill count and its state.
# Every wolf the player kills while on the hunt counts, and the client is
# shown the count. Back at the Guard with two kills, the same answer hands the
# mission in: the player is paid in experience and gold and the mission is
# done for good. A player's missions are shown to its client whenever it
# enters the map, as its save brought them back.
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import LogUI

MISSION = 1
ANSWER = b'Wolves'
# The mission's property that counts the kills, and how many it takes.
KILLS = b'wolves'
KILLS_NEEDED = 2
WOLF = 1002
# The mission's state (its state and mission state alike) and the step of its
# description: taken and hunting, then handed in.
TAKEN, DONE = 1, 2
STEP_HUNT, STEP_DONE = 0, 1
REWARD_EXP, REWARD_GOLD = 500, 100

# What the client is shown of the mission.
NAME = b'Wolf Hunt'
LV = 5
DESC = b'Wolves prowl east of the gate. Kill two of them.'
INFO = b'Wolves killed: count them for the Guard'
COMPLETE = b'Report to the Guard at the gate'


def World():
    return IPY_GameWorld1.IPY_GameWorld()


def GetPlayer(index):
    return World().GetPlayerManager().GetPlayerByIndex(index)


def GuardAnswers(player):
    # The answer the Guard's talk offers: while the mission can be taken or
    # handed in.
    mission = player.FindMission(MISSION)
    return (ANSWER,) if mission is None or mission.GetState() == TAKEN else ()


def Describe(guard_type):
    desc = IPY_GameObj.IPY_MissionDescription()
    desc.SetMissionID(MISSION)
    desc.SetMissionType(1)
    desc.SetNPCID(guard_type)
    desc.SetLV(LV)
    desc.SetName(NAME)
    desc.SetMissionState(TAKEN)
    desc.SetDesc(DESC)
    desc.AddMissionInfo(INFO)
    desc.SetCompleteState(COMPLETE)
    desc.SetCanDelete(0)
    return desc


def ShowState(player, mission):
    state = IPY_GameObj.IPY_MissionDesc()
    state.SetMissionID(mission.GetMissionID())
    state.SetMissionState(mission.GetMissionState())
    state.SetDiscriptionIndex(mission.GetDescriptionIndex())
    player.Sync_PlayerMissionDesc(state)


def Take(player, guard):
    mission = player.AddMission(MISSION)
    mission.SetState(TAKEN)
    mission.SetMissionState(TAKEN)
    mission.SetDescriptionIndex(STEP_HUNT)
    player.Sync_PlayerMission(Describe(guard.GetNPCID()))
    mission.SetProperty(KILLS, 0)
    ShowState(player, mission)
    LogUI.Msg(b'player %d took mission %d' % (player.GetID(), MISSION))


def HandIn(player, mission):
    kills = mission.GetProperty(KILLS)
    if kills < KILLS_NEEDED:
        LogUI.Msg(b'player %d: mission %d has %d of %d kills' % (player.GetID(), MISSION, kills, KILLS_NEEDED))
        ShowState(player, mission)
        return
    player.SetTotalExp(player.GetTotalExp() + REWARD_EXP)
    player.SetGold(player.GetGold() + REWARD_GOLD)
    mission.SetState(DONE)
    mission.SetMissionState(DONE)
    mission.SetDescriptionIndex(STEP_DONE)
    ShowState(player, mission)
    LogUI.Msg(b'player %d completed mission %d: %d experience, %d gold' %
              (player.GetID(), MISSION, REWARD_EXP, REWARD_GOLD))


def OnNPCAnswer(index, tick):
    # The client's answer to the talk window its player has open.
    import Chat
    player = GetPlayer(index)
    pack = IPY_ClientToServer.IPY_CNPCAnswer()
    if pack.GetAnswer() != ANSWER:
        return
    talked_to = player.GetActionObj()
    guard = Chat.Guard(player, talked_to.GetID()) if talked_to is not None else None
    if guard is None:
        LogUI.Msg(b'player %d answered no Guard within reach' % player.GetID())
        return
    mission = player.FindMission(MISSION)
    if mission is None:
        Take(player, guard)
    elif mission.GetState() == TAKEN:
        HandIn(player, mission)


def OnKill(player, npc_type):
    # A kill of the player's, counted while its hunt is on.
    mission = player.FindMission(MISSION)
    if npc_type != WOLF or mission is None or mission.GetState() != TAKEN:
        return
    if mission.GetProperty(KILLS) >= KILLS_NEEDED:
        return
    mission.AddProperty(KILLS, 1)
    LogUI.Msg(b'player %d: mission %d kills %d' % (player.GetID(), MISSION, mission.GetProperty(KILLS)))


def ShowAll(player):
    # Each mission's state and properties, in mission order.
    for i in range(player.GetMissionCount()):
        mission = player.GetMissionByIndex(i)
        ShowState(player, mission)
        mission.Notify_AllProperty()
