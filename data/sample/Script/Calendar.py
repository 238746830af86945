# The GameServer's day tick.
import LogUI


def OnDay(index, tick):
    LogUI.Msg(b'a new day')
