/*
 * Makes the server's SWIG modules importable and prepares the classes and packet readers that
 * scripts rely on. One module list, IPY_SCRIPT_MODULES, expands into the declarations, the table
 * and the initialisers, so the three cannot drift apart. The table is walked twice:
 * AppendScriptModulesToInittab enters the names before the interpreter starts, and
 * RegPythonInterface imports them afterwards. Between those passes the interpreter must have been
 * started, because an import finds a built-in module only through the inittab.
 */
#include "RegPythonInterface.h"

#include <Python.h>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "IPY_BMChangeMapAsk.h"
#include "IPY_DBMapServerInfo.h"
#include "IPY_DBMapServerInfoManager.h"
#include "IPY_DBMissionPub.h"
#include "IPY_Dienstgrad.h"
#include "IPY_DBMissionPubManager.h"
#include "IPY_Expiation.h"
#include "IPY_FamilyVS.h"
#include "IPY_FamilyWarRecord.h"
#include "IPY_GameFB.h"
#include "IPY_GameFBBillBoard.h"
#include "IPY_GMOper.h"
#include "IPY_GameFlyObj.h"
#include "IPY_GameFlyObjManager.h"
#include "IPY_GameMap.h"
#include "IPY_GameMapObj.h"
#include "IPY_GameObj.h"
#include "IPY_IdentifyItem.h"
#include "IPY_IdentifyManager.h"
#include "IPY_PlayerExam.h"
#include "IPY_PlayerShop.h"
#include "IPY_MapCopyPlayerManager.h"
#include "IPY_NPC.h"
#include "IPY_PetExpiation.h"
#include "IPY_DropItemProperty.h"
#include "IPY_Buff.h"
#include "IPY_BuffStateManager.h"
#include "IPY_CustomNPCRefresh.h"
#include "IPY_RolePetMgr.h"
#include "IPY_SummonNPC.h"
#include "IPY_PlayerHurtList.h"
#include "IPY_PlayerHurtValue.h"
#include "IPY_TradeList.h"
#include "IPY_Friend.h"
#include "IPY_BattleFormation.h"
#include "IPY_BattleFormationData.h"
#include "IPY_Account.h"
#include "IPY_NPCAngrityValue.h"
#include "IPY_NPCAngry.h"
#include "IPY_NPCDrop.h"
#include "IPY_MapItem.h"
#include "IPY_MapItemManager.h"
#include "IPY_RoleMission.h"
#include "IPY_RoleRepeatEvent.h"
#include "IPY_Player.h"
#include "IPY_RoleItem.h"
#include "IPY_RoleItemManager.h"
#include "IPY_RolePack.h"
#include "IPY_SingleItem.h"
#include "IPY_Skill.h"
#include "IPY_SkillManager.h"
#include "IPY_Mail.h"
#include "IPY_MailItem.h"
#include "IPY_PlayerMail.h"
#include "IPY_PlayerFamilyWarRecord.h"
#include "IPY_PlayerMailList.h"
#include "IPY_Team.h"
#include "IPY_TeamManager.h"
#include "foundation/GameDataLib.h"

// The init functions that SWIG generates for the modules linked into the server.
#define IPY_DECLARE_PYINIT(Name) PyObject* PyInit__IPY_##Name();
extern "C" {
// C linkage keeps the names unmangled, so that they link to the init functions in the generated
// code.
IPY_SCRIPT_MODULES(IPY_DECLARE_PYINIT)
}

namespace
{
// One module in both phases: Name and PyInit serve the inittab, Init the later import.
struct ScriptModule
{
    // The inittab keeps this pointer rather than a copy of the text, so it must outlive the
    // interpreter; a string literal does.
    const char* Name;
    PyObject* (*PyInit)();
    void (*Init)();
};

// The values follow the field order of ScriptModule. Mail, for example, becomes {"_IPY_Mail",
// PyInit__IPY_Mail, _init_IPY_Mail}; the double underscore is PyInit_ followed by a module name
// that itself starts with one.
#define IPY_MODULE_ROW(Name) {"_IPY_" #Name, PyInit__IPY_##Name, _init_IPY_##Name},
const ScriptModule kScriptModules[] = {IPY_SCRIPT_MODULES(IPY_MODULE_ROW)};

// Imports one module by name. A repeated call finds the module in sys.modules and does not create
// it again. The interpreter lock must be held.
void ImportScriptModule(const char* name)
{
    PyObject* module = PyImport_ImportModule(name);
    if (!module)
    {
        // A built-in module that fails to import is a broken build; the
        // interpreter's error text says why.
        PyErr_Print();
        // PyErr_Print has cleared the pending exception, so the caller can go on to the next
        // module.
        return;
    }
    // The import returned a new reference; sys.modules holds its own, so the module stays loaded
    // after this release.
    Py_DECREF(module);
}
} // namespace

