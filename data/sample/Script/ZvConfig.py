# Run after every reload of all scripts.
import LogUI


def InitPython():
    LogUI.Msg(b'sample scripts loaded')
