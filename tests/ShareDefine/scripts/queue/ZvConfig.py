# The initialisation script used when the registry names none.
import Work


def InitPython():
    Work.calls.append(('ZvInit',))
