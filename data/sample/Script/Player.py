# A player's arrival on the map, its client's packets and its departure.
import Exam
import Fight
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import LogUI
import Mission
import Trade

# The portals: a walk onto one asks the GameServer to take the player to
# another map. (map ID, x, y) of the portal -> (map ID, x, y, line) of where it
# leads; the field's line 2 is its second copy.
PORTALS = {
    (101, 3, 25): (201, 5, 5, 1),     # the field's way into the dungeon
    (201, 12, 5): (101, 9, 11, 2),    # the dungeon's way out, to the field's second line
}
PORTAL_MESSAGE = b'portal'

# The players that came by a change of map and whose client has not yet
# loaded the map.
arrivals = set()


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def EnterMap(player):
    # The player is loaded but unseen and not yet on the map's cells: tell
    # its client who it is, give it its walking speed (the scripts own every
    # attribute), place it where it stands in its record, open its bag, show
    # it to the map and mark its entry done.
    player.Sync_ClientPlayerLogin()
    player.SetSpeed(250)
    player.InitPos(player.GetPosX(), player.GetPosY())
    Fight.OpenBag(player)
    player.SetVisible(True)
    player.SetInitOK(True)
    Mission.ShowAll(player)


def PlayerLogin(index, tick):
    player = GetPlayer(index)
    EnterMap(player)
    player.EndLoadMap()
    player.BalanceServer_PlayerLoginInitOK()
    LogUI.Msg(b'player login %d' % player.GetID())


def ChangeMapInit(index, tick):
    # The player came from another map server: it enters as on a login. The
    # truck, summons and pets it brought are made again once its client has
    # loaded the map, so that the client is shown them as they appear.
    player = GetPlayer(index)
    EnterMap(player)
    arrivals.add(player.GetID())
    player.EndLoadMap()
    player.BalanceServer_PlayerChangeMapInitOK()
    LogUI.Msg(b'player arrived %d from map %d' % (player.GetID(), player.GetFromMapID()))


def OnInitMapOK(index, tick):
    # The client has drawn the map.
    player = GetPlayer(index)
    player.SetMapLoadOK(True)
    Exam.OnMapLoaded(player)
    if player.GetID() in arrivals:
        arrivals.discard(player.GetID())
        player.InitChangeMapPlayerSummonInfo()


def ShowWalk(player):
    # The players who see the walker are shown its course as the map shows
    # every walk; its own client walks already.
    record = Fight.WalkRecord(player)
    player.NotifyAll(record, len(record), False)


def OnPlayerMove(index, tick):
    # The server walks the player itself: first to where its last move has
    # brought it by now, then on toward the new destination, which those who
    # see it are shown. A walk onto a portal asks for the change of map at
    # once; the player walks on while the servers agree.
    pack = IPY_ClientToServer.IPY_CPlayerMove()
    player = GetPlayer(index)
    player.UpdatePos()
    player.Move(pack.GetDestX(), pack.GetDestY())
    if player.IsMoving():
        ShowWalk(player)
        Fight.FollowOwner(player)
    target = PORTALS.get((player.GetMapID(), pack.GetDestX(), pack.GetDestY()))
    if target is not None:
        map_id, x, y, line = target
        LogUI.Msg(b'player %d takes the portal to map %d' % (player.GetID(), map_id))
        player.ResetWorldPosReq(map_id, x, y, 0, line, PORTAL_MESSAGE)


def PlayerCanResetWorldPos(index, tick):
    # The GameServer lets the player go: it leaves with what it takes along,
    # its trade ended with nothing moved and its exam answer given up.
    player = GetPlayer(index)
    Trade.PlayerLeaves(player)
    Exam.PlayerLeaves(player)
    player.DoResetWorldPosAndClear()


def OnPlayerStopMove(index, tick):
    player = GetPlayer(index)
    player.UpdatePos()
    player.StopMove()


def PlayerDisconnect(index, tick):
    # The last save goes with the logout.
    player = GetPlayer(index)
    LogUI.Msg(b'player disconnect %d' % player.GetID())
    Trade.PlayerLeaves(player)
    Exam.PlayerLeaves(player)
    player.DoDisconnect(0)


def PlayerChangeAction(index, tick):
    # The sample's rules do not follow what a player does.
    pass


def PlayerChangeMapFailCallback(index, tick):
    # The other map refused the player, whose client was told why; it stays
    # here where it stands.
    LogUI.Msg(b'player %d stays: the change of map was refused' % GetPlayer(index).GetID())
