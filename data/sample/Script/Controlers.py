# The map copy's controllers hand the scripts the objects that need a decision
# now. The sample's NPCs stand where they were placed and none is reborn; what
# its fight summons or drops (Fight.py) needs no decision here either, so most
# of them have nothing to decide.
import IPY_GameWorld1


def PlayerControler(tick):
    # The players that need processing: each walking player is brought to
    # where its walk has taken it by now, so that its place, its save and what
    # others see of it follow the walk between its client's packets.
    players = IPY_GameWorld1.IPY_GameWorld().GetPlayerManager()
    for i in range(players.GetActivePlayerCount()):
        player = players.GetActivePlayerByIndex(i)
        if player is not None and player.IsMoving():
            player.UpdatePos()


def NormalNPCControler(tick):
    # The NPCs that need processing; the controller itself walks them along
    # their course. The sample's NPCs have no rules of their own.
    pass


def BossSummonNPCControler(tick):
    # Bosses, summons, trucks and pets; the sample's have no rules of their own.
    pass


def NPCRefreshControler(tick):
    # The refresh points: the sample's NPCs are placed at the start and never
    # fall, so none is brought back.
    pass


def MapItemControler(tick):
    # Items lying on the ground stay until someone picks them up.
    pass
