#include <gtest/gtest.h>

#include <thread>

#include "ShareDefine/CPythonScriptEx.h"
#include "TestSupport.h"

using namespace testsupport;

namespace
{
// The process-wide host with a script tree of its own; each test leaves the
// trace switched off.
class CallTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Host = CPythonScriptEx::GetInstance();
        m_Host->EndTrace();
        m_File = ScriptsDir() + "/trace/TraceScript.py";
        m_Quiet = ScriptsDir() + "/trace/IPY_GAMEWORLD.py";
        // The scripts are found through the search path.
        CPythonScript::GILHold hold;
        std::string dir = ScriptsDir() + "/trace";
        std::vector<std::string> path = SysPath();
        if (std::find(path.begin(), path.end(), dir) == path.end())
        {
            PyObject* item = PyUnicode_FromString(dir.c_str());
            PyList_Insert(PySys_GetObject("path"), 0, item);
            Py_DECREF(item);
        }
        // Imported before any trace starts, so no test sees the import's lines.
        Call(m_File, "Seven");
        Call(m_Quiet, "Quiet");
    }
    void TearDown() override { m_Host->EndTrace(); }

    void Call(const std::string& file, const char* func)
    {
        CPythonScript::GILHold hold;
        PyObject* result = m_Host->CallFunction(file, func, nullptr);
        ASSERT_NE(result, nullptr) << func;
        Py_DECREF(result);
    }

    CPythonScriptEx* m_Host = nullptr;
    std::string m_File;
    std::string m_Quiet;
};

PyObject* BeginFromScript(PyObject*, PyObject*)
{
    CPythonScriptEx::GetInstance()->BeginTrace();
    Py_RETURN_NONE;
}

// A built-in module whose function starts the trace, as a script method does.
void MakeTraceHelper()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    CPythonScriptEx* host = CPythonScriptEx::GetInstance();
    host->AddMethod("Begin", BeginFromScript, "");
    host->InitModule("TraceHelper");
}
} // namespace

TEST_F(CallTrace, EveryEventOfACallBecomesALineAndTheReturnCarriesItsValue)
{
    LogCapture log;
    m_Host->BeginTrace();
    EXPECT_TRUE(m_Host->IsTracing());
    Call(m_File, "Seven");
    std::vector<std::string> lines = m_Host->GetTraceList();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[TraceScript.py, #1](Seven) PyTrace_CALL ");
    EXPECT_EQ(lines[1], "[TraceScript.py, #2](Seven) PyTrace_LINE ");
    EXPECT_EQ(lines[2], "[TraceScript.py, #2](Seven) PyTrace_RETURN ->Value = 7");
    // The sink writes every line to the log.
    for (const std::string& line : lines)
        EXPECT_TRUE(HasLine(log, lsInfo, line)) << line;
    EXPECT_EQ(m_Host->GetTraceText(), lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
}

// A trace function hears no events of built-in calls (only a profile
// function would), so a built-in call shows only as the lines around it.
TEST_F(CallTrace, ReturnDetailsOfEachKindOfValue)
{
    m_Host->BeginTrace();
    Call(m_File, "Text");
    Call(m_File, "Nothing");
    Call(m_File, "Truth");
    Call(m_File, "Length");
    std::vector<std::string> lines = m_Host->GetTraceList();
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("[TraceScript.py, #5](Text) PyTrace_RETURN ->Value = abc"));
    EXPECT_TRUE(has("[TraceScript.py, #8](Nothing) PyTrace_RETURN "));
    EXPECT_TRUE(has("[TraceScript.py, #11](Truth) PyTrace_RETURN ->Value = 1"));
    EXPECT_TRUE(has("[TraceScript.py, #14](Length) PyTrace_RETURN ->Value = 2"));
}

TEST_F(CallTrace, EventsOfANoTraceFileGiveNoLineInAnyLetterCase)
{
    m_Host->AddNoTraceFile("Script/IPY_GameWorld.py");
    m_Host->BeginTrace();
    Call(m_Quiet, "Quiet");
    EXPECT_TRUE(m_Host->GetTraceList().empty());
    Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
}

TEST_F(CallTrace, TheListIsEmptiedByTheLineAfterThe201st)
{
    m_Host->BeginTrace();
    // Each call of Seven gives three lines.
    for (int i = 0; i < 67; ++i)
        Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 201u);
    Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
    EXPECT_EQ(m_Host->GetTraceList()[0], "[TraceScript.py, #1](Seven) PyTrace_CALL ");
}

TEST_F(CallTrace, SwitchingTwiceStopsTheTraceAndKeepsItsLinesUntilTheNextStart)
{
    // As the console toggles it: stop when on, else start.
    auto toggle = [&] {
        if (m_Host->IsTracing())
            m_Host->EndTrace();
        else
            m_Host->BeginTrace();
    };
    toggle();
    Call(m_File, "Seven");
    toggle();
    EXPECT_FALSE(m_Host->IsTracing());
    Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
    // Ending a trace that is not running gives the last trace's lines.
    m_Host->EndTrace();
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
    toggle();
    EXPECT_TRUE(m_Host->GetTraceList().empty());
}

TEST_F(CallTrace, TheConsoleThreadSwitchesTheTraceOfTheScriptThread)
{
    std::thread console([&] { m_Host->BeginTrace(); });
    console.join();
    Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
    std::thread console2([&] { m_Host->EndTrace(); });
    console2.join();
    Call(m_File, "Seven");
    EXPECT_EQ(m_Host->GetTraceList().size(), 3u);
}

TEST_F(CallTrace, AScriptStartsTheTraceOfItsOwnNextLines)
{
    MakeTraceHelper();
    Call(m_File, "StartFromScript");
    std::vector<std::string> lines = m_Host->GetTraceList();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[TraceScript.py, #19](StartFromScript) PyTrace_RETURN ->Value = 1");
}

TEST_F(CallTrace, EnablingTheTrackIsLogged)
{
    LogCapture log;
    m_Host->EnableTrack(0);
    EXPECT_TRUE(HasLine(log, lsInfo, "CPythonScriptEx::EnableTrack(0) OK"));
}
