#include "RegPythonInterface.h"

#include <Python.h>

#include "foundation/GameDataLib.h"

// The init functions that SWIG generates for the modules linked into the server.
extern "C" {
PyObject* PyInit__IPY_GameDefine();
PyObject* PyInit__IPY_PlayerDefine();
PyObject* PyInit__IPY_ServerDefine();
}

namespace
{
struct ScriptModule
{
    const char* Name;
    PyObject* (*PyInit)();
    void (*Init)();
};

// In the order of registration: ClientToServer, Family, GameDefine, GameFB,
// GameObj, GameServerToMapServer, GameWorld1, Mail, PlayerDefine, PlayerMail,
// RoleItem, Script, ServerDefine, SingleItem, Skill, PetExpiation, Dienstgrad,
// Team, XMLLoader, GameMap, Account. Each module takes its place here when it
// is built.
const ScriptModule kScriptModules[] = {
    {"_IPY_GameDefine", PyInit__IPY_GameDefine, _init_IPY_GameDefine},
    {"_IPY_PlayerDefine", PyInit__IPY_PlayerDefine, _init_IPY_PlayerDefine},
    {"_IPY_ServerDefine", PyInit__IPY_ServerDefine, _init_IPY_ServerDefine},
};

void ImportScriptModule(const char* name)
{
    PyObject* module = PyImport_ImportModule(name);
    if (!module)
    {
        // A built-in module that fails to import is a broken build; the
        // interpreter's error text says why.
        PyErr_Print();
        return;
    }
    Py_DECREF(module);
}
} // namespace

extern "C" {
void _init_IPY_GameDefine()
{
    ImportScriptModule("_IPY_GameDefine");
}

void _init_IPY_PlayerDefine()
{
    ImportScriptModule("_IPY_PlayerDefine");
}

void _init_IPY_ServerDefine()
{
    ImportScriptModule("_IPY_ServerDefine");
}
}

bool AppendScriptModulesToInittab()
{
    bool ok = true;
    for (const ScriptModule& m : kScriptModules)
    {
        if (PyImport_AppendInittab(m.Name, m.PyInit) != 0)
            ok = false;
    }
    return ok;
}

void RegPythonInterface()
{
    // The shared-data library's own module first: the server's modules
    // return objects of the types it registers. Without the library bound
    // this does nothing.
    GameData_RegPyInterface();
    for (const ScriptModule& m : kScriptModules)
        m.Init();
}
