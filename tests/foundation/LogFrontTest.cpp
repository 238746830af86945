/*
 * Drives the one logger of the process through its severities, listeners, file output, error hook
 * and status flags. The fixture points the log at a directory of the test's own, and listeners
 * record what the logger reports. Counts, flags, listeners and the hook outlive a single test, so
 * the tests compare counts before and after, clear the flags first, and take back the listeners
 * and hooks they install.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/LogFront.h"
#include "tests/common/TempDir.h"

namespace
{
// A listener that keeps every line it is told of.
struct Recorder
{
    // Taken by the callback; the tests read Lines without it, after their logging calls have
    // returned.
    std::mutex Lock;
    std::vector<std::pair<int, std::string>> Lines;

    static void OnLine(void* obj, int32_t severity, const char* text)
    {
        auto* self = static_cast<Recorder*>(obj);
        std::lock_guard<std::mutex> lock(self->Lock);
        self->Lines.emplace_back(severity, text);
    }
};

// Listens for the life of a test and then stops listening.
class Listening
{
public:
    Listening() { GetLog()->AddListener(&Recorder::OnLine, &m_Recorder); }
    // The body of a destructor runs before members are destroyed, so the logger lets go of
    // m_Recorder while it still exists.
    ~Listening() { GetLog()->RemoveListener(&Recorder::OnLine, &m_Recorder); }
    Recorder& operator*() { return m_Recorder; }
    Recorder* operator->() { return &m_Recorder; }

private:
    Recorder m_Recorder;
};

// Sends the log into a directory of the test's own.
class LogFront : public ::testing::Test
{
protected:
    // Runs before each test, so a path or file name set by an earlier one does not carry over.
    void SetUp() override
    {
        GetLog()->SetLogPath(m_Dir.Path().c_str(), "");
        GetLog()->SetLogFileName("LogFrontTest.txt");
    }
    TempDir m_Dir;
};

std::vector<int> Counts()
{
    // Indexed by severity minus one: counts[0] belongs to severity 1, Info.
    std::vector<int> counts;
    for (int s = 1; s <= 8; ++s)
        counts.push_back(GetLog()->GetLevelCount(s));
    return counts;
}
} // namespace

TEST_F(LogFront, OneLoggerForTheWholeProcess)
{
    ILogger* first = GetLog();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(GetLog(), first) << "call " << i;
    LoadLogLib(); // bound already: changes nothing
    EXPECT_EQ(GetLog(), first);
}

TEST_F(LogFront, EachSeverityCountsItsOwnLinesAndTellsTheListeners)
{
    using Op = void (*)(ILogger*, const char*);
    struct Case
    {
        Op op;
        int severity;
    };
    const Case cases[] = {
        {[](ILogger* l, const char* t) { l->Info("%s", t); }, 1},
        {[](ILogger* l, const char* t) { l->Debug("%s", t); }, 2},
        {[](ILogger* l, const char* t) { l->Warning("%s", t); }, 3},
        {[](ILogger* l, const char* t) { l->Error("%s", t); }, 4},
        {[](ILogger* l, const char* t) { l->ConfigError("%s", t); }, 5},
        {[](ILogger* l, const char* t) { l->LogicError("%s", t); }, 6},
        {[](ILogger* l, const char* t) { l->SystemError("%s", t); }, 7},
        {[](ILogger* l, const char* t) { l->Fatal("%s", t); }, 8},
    };
    for (const Case& c : cases)
    {
        // A new listener for each case, so the one line expected in it is this case's own.
        Listening rec;
        std::vector<int> before = Counts();
        std::string text = "line of severity " + std::to_string(c.severity);
        c.op(GetLog(), text.c_str());
        std::vector<int> after = Counts();
        for (int s = 1; s <= 8; ++s)
            EXPECT_EQ(after[s - 1] - before[s - 1], s == c.severity ? 1 : 0)
                << "line of " << c.severity << ", count of " << s;
        ASSERT_EQ(rec->Lines.size(), 1u);
        EXPECT_EQ(rec->Lines[0], std::make_pair(c.severity, text));
    }
    // Severities run from 1 to 8; a number outside them yields 0.
    EXPECT_EQ(GetLog()->GetLevelCount(0), 0);
    EXPECT_EQ(GetLog()->GetLevelCount(9), 0);
}

// A process of its own, so that nothing logged before counts.
TEST_F(LogFront, ThreeFatalLinesCountThree)
{
    // This style starts the test program afresh for the child. A plain fork would inherit the
    // counts of the parent and the exact comparison with 3 could fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 3; ++i)
                GetLog()->Fatal("Fatal Error In %s, Message : %s, data : %s", "OnTest", "boom", "00 01");
            bool ok = GetLog()->GetLevelCount(8) == 3 && GetLog()->GetLevelCount(7) == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LogFront, FormatsAreFilledAndFinishedTextsStayAsTheyAre)
{
    Listening rec;
    GetLog()->Error("Error in %s : %s ", "tagCBeginVs", "short");
    // The text is an argument and not the format, so its percent signs must come through as data.
    GetLog()->Info("%s", "100% sure, %d %s %n");
    // A null format still produces a line, with empty text, which makes three in all.
    GetLog()->Warning(nullptr);
    ASSERT_EQ(rec->Lines.size(), 3u);
    EXPECT_EQ(rec->Lines[0].second, "Error in tagCBeginVs : short ");
    EXPECT_EQ(rec->Lines[1].second, "100% sure, %d %s %n");
    EXPECT_EQ(rec->Lines[2].second, "");
}

TEST_F(LogFront, ListenersStopWhenRemoved)
{
    Recorder a, b;
    GetLog()->AddListener(&Recorder::OnLine, &a);
    GetLog()->AddListener(&Recorder::OnLine, &b);
    GetLog()->AddListener(nullptr, &a); // ignored
    GetLog()->Info("both");
    // Removal goes by function and object together: both recorders share OnLine, and taking out a
    // must leave b listening.
    GetLog()->RemoveListener(&Recorder::OnLine, &a);
    GetLog()->Info("only b");
    GetLog()->RemoveListener(&Recorder::OnLine, &b);
    GetLog()->Info("nobody");
    ASSERT_EQ(a.Lines.size(), 1u);
    EXPECT_EQ(a.Lines[0].second, "both");
    ASSERT_EQ(b.Lines.size(), 2u);
    EXPECT_EQ(b.Lines[1].second, "only b");
}

TEST_F(LogFront, LinesGoToTheFileUnderTheLogPath)
{
    TempDir root;
    ASSERT_EQ(setenv("MAPSERVER_ROOT", root.Path().c_str(), 1), 0);
    GetLog()->SetLogPath("C:\\ServerLog\\", "");
    unsetenv("MAPSERVER_ROOT");
    EXPECT_EQ(GetLog()->LogDir, root.Path() + "ServerLog/");
    GetLog()->SetLogFileName("MapA_1.txt");
    EXPECT_EQ(GetLog()->GetLogFilePath(), root.Path() + "ServerLog/MapA_1.txt");
    GetLog()->Info("hello %d", 5);
    GetLog()->Fatal("%s", "the end");
    GetLog()->Output(0, "script says hi");

    // The logger is still in use here, so a line must have reached the file by the time its
    // logging call returns.
    std::string content = TempDir::Read(root.Path() + "ServerLog/MapA_1.txt");
    std::istringstream lines(content);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        got.push_back(line);
    ASSERT_EQ(got.size(), 3u) << content;
    EXPECT_NE(got[0].find("\tINFO\thello 5"), std::string::npos) << got[0];
    EXPECT_NE(got[1].find("\tFATAL\tthe end"), std::string::npos) << got[1];
    EXPECT_NE(got[2].find("script says hi"), std::string::npos) << got[2];

    // A path without the drive is taken as it is, its backslashes turned round.
    GetLog()->SetLogPath((m_Dir.Path() + "sub\\dir").c_str(), "");
    // The path was given without a closing separator; one is added, so that a file name can be
    // appended directly.
    EXPECT_EQ(GetLog()->LogDir, m_Dir.Path() + "sub/dir/");
    GetLog()->Info("moved");
    // The file name outlives a change of directory: MapA_1.txt, set above, is now written under
    // sub/dir.
    EXPECT_NE(TempDir::Read(m_Dir.Path() + "sub/dir/MapA_1.txt").find("moved"), std::string::npos);
}

namespace
{
struct HookCalls
{
    std::vector<std::string> Texts;
    static void OnError(void* obj, const char* text)
    {
        auto* self = static_cast<HookCalls*>(obj);
        self->Texts.emplace_back(text);
        // The handler logs as the login controller's does; a program error
        // raised here must not come back to the hook.
        GetLog()->Error("%s", "call stack text");
        GetLog()->SystemError("%s", "inside the hook");
    }
};
} // namespace

TEST_F(LogFront, ProgramErrorsReachTheErrorHookOnce)
{
    HookCalls calls;
    // The hook is a single field on the shared logger, so the previous value is kept and put back
    // for later tests.
    LogErrorHook saved = GetLog()->ErrorHook;
    GetLog()->ErrorHook = LogErrorHook{&HookCalls::OnError, &calls};
    GetLog()->Error("%s", "survivable");
    GetLog()->LogicError("%s", "script side");
    GetLog()->SystemError("missing %s", "object");
    GetLog()->Fatal("%s", "fatal one");
    GetLog()->ErrorHook = saved;
    // Four errors, two hook calls: Error and LogicError do not reach the hook, SystemError and
    // Fatal do. The hook's own SystemError, raised during each call, adds nothing.
    EXPECT_EQ(calls.Texts, (std::vector<std::string>{"missing object", "fatal one"}));
}

TEST_F(LogFront, StatusFlagsAndTextsFollowTheErrorsUntilCleared)
{
    ILogger* log = GetLog();
    // Flags and texts last for the whole process, so errors logged by earlier tests would
    // otherwise show up here.
    log->ClearErrorState();
    // Member pointers let one loop cover all the flags. A flag's number is not the severity: Error
    // has severity 4 but flag 3, and Fatal has severity 8 but flag 7.
    BYTE (ILogger::*flags[])() = {&ILogger::GetStatusFlag1, &ILogger::GetStatusFlag2, &ILogger::GetStatusFlag3,
                                  &ILogger::GetStatusFlag4, &ILogger::GetStatusFlag5, &ILogger::GetStatusFlag6,
                                  &ILogger::GetStatusFlag7};
    for (auto f : flags)
        EXPECT_EQ((log->*f)(), 0);
    EXPECT_EQ(log->GetStatusText1(), "");
    log->Error("%s", "an error");
    log->Fatal("%s", "a fatal");
    EXPECT_EQ(log->GetStatusFlag3(), 1); // Error
    EXPECT_EQ(log->GetStatusFlag7(), 1); // Fatal
    EXPECT_EQ(log->GetStatusFlag6(), 0);
    // Text 1 holds the later line, the fatal one, and text 2 the earlier error.
    EXPECT_EQ(log->GetStatusText1(), "a fatal");
    EXPECT_EQ(log->GetStatusText2(), "an error");
    log->ClearErrorState();
    EXPECT_EQ(log->GetStatusFlag7(), 0);
    EXPECT_EQ(log->GetStatusText1(), "");
}

TEST_F(LogFront, SeveralThreadsLogWholeLines)
{
    const int kThreads = 6;
    const int kLines = 400;
    GetLog()->SetLogFileName("Threads.txt");
    std::vector<int> before = Counts();
    std::atomic<int> heard{0};
    struct Counter
    {
        // The object pointer is the tally itself. Lines come from six threads, so it is raised by
        // an atomic add.
        static void OnLine(void* obj, int32_t, const char*) { static_cast<std::atomic<int>*>(obj)->fetch_add(1); }
    };
    GetLog()->AddListener(&Counter::OnLine, &heard);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
            {
                if (i % 2)
                    GetLog()->Info("thread %d line %d end", t, i);
                else
                    GetLog()->Warning("thread %d line %d end", t, i);
            }
        });
    for (auto& th : threads)
        th.join();
    // Removed after the joins, so that every line is heard, and before heard goes out of scope,
    // since the logger holds its address.
    GetLog()->RemoveListener(&Counter::OnLine, &heard);

    std::vector<int> after = Counts();
    // Odd i logs Info and even i Warning, so each gets 6 * 400 / 2 = 1200 lines. Index 0 is
    // severity 1 and index 2 is severity 3.
    EXPECT_EQ(after[0] - before[0], kThreads * kLines / 2);
    EXPECT_EQ(after[2] - before[2], kThreads * kLines / 2);
    EXPECT_EQ(heard.load(), kThreads * kLines);

    std::istringstream lines(TempDir::Read(m_Dir.Path() + "Threads.txt"));
    std::string line;
    std::set<std::string> seen;
    while (std::getline(lines, line))
    {
        // What the logger puts before the text is skipped. A line broken by another thread would
        // lack the start or the " end" that is checked next.
        size_t at = line.find("thread ");
        ASSERT_NE(at, std::string::npos) << line;
        ASSERT_EQ(line.substr(line.size() - 4), " end") << line;
        seen.insert(line.substr(at));
    }
    // Thread and line number make each text unique, so 2400 different texts mean that none was
    // lost.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST_F(LogFront, AHookThatThrowsStillGetsTheNextError)
{
    struct Throwing
    {
        static void OnError(void* obj, const char*)
        {
            ++*static_cast<int*>(obj);
            throw std::runtime_error("hook failed");
        }
    };
    int calls = 0;
    LogErrorHook saved = GetLog()->ErrorHook;
    GetLog()->ErrorHook = LogErrorHook{&Throwing::OnError, &calls};
    // The exception travels out through the logging call. The logger's guard against re-entering
    // the hook must be released on that way too; if it stayed set, the second error would skip the
    // hook and calls would stop at 1.
    EXPECT_THROW(GetLog()->SystemError("%s", "first"), std::runtime_error);
    EXPECT_THROW(GetLog()->Fatal("%s", "second"), std::runtime_error);
    GetLog()->ErrorHook = saved;
    EXPECT_EQ(calls, 2);
}
