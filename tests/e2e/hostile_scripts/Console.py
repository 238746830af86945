# The hostile-call sweep's console: every console line the server does not
# know itself comes here; "hostile ..." lines drive the sweep.
import HostileSweep


def OnCMD(tick):
    HostileSweep.OnCMD(tick)
