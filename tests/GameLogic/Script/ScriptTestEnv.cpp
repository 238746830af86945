/*
 * Starts one embedded interpreter for the whole test program and runs Python in it for the tests.
 * A global test environment does the start-up before the first test, and the functions at the end
 * rely on it having run. Each takes the GIL for its own call and turns a Python exception into
 * traceback text, so an empty string means success.
 */
#include "ScriptTestEnv.h"

#include <Python.h>
#include <gtest/gtest.h>

#include "GameLogic/Script/RegPythonInterface.h"
#include "ProbeModule.h"
#include "ShareDefine/CPythonScriptEx.h"

namespace
{
// Needs the GIL and a pending exception. Fetching clears that exception, so the traceback module
// can be imported; if formatting fails, the text stays "python error" and the second error is
// cleared too.
std::string TakeErrorText()
{
    PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    std::string text = "python error";
    PyObject* traceback = PyImport_ImportModule("traceback");
    if (traceback && type)
    {
        PyObject* lines = PyObject_CallMethod(traceback, "format_exception", "OOO", type, value ? value : Py_None,
                                              tb ? tb : Py_None);
        if (lines)
        {
            PyObject* empty = PyUnicode_FromString("");
            PyObject* joined = PyUnicode_Join(empty, lines);
            if (joined)
                text = PyUnicode_AsUTF8(joined);
            Py_XDECREF(joined);
            Py_XDECREF(empty);
            Py_DECREF(lines);
        }
    }
    PyErr_Clear();
    Py_XDECREF(traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    return text;
}

// At namespace scope because the hook's lambda captures nothing; SetUp asserts on it afterwards.
bool g_Appended = false;

class ScriptInterpreter : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The script host starts the interpreter, running the hook first.
        CPythonScript::SetPreInitHook([] { g_Appended = AppendScriptModulesToInittab() && AppendProbeModuleToInittab(); });
        // Built-in modules must be in the table before the interpreter initializes, so the hook is
        // set before this call.
        CPythonScriptEx::Touch();
        ASSERT_TRUE(g_Appended);
        {
            CPythonScript::GILHold hold;
            RegPythonInterface();
        }
        // The order in which the modules entered sys.modules, kept before any
        // test reloads one (a reload moves a module to the end).
        ASSERT_EQ(RunPython("import sys\n"
                            "registered_order = [n for n in sys.modules if n.startswith('_IPY_')]\n"),
                  "");
        ASSERT_EQ(PutTestPathsFirst(), "");
    }
    // The host and its interpreter live until the program ends, as in the server.
};

// Googletest owns the environment; the variable exists so that registration happens before main
// runs.
const auto* const g_Env = ::testing::AddGlobalTestEnvironment(new ScriptInterpreter);
} // namespace

std::string RunPython(const std::string& source)
{
    CPythonScript::GILHold hold;
    // Module and dictionary are borrowed references, so neither is released. Names a source sets
    // stay in __main__ for later calls, as registered_order does.
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    PyObject* result = PyRun_String(source.c_str(), Py_file_input, globals, globals);
    if (!result)
        return TakeErrorText();
    Py_DECREF(result);
    return "";
}

std::string PutTestPathsFirst()
{
    // Each path goes in at the front, so of those newly added the last listed is searched first.
    return RunPython("import sys\n"
                     "for p in (r'" MS_PROXY_DIR "', r'" MS_PROBE_PROXY_DIR "', r'" MS_SCRIPT_TEST_DIR "/py'):\n"
                     "    if p not in sys.path:\n"
                     "        sys.path.insert(0, p)\n");
}

std::string RunScriptTest(const std::string& moduleName, const std::string& func)
{
    CPythonScript::GILHold hold;
    PyObject* module = PyImport_ImportModule(moduleName.c_str());
    if (!module)
        return TakeErrorText();
    PyObject* result = PyObject_CallMethod(module, func.c_str(), nullptr);
    Py_DECREF(module);
    if (!result)
        return TakeErrorText();
    Py_DECREF(result);
    return "";
}
