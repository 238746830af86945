# Records the class scripts that the world queues, in the order they run.
calls = []


def Reset():
    del calls[:]


def InitNPC(value):
    calls.append(('InitNPC', value))


def InitPlayer(value):
    calls.append(('InitPlayer', value))


def InitItem(value):
    calls.append(('InitItem', value))


def InitGameWorld(value):
    calls.append(('InitGameWorld', value))


def GameWorldProcess(value):
    calls.append(('GameWorldProcess', value))


def ReloadQuests(value):
    calls.append(('ReloadQuests', value))


def _recorder(name):
    def record(value):
        calls.append((name, value))
    return record


# The classes that a reload of all scripts queues.
for _name in ('ReloadEvent', 'ReloadItem', 'ReloadSkill', 'ReloadNPC', 'ReloadGMCmd', 'ReloadAttack',
              'ReloadFBLogic', 'ReloadCMDS', 'ReloadQuery'):
    globals()[_name] = _recorder(_name)
