# A player's arrival on the map and departure from it.
import LogUI


def PlayerLogin(index, tick):
    LogUI.Msg(b'player login %d' % index)


def PlayerDisconnect(index, tick):
    LogUI.Msg(b'player disconnect %d' % index)
