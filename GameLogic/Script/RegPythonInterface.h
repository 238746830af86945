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

// The module initialisers, also exported by these names: each one creates its
// module (importing it, so that it is entered in sys.modules and can be
// reloaded) and joins the shared type table.
extern "C" {
void _init_IPY_GameDefine();
void _init_IPY_PlayerDefine();
void _init_IPY_ServerDefine();
}
