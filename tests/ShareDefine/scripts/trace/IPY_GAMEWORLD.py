# A file whose events the trace leaves out, whatever the case of its name.
def Quiet():
    return 1
