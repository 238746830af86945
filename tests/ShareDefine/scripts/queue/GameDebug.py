# The debug functions that an administrator names.
import Work


def Hello():
    Work.calls.append(('Hello',))


def Broken():
    raise ValueError('broken debug function')
