#include <gtest/gtest.h>

#include "ScriptTestEnv.h"

// The checks themselves are in py/definition_constants.py and
// py/definition_functions.py, run in the embedded interpreter.
#define SCRIPT_TEST(Suite, Module, Func) \
    TEST(Suite, Func) { EXPECT_EQ(RunScriptTest(#Module, #Func), ""); }

SCRIPT_TEST(DefinitionConstants, definition_constants, test_counts)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_game_define)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_player_define_limits_and_singles)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_player_define_families)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_player_define_jumps_and_gaps)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_shared_prefixes)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_server_define)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_map_list_file_name)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_error_text_variable)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_every_module_holds_the_helpers)
SCRIPT_TEST(DefinitionConstants, definition_constants, test_reload_keeps_the_values)

TEST(ScriptModules, RegisteredBeforeAnyScriptRuns)
{
    // RegPythonInterface ran at start: the modules are in sys.modules already.
    EXPECT_EQ(RunPython("import sys\n"
                        "names = ['_IPY_ClientToServer', '_IPY_GameDefine', '_IPY_PlayerDefine', '_IPY_ServerDefine',\n"
                        "         '_IPY_XMLLoader']\n"
                        "for n in names:\n"
                        "    assert n in sys.builtin_module_names, n\n"
                        "# Created in the order of registration.\n"
                        "made = [n for n in registered_order if n in names]\n"
                        "assert made == names, made\n"),
              "");
}

TEST(ScriptModules, AllTwentyOneInTheirOrder)
{
    EXPECT_EQ(RunPython("names = ['_IPY_' + n for n in ('ClientToServer', 'Family', 'GameDefine', 'GameFB', 'GameObj',\n"
                        "    'GameServerToMapServer', 'GameWorld1', 'Mail', 'PlayerDefine', 'PlayerMail', 'RoleItem',\n"
                        "    'Script', 'ServerDefine', 'SingleItem', 'Skill', 'PetExpiation', 'Dienstgrad', 'Team',\n"
                        "    'XMLLoader', 'GameMap', 'Account')]\n"
                        "assert registered_order == names, registered_order\n"),
              "");
}

// The classes of a module, each with its number of method functions and
// whether scripts may construct it: a module shows exactly these, and no
// other module shows their methods.
TEST(ScriptModules, EachModuleHoldsItsClasses)
{
    EXPECT_EQ(RunPython("import sys\n"
                        "table = {\n"
                        "    '_IPY_Family': {'IPY_FamilyVS': (19, True), 'IPY_FamilyWarRecord': (22, True),\n"
                        "                    'IPY_PlayerFamilyWarRecord': (18, True)},\n"
                        "    '_IPY_Account': {'IPY_Account': (6, False)},\n"
                        "    '_IPY_GameFB': {'IPY_GameFB': (34, True), 'IPY_GameFBBillBoard': (11, True)},\n"
                        "}\n"
                        "helpers = ('IntVector', 'DoubleVector', 'PairInt', 'SwigPyIterator')\n"
                        "def classes(module):\n"
                        "    out = {}\n"
                        "    for f in dir(module):\n"
                        "        if f.endswith('_swigregister'):\n"
                        "            out[f[:-len('_swigregister')]] = None\n"
                        "    return {c for c in out if c not in helpers}\n"
                        "faults = []\n"
                        "for name, want in table.items():\n"
                        "    module = sys.modules[name]\n"
                        "    if classes(module) != set(want):\n"
                        "        faults.append('%s holds %s' % (name, sorted(classes(module))))\n"
                        "    for cls, (count, made) in want.items():\n"
                        "        methods = [f for f in dir(module) if f.startswith(cls + '_') and\n"
                        "                   not f.endswith(('_swigregister', '_swiginit'))]\n"
                        "        if len(methods) != count:\n"
                        "            faults.append('%s: %d methods %s' % (cls, len(methods), methods))\n"
                        "        if hasattr(module, 'new_' + cls) != made or not hasattr(module, 'delete_' + cls):\n"
                        "            faults.append('%s: constructor %s' % (cls, hasattr(module, 'new_' + cls)))\n"
                        "        for other in (m for n, m in sys.modules.items() if n.startswith('_IPY_') and n != name):\n"
                        "            if hasattr(other, cls + '_swigregister'):\n"
                        "                faults.append('%s also in %s' % (cls, other.__name__))\n"
                        "assert not faults, faults\n"),
              "");
}

SCRIPT_TEST(DefinitionFunctions, definition_functions, test_pet_ids)
SCRIPT_TEST(DefinitionFunctions, definition_functions, test_pack_and_item_helpers)
SCRIPT_TEST(DefinitionFunctions, definition_functions, test_argument_checks)
