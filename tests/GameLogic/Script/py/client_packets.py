# Packet scripts of the client packet dispatch test: each one reads its packet
# through the views of _IPY_ClientToServer during its call, as game scripts do,
# and records what it read.
import IPY_ClientToServer as C

received = []


def Reset():
    del received[:]


def OnChooseRole(index, tick):
    received.append(('ChooseRole', index, tick, C.IPY_CChooseRole().GetPlayerID()))


def OnTalkMi(index, tick):
    v = C.IPY_CTalkMi()
    received.append(('TalkMi', index, tick, v.GetTalkType(), v.GetTargetName(), v.GetContent()))


def OnGeneralPack(index, tick):
    v = C.IPY_CGameServerGeneralPack()
    received.append(('GeneralPack', index, tick, v.GetData()))
