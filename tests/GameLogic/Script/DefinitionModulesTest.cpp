/*
 * Runs the Python checks of the definition modules and of the set of script modules as a whole,
 * one gtest case for each Python function. A case passes when the interpreter returns an empty
 * text; otherwise the Python error is the failure message. The two tests written out in C++ look
 * at how the modules were registered, and the remaining ones only name a Python module and a
 * function in it.
 */
#include <gtest/gtest.h>

#include "ScriptTestEnv.h"

// The checks themselves are in py/definition_constants.py and
// py/definition_functions.py, run in the embedded interpreter.
#define SCRIPT_TEST(Suite, Module, Func) \
    TEST(Suite, Func) { EXPECT_EQ(RunScriptTest(#Module, #Func), ""); }

// The function name serves twice, as the gtest case and as the text looked up in Python, so this
// line runs test_counts of definition_constants as DefinitionConstants.test_counts. Renaming the
// Python function means renaming it here.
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

// Compares the whole registration list, while the test before it picks out five modules and checks
// their order among themselves.
TEST(ScriptModules, AllTwentyOneInTheirOrder)
{
    // An added, dropped or swapped module fails here, so a new one must be entered at its exact
    // place. The order isn't alphabetical throughout: PetExpiation follows Skill, and Account
    // comes last.
    EXPECT_EQ(RunPython("names = ['_IPY_' + n for n in ('ClientToServer', 'Family', 'GameDefine', 'GameFB', 'GameObj',\n"
                        "    'GameServerToMapServer', 'GameWorld1', 'Mail', 'PlayerDefine', 'PlayerMail', 'RoleItem',\n"
                        "    'Script', 'ServerDefine', 'SingleItem', 'Skill', 'PetExpiation', 'Dienstgrad', 'Team',\n"
                        "    'XMLLoader', 'GameMap', 'Account')]\n"
                        "assert registered_order == names, registered_order\n"),
              "");
}

// Every module's classes with their methods and constructors: the table is in
// py/module_classes.py.
SCRIPT_TEST(ScriptModules, module_classes, test_each_module_holds_its_classes)

SCRIPT_TEST(DefinitionFunctions, definition_functions, test_pet_ids)
SCRIPT_TEST(DefinitionFunctions, definition_functions, test_pack_and_item_helpers)
SCRIPT_TEST(DefinitionFunctions, definition_functions, test_argument_checks)
