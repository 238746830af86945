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


def InitNPC(tick):
    # The sample's NPCs are placed by the map's refresh points; nothing more.
    pass


def InitPlayer(tick):
    pass


def InitItem(tick):
    pass


def ReloadQuests(tick):
    # The sample has no quests.
    pass


def OnServerVersionSetting(index, tick):
    # The GameServer told the map the server version; the sample's rules do
    # not depend on it.
    pass


def ScheduledDBSaveProcess(value):
    # The daily save has sent every online player to the database.
    LogUI.Msg(b'daily save done')


def RealTimeBackup(tick):
    # The server writes the backup of every online player itself; the sample
    # keeps nothing of its own beside it.
    pass
