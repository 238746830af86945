# Family: the sample's family list, billboards and the player's family, run
# from the client's packets and the GameServer's answers.
#
# The GameServer keeps the families and the billboards. The map only hands
# the client's wishes on (the family list page, a billboard) and, when the
# GameServer tells it the player's family, keeps the few values the map needs
# and shows them: the player's own client sees its family and rank, the
# players around see the family name over its head.
import IPY_ClientToServer
import IPY_GameServerToMapServer
import IPY_GameWorld1
import LogUI

# The client's family list page, and the billboard view, are open while
# their state is this.
VIEW_OPEN = 1


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def OnViewFamilyPage(index, tick):
    # The page number is the GameServer's business: it answers with the
    # whole list, the client pages it.
    player = GetPlayer(index)
    player.GameServer_SetPlayerViewFamilyState(VIEW_OPEN)
    player.GameServer_ViewAllFamily()


def OnWatchBillboard(index, tick):
    player = GetPlayer(index)
    billboard = IPY_ClientToServer.IPY_CWatchBillboard().GetType()
    player.GameServer_SetWatchBillboardState(VIEW_OPEN)
    player.GameServer_WatchBillboard(billboard)


def OnMFamilyRefresh(index, tick):
    answer = IPY_GameServerToMapServer.IPY_MFamilyRefresh()
    player = GetPlayer(index)
    if player is None:
        return
    if answer.GetPlayerID() != player.GetPlayerID():
        # An answer for someone else on this player's line changes nothing.
        LogUI.Msg(b'player %d family answer for %d ignored' % (player.GetPlayerID(), answer.GetPlayerID()))
        return
    player.SetFamilyName(answer.GetFamilyName())
    player.SetFamilyMemberLV(answer.GetFamilyMemberLV())
    player.SetFamilyLV(answer.GetFamilyLV())
    player.SetLastWeekFamilyActiveValue(answer.GetLastWeekFamilyActiveValue())
    player.View_FamilyInfoRefresh()
    player.Notify_FamilyNameRefresh()
