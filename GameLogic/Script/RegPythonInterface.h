#pragma once
// Registration of the server's script modules (_IPY_GameObj, _IPY_PlayerDefine, ...).
//
// The modules are linked into the server. Their init functions must be in
// the interpreter's table of built-in modules before the interpreter starts:
// hand AppendScriptModulesToInittab to the script host as its pre-init hook
//     CPythonScript::SetPreInitHook([] { AppendScriptModulesToInittab(); });
// before the host starts the interpreter. Then RegPythonInterface, with the
// interpreter lock held, registers the shared-data library's module and
// creates the server's modules in the order the game scripts expect, so that
// they exist before any game script is imported.

// Appends every script module to the interpreter's inittab. Call once, before
// the interpreter is initialised; true when every module was appended.
bool AppendScriptModulesToInittab();

// Registers the shared-data library's module (when its entry is bound), then
// creates the script modules, in order. Runs once, after the interpreter
// started and before the script registries are loaded; needs the interpreter
// lock.
void RegPythonInterface();

// The server's script modules in the order of registration. The full order
// is ClientToServer, Family, GameDefine, GameFB, GameObj,
// GameServerToMapServer, GameWorld1, Mail, PlayerDefine, PlayerMail, RoleItem,
// Script, ServerDefine, SingleItem, Skill, PetExpiation, Dienstgrad, Team,
// XMLLoader, GameMap, Account; each module has its ms_swig_module line in
// CMakeLists.txt.
#define IPY_SCRIPT_MODULES(X) \
    X(ClientToServer)         \
    X(Family)                 \
    X(GameDefine)             \
    X(GameFB)                 \
    X(GameObj)                \
    X(GameServerToMapServer)  \
    X(GameWorld1)             \
    X(Mail)                   \
    X(PlayerDefine)           \
    X(PlayerMail)             \
    X(RoleItem)               \
    X(Script)                 \
    X(ServerDefine)           \
    X(SingleItem)             \
    X(Skill)                  \
    X(PetExpiation)           \
    X(Dienstgrad)             \
    X(Team)                   \
    X(XMLLoader)              \
    X(GameMap)                \
    X(Account)

// The module initialisers _init_IPY_<Name>, also exported by these names:
// each one creates its module (importing it, so that it is entered in
// sys.modules and can be reloaded) and joins the shared type table.
#define IPY_DECLARE_MODULE_INIT(Name) void _init_IPY_##Name();
extern "C" {
IPY_SCRIPT_MODULES(IPY_DECLARE_MODULE_INIT)
}
#undef IPY_DECLARE_MODULE_INIT
