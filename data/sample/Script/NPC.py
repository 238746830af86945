# NPC and flying-object events that the server calls at once.


def NPCAppearWarn(tick, npcID):
    # An NPC came into a player's sight while warning of its skill; the
    # sample's NPCs have no skill to warn of.
    pass


def FlyObjBombOnArrive(flyObjID, tick):
    # A bombing flying object arrived; the server ends its flight after this.
    # The sample's flying objects do no harm.
    pass


def FlyObjAttack(flyObjID, tick):
    # A flying object met objects on its way; the sample's do no harm.
    pass
