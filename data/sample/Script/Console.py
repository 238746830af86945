# A console line that the server does not know itself.
import LogUI


def OnCMD(tick):
    LogUI.Msg(b'console command')
