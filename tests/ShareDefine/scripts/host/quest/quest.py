# A script named like its directory: loading it warns, yet it imports.
def Value():
    return 13
