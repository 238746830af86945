#include <gtest/gtest.h>

#include "ScriptTestEnv.h"

// The checks themselves are in py/boundary.py, run in the embedded interpreter
// against the test module _IPY_BoundaryProbe.
#define BOUNDARY_TEST(Func) \
    TEST(ScriptBoundary, Func) { EXPECT_EQ(RunScriptTest("boundary", #Func), ""); }

BOUNDARY_TEST(test_integers)
BOUNDARY_TEST(test_truth_and_doubles)
BOUNDARY_TEST(test_texts)
BOUNDARY_TEST(test_char_array_fields)
BOUNDARY_TEST(test_overloads)
BOUNDARY_TEST(test_failures_become_runtime_error_zero)
BOUNDARY_TEST(test_none_as_self)
BOUNDARY_TEST(test_pointer_objects)
BOUNDARY_TEST(test_views_owned_by_a_game_object)
BOUNDARY_TEST(test_views_owned_by_the_script)
BOUNDARY_TEST(test_proxy_methods)
BOUNDARY_TEST(test_int_vector)
BOUNDARY_TEST(test_sequence_iterators_stay_inside)
BOUNDARY_TEST(test_another_modules_destructor_releases_a_pointer_object_once)
