# Server scripts of the GameServer packet road test: each one reads its packet
# through the views of _IPY_GameServerToMapServer during its call, as the game's
# server scripts do, and records what it read.
import IPY_GameServerToMapServer as G

received = []


def Reset():
    del received[:]


def OnTeam(index, tick):
    v = G.IPY_MTeamRefresh()
    received.append(('Team', index, tick, v.GetPlayerID(), v.GetTeamID(), v.GetTeamType(), v.GetTeamLV()))


def OnFriends(index, tick):
    v = G.IPY_MFriendInfo()
    friends = [v.GetFriend(i) for i in range(v.GetFriendCnt())]
    # The entry views share one copy: read each as it is fetched.
    values = []
    for i in range(v.GetFriendCnt()):
        f = v.GetFriend(i)
        values.append((f.GetPlayerID(), f.GetFriendValue(), f.GetFriendLV()))
    received.append(('Friends', index, tick, v.GetPlayerID(), values, len({int(f.this) for f in friends})))


def OnMergeRegister(index, tick):
    v = G.IPY_GMMergeRegisterPlayerResult()
    received.append(('MergeRegister', index, tick, v.GetResult(), v.GetErrorMsg(), v.GetAccount(), v.GetPwd()))
