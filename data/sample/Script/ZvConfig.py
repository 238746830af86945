# Run after every reload of all scripts.
import LogUI


def InitPython():
    LogUI.Msg(b'sample scripts loaded')


# Once the scripts are loaded again, the server asks each part of the rules to
# read what it keeps anew. The sample keeps nothing beside its scripts.
def Reloaded(tick):
    pass


ReloadEvent = Reloaded
ReloadItem = Reloaded
ReloadSkill = Reloaded
ReloadNPC = Reloaded
ReloadGMCmd = Reloaded
ReloadAttack = Reloaded
ReloadFBLogic = Reloaded
ReloadCMDS = Reloaded
ReloadQuery = Reloaded
