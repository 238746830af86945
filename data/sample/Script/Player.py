# A player's arrival on the map, its client's packets and its departure.
import IPY_ClientToServer
import IPY_GameObj
import IPY_GameWorld1
import LogUI


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def PlayerLogin(index, tick):
    # The player is loaded but unseen and not yet on the map's cells: tell
    # its client who it is, give it its walking speed (the scripts own every
    # attribute), place it where it was saved, show it to the map, mark its
    # entry done and answer the GameServer.
    player = GetPlayer(index)
    player.Sync_ClientPlayerLogin()
    player.SetSpeed(250)
    player.InitPos(player.GetPosX(), player.GetPosY())
    player.SetVisible(True)
    player.SetInitOK(True)
    player.EndLoadMap()
    player.BalanceServer_PlayerLoginInitOK()
    LogUI.Msg(b'player login %d' % player.GetID())


def OnInitMapOK(index, tick):
    # The client has drawn the map.
    GetPlayer(index).SetMapLoadOK(True)


def OnPlayerMove(index, tick):
    # The server walks the player itself: first to where its last move has
    # brought it by now, then on toward the new destination.
    pack = IPY_ClientToServer.IPY_CPlayerMove()
    player = GetPlayer(index)
    player.UpdatePos()
    player.Move(pack.GetDestX(), pack.GetDestY())


def OnPlayerStopMove(index, tick):
    player = GetPlayer(index)
    player.UpdatePos()
    player.StopMove()


def PlayerDisconnect(index, tick):
    # The last save goes with the logout.
    player = GetPlayer(index)
    LogUI.Msg(b'player disconnect %d' % player.GetID())
    player.DoDisconnect(0)
