/*
 * Checks the script host: starting the interpreter, building the search path, importing, caching
 * and reloading modules, calling functions and turning Python errors into message lines. Most
 * tests build a local host over the one interpreter that the process-wide host started, write
 * small scripts into a temporary directory and compare results by their Python repr. Interpreter
 * state such as sys.path, sys.modules and __main__ is shared by all hosts in the process, so
 * module names must not clash between tests. The tests of starting and finalising need a child
 * process of their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

#include "ShareDefine/CPythonScript.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
std::string HostDir()
{
    return ScriptsDir() + "/host";
}

// A host of its own over the interpreter that the process-wide host started.
class ScriptHost : public ::testing::Test
{
protected:
    // Starts the interpreter before any local host exists, so the hosts made in these tests find
    // it running and leave it running when they are destroyed.
    static void SetUpTestSuite() { CPythonScriptEx::Touch(); }

    // The result of a call as its text (the lock held by the caller).
    static std::string Repr(PyObject* obj)
    {
        // A failed call becomes a text of its own, so a test can compare it like any other result.
        if (!obj)
            return "<null>";
        // The UTF-8 buffer belongs to r, so the text is copied into the string before r is
        // released.
        PyObject* r = PyObject_Repr(obj);
        std::string text = r ? PyUnicode_AsUTF8(r) : "";
        Py_XDECREF(r);
        return text;
    }

    std::string CallRepr(CPythonScript& host, const std::string& file, const std::string& func, PyObject* args = nullptr)
    {
        PyObject* result = host.CallFunction(file, func, args);
        std::string text = Repr(result);
        Py_XDECREF(result);
        return text;
    }

    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    static bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
};
} // namespace

TEST_F(ScriptHost, AStartedInterpreterIsNeitherStartedAgainNorFinalised)
{
    EXPECT_TRUE(CPythonScriptEx::GetInstance()->IsInitialisedHere());
    {
        CPythonScript host;
        // Only the host that started the interpreter reports true here. This one found it running,
        // so its destruction at the end of the block must not finalise it.
        EXPECT_FALSE(host.IsInitialisedHere());
        EXPECT_FALSE(host.GetInterpreterPath().empty());
    }
    EXPECT_TRUE(Py_IsInitialized());
    CPythonScript again;
    EXPECT_TRUE(again.RunString("x = 1\n"));
}

// Runs alone in a fresh process: nothing has started the interpreter there.
TEST(ScriptHostAlone, StartsTheInterpreterAfterItsHookAndFinalisesIt)
{
    // The threadsafe style runs the test binary again for the child instead of going on from a
    // fork, so an interpreter started by earlier tests in the parent does not exist there. Using
    // TEST without the fixture also keeps SetUpTestSuite from starting one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations inside the child would not reach the parent, so everything is gathered in ok
    // and returned as the exit code. hookRan turns true only if the hook runs while Python is
    // still down, and it is static so that a lambda without captures can write it. The inner block
    // destroys the host before the last check, which is how the finalising is seen.
    EXPECT_EXIT(
        {
            static bool hookRan = false;
            CPythonScript::SetPreInitHook([] { hookRan = !Py_IsInitialized(); });
            bool ok = true;
            {
                CPythonScript host;
                ok = hookRan && host.IsInitialisedHere() && Py_IsInitialized() && host.RunString("import LogUI\n");
            }
            std::exit(ok && !Py_IsInitialized() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ScriptHostAlone, AnInterpreterThatCannotStartIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Python reads PYTHONHOME while it starts, so the variable is set before the host is built.
    // The start then fails: Python is not initialised and the interpreter path is empty, yet
    // IsInitialisedHere still answers true, so that flag alone does not prove a running
    // interpreter.
    EXPECT_EXIT(
        {
            setenv("PYTHONHOME", "/nonexistent-python-home", 1);
            LogCapture log;
            CPythonScript host;
            bool ok = !Py_IsInitialized() && host.IsInitialisedHere() && host.GetInterpreterPath().empty();
            std::string text = LogFileText();
            ok = ok && text.find("OUTPUTERROR\tkind 0\tpython init fail!") != std::string::npos;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptHost, LogUIMsgWritesOutputAndAnswersItsFixedText)
{
    CPythonScript host;
    ErrorLines errors(*CPythonScriptEx::GetInstance());
    CPythonScript::GILHold hold;
    // The percent sign at the end shows that the text reaches the log as it is and is not taken
    // for a format string.
    ASSERT_TRUE(host.RunString("import LogUI\nmsg_result = LogUI.Msg(b'hello from a script 100%')\n"));
    // The module, its dictionary and the item are all borrowed references, so nothing is released
    // here.
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* result = PyDict_GetItemString(PyModule_GetDict(main), "msg_result");
    EXPECT_EQ(Repr(result), "b'sts.c_str()'");
    EXPECT_NE(LogFileText().find("OUTPUT\tkind 0\thello from a script 100%"), std::string::npos);
    EXPECT_TRUE(errors.Lines().empty());

    // A text must be bytes; anything else is the usual argument error.
    ErrorLines hostErrors(host);
    // A str argument is refused while LogUI.Msg parses its arguments. The resulting TypeError goes
    // to the host that ran the string, so it is captured from that host and not from the
    // process-wide one.
    EXPECT_FALSE(host.RunString("import LogUI\nLogUI.Msg('unicode')\n"));
    ASSERT_EQ(hostErrors.Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(hostErrors.Messages()[0], "Error Message:\r\nTypeError:")) << hostErrors.Messages()[0];
    // The process-wide host outlives this test and its local capture, so it is left without a
    // hook.
    CPythonScriptEx::GetInstance()->SetErrorHook(nullptr);
}

TEST_F(ScriptHost, SearchPathIsDefaultThenScriptTreeThenSitePackagesAndIsSetOnce)
{
    CPythonScript host;
    // The path is given with a slash at its end and stored without one, which keeps the joined
    // paths below free of double slashes.
    host.SetScriptPath(HostDir() + "/");
    EXPECT_EQ(host.GetScriptPath(), HostDir());

    CPythonScript::GILHold hold;
    std::vector<std::string> path = SysPath();
    std::vector<std::string> defaults;
    // The interpreter path is one text with its entries separated by colons; splitting it gives
    // the entries expected at the front of sys.path.
    std::stringstream ss(host.GetInterpreterPath());
    for (std::string entry; std::getline(ss, entry, ':');)
        defaults.push_back(entry);
    // The 5 further entries are the script tree's root, its three subdirectories and the
    // site-packages directory at the end.
    ASSERT_GE(path.size(), defaults.size() + 5);
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), path.begin()));
    size_t at = defaults.size();
    EXPECT_EQ(path[at], HostDir());
    // Every subdirectory follows; each directory comes before its own.
    std::vector<std::string> dirs(path.begin() + static_cast<long>(at) + 1, path.end() - 1);
    std::vector<std::string> expected = {HostDir() + "/sub", HostDir() + "/sub/deeper", HostDir() + "/quest"};
    // The order of siblings such as sub and quest is not promised, so the directories are compared
    // sorted. Only the order of a parent and its child is checked on the unsorted list.
    std::vector<std::string> sortedDirs = dirs, sortedExpected = expected;
    std::sort(sortedDirs.begin(), sortedDirs.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedDirs, sortedExpected);
    auto pos = [&](const std::string& d) { return std::find(dirs.begin(), dirs.end(), d) - dirs.begin(); };
    // The difference of one means that sub/deeper follows sub directly, without another directory
    // between them.
    EXPECT_EQ(pos(HostDir() + "/sub") + 1, pos(HostDir() + "/sub/deeper"));
    // Debian's interpreter keeps its installed packages in dist-packages.
    EXPECT_EQ(path.back(), host.GetSitePackagesPath());
    EXPECT_FALSE(path.back().empty());

    TempDir other;
    // A second path on the same host is ignored altogether: neither sys.path nor the stored script
    // path changes.
    host.SetScriptPath(other.Path());
    EXPECT_EQ(SysPath(), path);
    EXPECT_EQ(host.GetScriptPath(), HostDir());
}

TEST_F(ScriptHost, EveryKindOfResultComesBack)
{
    CPythonScript host;
    host.SetScriptPath(HostDir());
    CPythonScript::GILHold hold;
    std::string file = HostDir() + "/calls.py";
    // The repr keeps apart values that look alike as plain text: b'...' from '...', and True from
    // 1.
    struct Case
    {
        const char* func;
        const char* repr;
    } cases[] = {
        {"ReturnInt", "7"},         {"ReturnBytes", "b'\\xc4\\xe3\\xba\\xc3'"},
        {"ReturnStr", "'text'"},    {"ReturnNone", "None"},
        {"ReturnFloat", "2.5"},     {"ReturnTuple", "(1, b'two')"},
        {"ReturnList", "[1, 2, 3]"}, {"ReturnDict", "{b'key': 1}"},
        {"ReturnBool", "True"},     {"FromNested", "11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallRepr(host, file, c.func), c.repr) << c.func;
    // The format "(ii)" builds the tuple of positional arguments, here 40 and 2.
    EXPECT_EQ(CallRepr(host, file, "Add", Py_BuildValue("(ii)", 40, 2)), "42");
}

TEST_F(ScriptHost, AFileIsImportedOnItsFirstCallAndFoundInTheCacheAfterwards)
{
    TempDir dir;
    // The name must be new to the process, because a module already in sys.modules would be found
    // there instead of being imported. The counter starts at 0 on import, so a second call giving
    // "2" proves that the module was kept and not run again.
    std::string file = dir.Write(UniqueName("FirstCallModule") + ".py", "count = 0\ndef Count():\n    global count\n    count += 1\n"
                                                      "    return count\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    CPythonScript::GILHold hold;
    // Looking up a file does not import it; the entry appears only with the first call.
    EXPECT_EQ(host.FindModule(file), nullptr);
    EXPECT_EQ(CallRepr(host, file, "Count"), "1");
    tagModuleDict* entry = host.FindModule(file);
    ASSERT_NE(entry, nullptr);
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(entry->Name, lower);
    PyObject* module = entry->Module;
    // The cache answers: no second import, the module keeps its state.
    EXPECT_EQ(CallRepr(host, file, "Count"), "2");
    EXPECT_EQ(host.FindModule(file)->Module, module);
    // The cache key is the path in lower case.
    std::string upper = file;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    // No file need exist under the upper-case path: the lookup goes by the lowered text alone and
    // finds the same entry.
    EXPECT_EQ(host.FindModule(upper), entry);
}

TEST_F(ScriptHost, ARaisingScriptGivesNullAndATracebackText)
{
    CPythonScript host;
    host.SetScriptPath(HostDir());
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    std::string file = HostDir() + "/calls.py";
    PyObject* result = host.CallFunction(file, "Raise", nullptr);
    EXPECT_EQ(result, nullptr);
    // The error was turned into text and taken off the interpreter. Left pending, it could surface
    // in a later, unrelated Python call.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    // The whole traceback arrives as one line entry, although its text contains several line
    // breaks.
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(StartsWith(errors.Lines()[0], "[" + file + "][#"));
    std::string expected = "Error Message:\r\nValueError:bad value\r\nTraceback:\r\nRaise: " + file + "(# 53)\r\nInner: " +
                           file + "(# 57)\r\n";
    EXPECT_EQ(errors.Messages()[0], expected);

    // Wrong arguments are the script's error too.
    errors.Clear();
    EXPECT_EQ(host.CallFunction(file, "Divide", Py_BuildValue("(ii)", 1, 0)), nullptr);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(errors.Messages()[0], "Error Message:\r\nZeroDivisionError:")) << errors.Messages()[0];
    errors.Clear();
    // Add takes two arguments and gets one, so Python raises the TypeError before the function's
    // body runs.
    EXPECT_EQ(host.CallFunction(file, "Add", Py_BuildValue("(i)", 1)), nullptr);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(errors.Messages()[0], "Error Message:\r\nTypeError:")) << errors.Messages()[0];
}

TEST_F(ScriptHost, AMissingFunctionIsReportedWithEveryNameOfTheModule)
{
    TempDir dir;
    std::string file = dir.Write(UniqueName("MissingFuncModule") + ".py", "Value = 1\ndef Present():\n    return 1\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    // Two ways of having no function to call: Absent is not in the module at all, while Value is
    // there but holds the number 1. Both are reported alike.
    for (const char* func : {"Absent", "Value"})
    {
        errors.Clear();
        EXPECT_EQ(host.CallFunction(file, func, nullptr), nullptr);
        std::vector<std::string> messages = errors.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0], std::string("Function : ") + func + " Run Fail : NoError Or Unknown");
        // The first message is the headline; each one after it carries one name from the module's
        // dictionary.
        std::vector<std::string> names(messages.begin() + 1, messages.end());
        for (const char* name : {"__name__", "__doc__", "__builtins__", "Value", "Present"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        PyObject* dict = host.FindModule(file)->Dict;
        // Equal counts show that the list has one message for each dictionary entry, beyond the
        // five names looked for above.
        EXPECT_EQ(static_cast<Py_ssize_t>(names.size()), PyDict_Size(dict));
    }
}

TEST_F(ScriptHost, AFailedImportAnswersCanNotFindFileUntilAllScriptsAreLoadedAgain)
{
    TempDir dir;
    std::string name = UniqueName("BrokenOnImport") + ".py";
    std::string file = dir.Write(name, "raise RuntimeError('broken on import')\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    EXPECT_EQ(host.CallFunction(file, "Value", nullptr), nullptr);
    // One failed first call gives two messages: the import's own error, then the answer that the
    // file was not found.
    ASSERT_GE(errors.Messages().size(), 2u);
    EXPECT_TRUE(StartsWith(errors.Messages()[0], "Error Message:\r\nRuntimeError:broken on import"));
    EXPECT_EQ(errors.Messages()[1], "Can Not Find File!");
    ASSERT_NE(host.FindModule(file), nullptr);
    // The failed import stays in the cache as an entry without a module. This entry is what makes
    // the next call give up at once.
    EXPECT_EQ(host.FindModule(file)->Module, nullptr);

    // Mended on disk, yet a call does not try the import again.
    dir.Write(name, "def Value():\n    return 5\n");
    errors.Clear();
    EXPECT_EQ(host.CallFunction(file, "Value", nullptr), nullptr);
    // A single message this time: with no new import attempted, there is no Python error to report
    // before it.
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], "Can Not Find File!");

    // Loading the whole tree does retry files whose entry has no module, so the mended script can
    // be called afterwards.
    host.LoadAllScripts();
    EXPECT_EQ(CallRepr(host, file, "Value"), "5");
}

// The host keeps the function object of a call, and every later call still
// reaches what the module holds under the name at that moment: a function the
// module rebinds, one it deletes, one a reload replaces.
TEST_F(ScriptHost, ACallReachesTheFunctionTheModuleHoldsNow)
{
    TempDir dir;
    std::string name = UniqueName("RebindingModule") + ".py";
    // Rebind and Drop change the module from inside, without the host taking part, so the host can
    // only notice by looking at the module again.
    std::string file = dir.Write(name, "def Value():\n    return 1\n"
                                       "def Other():\n    return 'other'\n"
                                       "def Rebind():\n    global Value\n    Value = Other\n"
                                       "def Drop():\n    global Value\n    del Value\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    EXPECT_EQ(CallRepr(host, file, "Value"), "1");
    // The repeated call runs when the host already has the function object from the first one, so
    // the changes below are tested against a kept object.
    EXPECT_EQ(CallRepr(host, file, "Value"), "1");
    EXPECT_EQ(CallRepr(host, file, "Rebind"), "None");
    // A host that trusted its kept object would still answer "1" here.
    EXPECT_EQ(CallRepr(host, file, "Value"), "'other'");
    EXPECT_EQ(CallRepr(host, file, "Drop"), "None");
    EXPECT_TRUE(errors.Messages().empty());
    // After the del the name is gone from the module, and the call fails as for a function that
    // never existed, even though it worked before.
    EXPECT_EQ(CallRepr(host, file, "Value"), "<null>");
    ASSERT_FALSE(errors.Messages().empty());
    EXPECT_EQ(errors.Messages()[0], "Function : Value Run Fail : NoError Or Unknown");

    // Reloaded from a changed file: the new function, by either way of reloading.
    dir.Write(name, "def Value():\n    return 22\n");
    EXPECT_TRUE(host.LoadFromFile(file));
    EXPECT_EQ(CallRepr(host, file, "Value"), "22");
    dir.Write(name, "def Value():\n    return 333\n");
    host.LoadAllScripts();
    EXPECT_EQ(CallRepr(host, file, "Value"), "333");
}

TEST_F(ScriptHost, ALoadedFileIsReloadedAndAFailedReloadKeepsTheOldModule)
{
    TempDir dir;
    std::string name = UniqueName("ReloadedModule") + ".py";
    std::string file = dir.Write(name, "def Value():\n    return 1\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    ASSERT_TRUE(host.LoadFromFile(file));
    EXPECT_EQ(CallRepr(host, file, "Value"), "1");

    dir.Write(name, "def Value():\n    return 2\n");
    // The file is already loaded, so the same method now reloads it: 1 becomes 2 without a new
    // host or a new path.
    EXPECT_TRUE(host.LoadFromFile(file));
    EXPECT_EQ(CallRepr(host, file, "Value"), "2");

    dir.Write(name, "def Value(:\n");
    EXPECT_FALSE(host.LoadFromFile(file));
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(errors.Messages()[0], "Reload file : " + file + " fail. Error Message:\r\nSyntaxError:"))
        << errors.Messages()[0];
    // Python compiles the source before running any of it in the module, so a syntax error leaves
    // the earlier function in place and it still gives 2.
    EXPECT_EQ(CallRepr(host, file, "Value"), "2");
}

TEST_F(ScriptHost, TheGameDataScriptIsNeverReloaded)
{
    TempDir dir;
    // The name is fixed here, unlike in the other tests, because the exemption from reloading goes
    // by the file's name.
    std::string file = dir.Write("PyGameData.py", "Data = 1\ndef Value():\n    return Data\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    LogCapture log;
    CPythonScript::GILHold hold;
    ASSERT_TRUE(host.LoadFromFile(file));
    // 9 is in neither version of the file, so it can only come from the module in memory. A reload
    // would replace it with 2.
    ASSERT_TRUE(host.RunString("import PyGameData\nPyGameData.Data = 9\n"));
    dir.Write("PyGameData.py", "Data = 2\ndef Value():\n    return Data\n");
    // Skipping the reload counts as success; only the log line tells it apart from a real one.
    EXPECT_TRUE(host.LoadFromFile(file));
    EXPECT_TRUE(HasLine(log, lsInfo, file + " no reload !!!"));
    EXPECT_EQ(CallRepr(host, file, "Value"), "9");
    // The module must not stay behind for other tests that name the same file.
    host.RunString("import sys\ndel sys.modules['PyGameData']\n");
}

TEST_F(ScriptHost, AScriptNamedLikeItsDirectoryWarnsAndStillImports)
{
    CPythonScript host;
    host.SetScriptPath(HostDir());
    ErrorLines errors(host);
    std::string file = HostDir() + "/quest/quest.py";
    // The script has the same name as its directory, quest. The check answers false for it and
    // true for calls.py, whose directory has another name.
    EXPECT_FALSE(host.CheckScriptName(file));
    EXPECT_TRUE(host.CheckScriptName(HostDir() + "/calls.py"));
    CPythonScript::GILHold hold;
    EXPECT_TRUE(host.LoadFromFile(file));
    // The capture covers both direct checks and the load, and holds a single message in all.
    ASSERT_EQ(errors.Messages().size(), 1u);
    // The text warns that reading the file may fail and asks whether the script is named like its
    // directory. It is a warning only: the load above succeeded and the function can be called.
    EXPECT_EQ(errors.Messages()[0], "文件 " + file +
                                        " 读取有可能失败, 请检查python脚本名称是否和目录名相同(如果相同, 则执行不了)!");
    EXPECT_EQ(CallRepr(host, file, "Value"), "13");
}

TEST_F(ScriptHost, AFileNameIsImportedByItsTextBeforeTheFirstDot)
{
    TempDir dir;
    dir.Write("dotted.py", "def Value():\n    return 'dotted'\n");
    std::string file = dir.Write("dotted.extra.py", "def Value():\n    return 'extra'\n");
    CPythonScript host;
    host.SetScriptPath(dir.Path());
    CPythonScript::GILHold hold;
    // The path names dotted.extra.py, but the module name is cut to "dotted", so Python imports
    // dotted.py and its function answers.
    EXPECT_EQ(CallRepr(host, file, "Value"), "'dotted'");
}

TEST_F(ScriptHost, LoadingAllScriptsImportsEveryPyFileOfTheTree)
{
    TempDir dir;
    dir.Write("AllFirst.py", "def Value():\n    return 1\n");
    dir.Write("deep/AllSecond.py", "def Value():\n    return 2\n");
    dir.Write("deep/AllNotAScript.txt", "not python\n");
    CPythonScript host;
    // No script path is set yet, so there is no tree to walk and no file gets an entry.
    host.LoadAllScripts();
    EXPECT_EQ(host.FindModule(dir.Path() + "AllFirst.py"), nullptr);
    host.SetScriptPath(dir.Path());
    host.LoadAllScripts();
    ASSERT_NE(host.FindModule(dir.Path() + "AllFirst.py"), nullptr);
    ASSERT_NE(host.FindModule(dir.Path() + "deep/AllSecond.py"), nullptr);
    EXPECT_NE(host.FindModule(dir.Path() + "deep/AllSecond.py")->Module, nullptr);
    // Files without the .py ending are passed over and do not even leave an empty entry.
    EXPECT_EQ(host.FindModule(dir.Path() + "deep/AllNotAScript.txt"), nullptr);
}

TEST_F(ScriptHost, TheFileExtensionIsTheFirstOfPyPyoPycThatExists)
{
    TempDir dir;
    CPythonScript host;
    EXPECT_EQ(host.GetScriptFileExt(dir.Path() + "none.py"), "");
    // The files are added from the lowest rank to the highest, so each new one must take over the
    // answer from those already there: first .pyc, then .pyo, then .py.
    dir.Write("onlyc.pyc", "");
    EXPECT_EQ(host.GetScriptFileExt(dir.Path() + "onlyc.py"), ".pyc");
    dir.Write("onlyc.pyo", "");
    EXPECT_EQ(host.GetScriptFileExt(dir.Path() + "onlyc.py"), ".pyo");
    dir.Write("onlyc.py", "");
    // The extension in the question does not matter: asked with .pyc or with none at all, the
    // answer is .py as long as that file exists.
    EXPECT_EQ(host.GetScriptFileExt(dir.Path() + "onlyc.pyc"), ".py");
    EXPECT_EQ(host.GetScriptFileExt(dir.Path() + "onlyc"), ".py");
}

TEST_F(ScriptHost, RunStringTakesWindowsLineEndsAndReportsItsErrors)
{
    CPythonScript host;
    ErrorLines errors(host);
    CPythonScript::GILHold hold;
    // The second name is set only inside the if block, so finding it shows that the indented line
    // survived the Windows line ends and ran.
    EXPECT_TRUE(host.RunString("run_string_a = 1\r\nif run_string_a:\r\n    run_string_b = 2\r\n"));
    // The string runs in the dictionary of __main__, which lives on after this test and is shared
    // with other hosts, so the names carry a prefix of their own.
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    EXPECT_EQ(Repr(PyDict_GetItemString(globals, "run_string_b")), "2");
    EXPECT_TRUE(errors.Lines().empty());

    EXPECT_FALSE(host.RunString("1 / 0\n"));
    ASSERT_EQ(errors.Lines().size(), 1u);
    // There is no script file to name, so the line's head carries a fixed text in the place where
    // a call's error has its path.
    EXPECT_TRUE(StartsWith(errors.Lines()[0], "[Custom String][#"));
    EXPECT_TRUE(StartsWith(errors.Messages()[0], "Error Message:\r\nZeroDivisionError:division by zero\r\nTraceback:"));
}

TEST_F(ScriptHost, ErrorTextWithoutAnErrorAndForAnErrorRaisedFromC)
{
    CPythonScript host;
    CPythonScript::GILHold hold;
    EXPECT_EQ(host.GetErrorText(), "NoError Or Unknown");
    // An error type without a value: the text ends right after the colon instead of failing on the
    // missing message.
    PyErr_SetNone(PyExc_KeyError);
    EXPECT_EQ(host.GetErrorText(), "Error Message:\r\nKeyError:");
    PyErr_SetString(PyExc_RuntimeError, "from C");
    // The error was set directly from C and never passed through a Python frame, so the text has
    // no traceback part.
    EXPECT_EQ(host.GetErrorText(), "Error Message:\r\nRuntimeError:from C");
    // Reading the text also takes the error away, so a second reading would find none.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

TEST_F(ScriptHost, MessageLinesCountUpAndLoadingStartsTheCountAgain)
{
    CPythonScript host;
    ErrorLines errors(host);
    host.AddLog("Sys", "first", true);
    host.AddLog("Sys", "not an error", false);
    host.AddLog("Sys", "third", true);
    // The entry that is not an error does not reach the capture but still uses up number 1, which
    // is why the two captured lines carry #0 and #2.
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_TRUE(StartsWith(errors.Lines()[0], "[Sys][#0 "));
    EXPECT_TRUE(StartsWith(errors.Lines()[1], "[Sys][#2 "));
    // "[Sys][#0 HH:MM:SS] : first"
    EXPECT_EQ(errors.Lines()[0].size(), std::string("[Sys][#0 00:00:00] : first").size());
    EXPECT_NE(LogFileText().find("OUTPUTERROR\tkind 0\tfirst"), std::string::npos);

    TempDir dir;
    std::string file = dir.Write(UniqueName("CounterModule") + ".py", "x = 1\n");
    host.SetScriptPath(dir.Path());
    // Without the fresh start that loading gives, the next line would go on with a number above 2.
    host.LoadFromFile(file);
    host.AddLog("Sys", "after load", true);
    EXPECT_TRUE(StartsWith(errors.Lines().back(), "[Sys][#0 "));
}

TEST_F(ScriptHost, AnotherThreadMayCallWhileNoThreadHoldsTheLock)
{
    CPythonScript host;
    host.SetScriptPath(HostDir());
    std::string file = HostDir() + "/calls.py";
    std::string fromThread;
    std::thread worker([&] {
        // A thread that Python did not create must take the lock before it touches any object. If
        // the test's own thread held the lock while waiting in join, this line would never return.
        CPythonScript::GILHold hold;
        PyObject* result = host.CallFunction(file, "ReturnInt", nullptr);
        // The result becomes plain text while the lock is still held; after the thread ends, only
        // the string is read.
        fromThread = Repr(result);
        Py_XDECREF(result);
    });
    worker.join();
    EXPECT_EQ(fromThread, "7");
    // The test's thread must still be without the lock here, otherwise other threads could not
    // enter Python.
    EXPECT_FALSE(PyGILState_Check());
}
