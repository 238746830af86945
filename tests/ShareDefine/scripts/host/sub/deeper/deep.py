def Value():
    return 12
