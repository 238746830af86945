# Every script module against the classes it must hold: each class with its
# number of method functions and whether scripts may construct it. A module
# shows exactly these classes (besides the helpers every module holds), no
# other module shows them, and the two packet modules hold one getter class per
# record with their getters in all.
import sys

HELPERS = ('IntVector', 'DoubleVector', 'PairInt', 'SwigPyIterator')

CLASSES = {
    '_IPY_Account': {
        'IPY_Account': (6, False),
    },
    '_IPY_Dienstgrad': {
        'IPY_Dienstgrad': (8, True),
        'IPY_DienstgradManager': (17, True),
    },
    '_IPY_Family': {
        'IPY_FamilyVS': (19, True),
        'IPY_FamilyWarRecord': (22, True),
        'IPY_PlayerFamilyWarRecord': (18, True),
    },
    '_IPY_GameFB': {
        'IPY_GameFB': (34, True),
        'IPY_GameFBBillBoard': (11, True),
    },
    '_IPY_GameMap': {
        'IPY_GameMap': (38, True),
        'IPY_GameMapObj': (6, True),
        'IPY_TPoint': (4, True),
    },
    '_IPY_GameObj': {
        'IPY_AllFbNPCManager': (4, True),
        'IPY_BattleFormation': (6, False),
        'IPY_BattleFormationData': (16, False),
        'IPY_Buff': (23, True),
        'IPY_BuffStateManager': (24, True),
        'IPY_CustomNPCRefresh': (10, True),
        'IPY_DropItemProperty': (8, True),
        'IPY_Friend': (7, True),
        'IPY_GMOper': (13, True),
        'IPY_GMOperManager': (7, True),
        'IPY_GameFlyObj': (30, True),
        'IPY_GameFlyObjManager': (10, True),
        'IPY_GameNPCManager': (28, True),
        'IPY_GameObj': (49, True),
        'IPY_HurtList': (4, True),
        'IPY_HurtObj': (13, True),
        'IPY_MapCopyPlayerManager': (16, True),
        'IPY_MapItem': (19, True),
        'IPY_MapItemManager': (10, True),
        'IPY_MissionDesc': (8, True),
        'IPY_MissionDescription': (15, True),
        'IPY_NPC': (235, True),
        'IPY_NPCAngrityValue': (10, True),
        'IPY_NPCAngry': (11, True),
        'IPY_NPCDrop': (35, True),
        'IPY_Player': (986, True),
        'IPY_PlayerExam': (34, True),
        'IPY_PlayerHurtList': (9, True),
        'IPY_PlayerHurtValue': (8, True),
        'IPY_PlayerManager': (15, True),
        'IPY_PlayerShop': (19, True),
        'IPY_PlayerShopItem': (11, True),
        'IPY_RoleMission': (20, True),
        'IPY_RolePet': (77, True),
        'IPY_RolePetMgr': (9, True),
        'IPY_RoleRepeatEvent': (7, True),
        'IPY_SummonNPC': (105, True),
        'IPY_TalkMsg': (7, True),
        'IPY_TradeList': (16, True),
        'IPY_Truck': (21, True),
        'tagIPY_PetBattleProp': (12, True),
        'tagIPY_RolePet': (57, True),
    },
    '_IPY_GameWorld1': {
        'IPY_BMChangeMapAsk': (26, True),
        'IPY_DBMapServerInfo': (12, True),
        'IPY_DBMapServerInfoManager': (3, True),
        'IPY_DBMissionPub': (7, True),
        'IPY_DBMissionPubManager': (5, True),
        'IPY_GameWorld': (126, True),
        'IPY_NotifyCodeList': (4, True),
    },
    '_IPY_Mail': {
        'IPY_Mail': (3, True),
    },
    '_IPY_PetExpiation': {
        'IPY_PetExpiation': (16, True),
    },
    '_IPY_PlayerMail': {
        'IPY_MailItem': (53, True),
        'IPY_PlayerMail': (38, True),
        'IPY_PlayerMailList': (8, True),
    },
    '_IPY_RoleItem': {
        'IPY_Expiation': (51, True),
        'IPY_IdentifyItem': (21, True),
        'IPY_IdentifyManager': (16, True),
        'IPY_RoleItem': (97, True),
        'IPY_RoleItemManager': (5, True),
        'IPY_RolePack': (9, True),
        'IPY_SellItemList': (2, True),
    },
    '_IPY_Script': {
        'IPY_Script': (5, True),
    },
    '_IPY_SingleItem': {
        'IPY_ItemFactory': (2, True),
        'IPY_SingleItem': (92, True),
    },
    '_IPY_Skill': {
        'IPY_Skill': (65, True),
        'IPY_SkillManager': (14, True),
    },
    '_IPY_Team': {
        'IPY_Team': (17, True),
        'IPY_TeamManager': (4, True),
    },
    '_IPY_XMLLoader': {
        'IPY_XMLLoader': (8, True),
        # Its assignment is no script method: an assignment would name itself
        # as the trace point. The 19 are every operation of the node.
        'IPY_XMLNode': (19, True),
        'IPY_XMLNodeList': (10, True),
    },
}

# The packet modules: classes and getters in all.
RECORD_MODULES = {'_IPY_ClientToServer': (371, 717), '_IPY_GameServerToMapServer': (46, 131)}

# The mission description's built packet is an opaque type of its own whose
# release frees the bytes: its class has no method.
OPAQUE = {'_IPY_GameObj': {'String'}}

# Modules of constants and free functions only.
NO_CLASSES = ('_IPY_GameDefine', '_IPY_PlayerDefine', '_IPY_ServerDefine')


def classes(module):
    return {f[:-len('_swigregister')] for f in dir(module)
            if f.endswith('_swigregister') and f[:-len('_swigregister')] not in HELPERS}


def methods(module, cls):
    # Each class's prefix is its name and an underscore, so IPY_NPC_ never
    # takes IPY_NPCAngry's functions.
    return [f for f in dir(module)
            if f.startswith(cls + '_') and not f.endswith(('_swigregister', '_swiginit'))]


def test_each_module_holds_its_classes():
    faults = []
    modules = {n: m for n, m in sys.modules.items() if n.startswith('_IPY_')}
    for name, want in CLASSES.items():
        module = modules[name]
        if classes(module) != set(want) | OPAQUE.get(name, set()):
            faults.append('%s holds %s' % (name, sorted(classes(module) ^ set(want))))
        for cls in OPAQUE.get(name, ()):
            if methods(module, cls) or hasattr(module, 'new_' + cls):
                faults.append('%s: %s is no longer opaque' % (name, cls))
        for cls, (count, made) in want.items():
            found = methods(module, cls)
            if len(found) != count:
                faults.append('%s: %d methods, not %d' % (cls, len(found), count))
            if hasattr(module, 'new_' + cls) != made or not hasattr(module, 'delete_' + cls):
                faults.append('%s: constructor %s' % (cls, hasattr(module, 'new_' + cls)))
            for other_name, other in modules.items():
                if other_name != name and hasattr(other, cls + '_swigregister'):
                    faults.append('%s also in %s' % (cls, other_name))
    for name, (count, getters) in RECORD_MODULES.items():
        module = modules[name]
        found = classes(module)
        total = sum(len(methods(module, cls)) for cls in found)
        if (len(found), total) != (count, getters):
            faults.append('%s: %d classes, %d getters' % (name, len(found), total))
    for name in NO_CLASSES:
        if classes(modules[name]):
            faults.append('%s holds %s' % (name, sorted(classes(modules[name]))))
    assert not faults, faults
