#pragma once
// The embedded interpreter of the script module tests: started once for the
// whole test program with every script module built in, the way the server
// starts it, and the script-side proxies on its search path.
#include <string>

// Runs function `func` of the test script py/<module>.py (imported once as a
// module) and returns the traceback text of its failure, "" when it passed.
std::string RunScriptTest(const std::string& module, const std::string& func);

// Runs Python source in the interpreter's main module; "" or the error text.
std::string RunPython(const std::string& source);

// Puts the script-side proxies and the test scripts on the search path, where
// they are not already: a script registry's first load sets the whole path.
// "" or the error text.
std::string PutTestPathsFirst();