// The name is built exactly as in IPY_MODULE_ROW; if the two differed, the import would look for a
// name that was never appended.
#define IPY_DEFINE_MODULE_INIT(Name)             \
    void _init_IPY_##Name()                      \
    {                                            \
        ImportScriptModule("_IPY_" #Name);       \
    }
extern "C" {
IPY_SCRIPT_MODULES(IPY_DEFINE_MODULE_INIT)
}

bool AppendScriptModulesToInittab()
{
    bool ok = true;
    for (const ScriptModule& m : kScriptModules)
    {
        // A failed append, such as when the table cannot grow, does not stop the loop: the
        // remaining modules are still entered, and the result reports false.
        if (PyImport_AppendInittab(m.Name, m.PyInit) != 0)
            ok = false;
    }
    return ok;
}

// Makers and packet readers are installed before the first import, so code that runs while a
// module loads already finds them in place.
void RegPythonInterface()
{
    // The shared-data library's own module first: the server's modules
    // return objects of the types it registers. Without the library bound
    // this does nothing.
    GameData_RegPyInterface();
    // From here on the game objects hand the scripts views of these classes.
    IPY_GameObj::InstallMaker();
    IPY_Player::InstallMaker();
    IPY_MapCopyPlayerManager::InstallMaker();
    IPY_BMChangeMapAsk::InstallMaker();
    IPY_DBMapServerInfo::InstallMaker();
    IPY_DBMapServerInfoManager::InstallMaker();
    IPY_DBMissionPub::InstallMaker();
    IPY_DBMissionPubManager::InstallMaker();
    IPY_SingleItem::InstallMaker();
    IPY_RoleItem::InstallMaker();
    IPY_RolePack::InstallMaker();
    IPY_RoleItemManager::InstallMaker();
    IPY_Expiation::InstallMaker();
    IPY_PetExpiation::InstallMaker();
    IPY_GMOper::InstallMaker();
    IPY_GMOperManager::InstallMaker();
    IPY_Dienstgrad::InstallMaker();
    IPY_DienstgradManager::InstallMaker();
    IPY_IdentifyManager::InstallMaker();
    IPY_IdentifyItem::InstallMaker();
    IPY_PlayerExam::InstallMaker();
    IPY_PlayerShop::InstallMaker();
    IPY_PlayerShopItem::InstallMaker();
    IPY_NPC::InstallMaker();
    IPY_NPCAngry::InstallMaker();
    IPY_NPCAngrityValue::InstallMaker();
    IPY_NPCDrop::InstallMaker();
    IPY_DropItemProperty::InstallMaker();
    IPY_PlayerHurtValue::InstallMaker();
    IPY_PlayerHurtList::InstallMaker();
    IPY_TradeList::InstallMaker();
    IPY_Friend::InstallMaker();
    IPY_BattleFormation::InstallMaker();
    IPY_BattleFormationData::InstallMaker();
    IPY_Account::InstallMaker();
    IPY_Buff::InstallMaker();
    IPY_BuffStateManager::InstallMaker();
    // IPY_Truck has no maker in this list: a truck creates its own view and keeps it as its summon
    // view.
    IPY_SummonNPC::InstallMaker();
    IPY_RolePetMgr::InstallMaker();
    IPY_CustomNPCRefresh::InstallMaker();
    IPY_GameMap::InstallMaker();
    IPY_GameMapObj::InstallMaker();
    IPY_GameFB::InstallMaker();
    IPY_GameFBBillBoard::InstallMaker();
    IPY_FamilyVS::InstallMaker();
    IPY_FamilyWarRecord::InstallMaker();
    IPY_PlayerFamilyWarRecord::InstallMaker();
    IPY_MapItem::InstallMaker();
    IPY_MapItemManager::InstallMaker();
    IPY_GameFlyObj::InstallMaker();
    IPY_GameFlyObjManager::InstallMaker();
    IPY_Skill::InstallMaker();
    IPY_SkillManager::InstallMaker();
    IPY_Team::InstallMaker();
    IPY_TeamManager::InstallMaker();
    IPY_Mail::InstallMaker();
    IPY_PlayerMail::InstallMaker();
    IPY_PlayerMailList::InstallMaker();
    IPY_MailItem::InstallMaker();
    IPY_RoleMission::InstallMaker();
    IPY_RoleRepeatEvent::InstallMaker();
    // Every client packet type decodes into its static record before its
    // script runs.
    ClientPackCatalogue::RegisterReaders();
    // And every GameServer packet kind before its server script runs.
    ServerPackCatalogue::RegisterReaders();
    // Runs in list order, ClientToServer first and Account last. A module that fails prints its
    // error and the loop continues.
    for (const ScriptModule& m : kScriptModules)
        m.Init();
}
