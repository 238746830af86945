def Seven():
    return 7

def Text():
    return b'abc'

def Nothing():
    return None

def Truth():
    return True

def Length():
    return len(b'xy')

def StartFromScript():
    import TraceHelper
    TraceHelper.Begin()
    return 1
