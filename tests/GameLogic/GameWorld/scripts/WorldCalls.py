# Records the class scripts that the world queues or calls, in the order they
# run.
import sys

calls = []


# A test that registers the module "WorldHooks" acts from within the call:
# React(name, id) may change the world, or raise to make the call fail.
def _react(name, id):
    hooks = sys.modules.get('WorldHooks')
    if hooks is not None:
        hooks.React(name, id)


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


def FlyObjAttack(id, tick):
    calls.append(('FlyObjAttack', id, tick))
    _react('FlyObjAttack', id)


def FlyObjBombOnArrive(id, tick):
    calls.append(('FlyObjBombOnArrive', id, tick))
    _react('FlyObjBombOnArrive', id)


def NPCAppearWarn(tick, id):
    calls.append(('NPCAppearWarn', tick, id))
    _react('NPCAppearWarn', id)
