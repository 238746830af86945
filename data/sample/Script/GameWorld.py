# The world copy's scripts: its start and its timed pass.
import LogUI

passes = 0


def InitGameWorld(tick):
    LogUI.Msg(b'world copy started')


def GameWorldProcess(tick):
    global passes
    passes += 1
