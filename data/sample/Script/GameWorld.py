# The world copy's scripts: its start and its timed pass.
import IPY_GameWorld1
import LogUI

passes = 0


def InitGameWorld(tick):
    # Every copy of the map starts here; the first one that finds the map not
    # yet initialised marks it so (the map then takes logins) and tells the
    # GameServer that the map is ready.
    world = IPY_GameWorld1.IPY_GameWorld()
    if world.GetInitOK():
        return
    world.SetInitOK(True)
    world.BalanceServer_MapServerInitOK()
    LogUI.Msg(b'map initialised')


def GameWorldProcess(tick):
    global passes
    passes += 1
