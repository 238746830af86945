# Recharge orders, new-guy cards and the move to a merged server group.
#
# Orders are paid at the database side; the map only learns of them. The
# client asks for a refresh of its recharges (tagCCustomRefresh with the text
# "recharge"), the map asks the database side for the player's pending
# orders, and each order it pushes (DB_PushRecharge) is paid into the
# player's gold, recorded as the last order applied, and told done. The
# server drops an order it handed over before, so the same order is never
# paid twice.
#
# A player who accepts the move to a merged server group
# (tagCServerMergeInfoAnswer, choice 1) is registered at the merge server with
# its whole save and its place; the merge side's data for the player
# (DM_MergePlayerData) go back to the merge server as they came.
import IPY_ClientToServer
import IPY_GameWorld1
import LogUI

RECHARGE_REFRESH = b'recharge'
# The choice of the merge question that accepts the move.
MERGE_ACCEPT = 1


def GetPlayer(index):
    return IPY_GameWorld1.IPY_GameWorld().GetPlayerManager().GetPlayerByIndex(index)


def OnCustomRefresh(index, tick):
    player = GetPlayer(index)
    if IPY_ClientToServer.IPY_CCustomRefresh().GetRefresh() == RECHARGE_REFRESH:
        player.SendDBQueryRecharge()


def DB_PushRecharge(index, tick):
    player = GetPlayer(index)
    orderID = player.GetOrderID()
    amount = player.GetOrderAmount()
    if amount <= 0:
        LogUI.Msg(b'player %d: order %s pays nothing' % (player.GetID(), orderID))
        return
    # The gold a player holds is a signed 32-bit count.
    player.SetGold(min(player.GetGold() + amount, 0x7FFFFFFF))
    player.SetLastOrderId(orderID)
    player.SendDBFinishRecharge(orderID)
    LogUI.Msg(b'player %d: order %s paid %d gold' % (player.GetID(), orderID, amount))


def DataServer_QueryNewGuyCardState(index, tick):
    player = GetPlayer(index)
    LogUI.Msg(b'player %d: card %s used %d' % (player.GetID(), player.GetNewGuyCardID(),
                                               player.GetNewGuyCardIsUsed()))


def OnServerMergeInfoAnswer(index, tick):
    player = GetPlayer(index)
    if IPY_ClientToServer.IPY_CServerMergeInfoAnswer().GetChooseIndex() != MERGE_ACCEPT:
        return
    player.SendMergeRegisterPlayer(player.GetMapID(), player.GetMapID(), player.GetCopyMapID(),
                                   player.GetPosX(), player.GetPosY())


def DM_MergePlayerData(index, tick):
    player = GetPlayer(index)
    player.SendMergePlayerData(player.GetMergePlayerData())
