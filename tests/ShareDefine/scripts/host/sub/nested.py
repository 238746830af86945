# Found through the search path: a subdirectory of the script root.
def Value():
    return 11
