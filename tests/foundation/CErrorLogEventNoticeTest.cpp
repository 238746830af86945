// The error-log event notice, with its settings read by our configuration
// library (RmConfig.so beside the test) and its reports recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FakeClock.h"
#include "foundation/CErrorLogEventNotice.h"
#include "foundation/LogFront.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// Must stay equal to the Secret value in kFullIni, or the searches for it in reports and log lines
// would look for text that could never appear.
const char* const kSecret = "Secret-9f2c-do-not-log";

// One recorded report. The strings are copies, so they can be checked after the call that passed
// the pointers has returned.
struct Sent
{
    std::string SessionID, ProductID, ZoneName, OperatorID;
    int EventID;
    std::string Text;
};

// The recording functions get no context argument, so their records live in globals. SetUp empties
// them; a test that runs several notices clears g_Reports itself.
std::vector<Sent> g_Reports;
std::vector<std::pair<std::string, std::string>> g_Params;

bool RecordParam(const char* appID, const char* secret)
{
    g_Params.emplace_back(appID, secret);
    return true;
}

// The parameters come in the order of the fields of Sent, which the brace initialisation relies
// on.
bool RecordReport(const char* s, const char* p, const char* z, const char* o, int id, const char* text)
{
    g_Reports.push_back(Sent{s, p, z, o, id, text});
    return true;
}

// The text a report carries now, from the logger's own counts.
std::string Expected(const std::string& server)
{
    // Gives the server text, then the logic error, system error and fatal counts, as in
    // "MapServer12,1,0,0". The counts belong to the logger and not to a notice, so tests compare
    // with this and not with fixed numbers. Call it before anything else is logged at these three
    // levels.
    ILogger* log = GetLog();
    return server + "," + std::to_string(log->GetLevelCount(lsLogicError)) + "," +
           std::to_string(log->GetLevelCount(lsSystemError)) + "," + std::to_string(log->GetLevelCount(lsFatal));
}

// Runs each test in a directory of its own, where the notice looks for its
// ini file, with the clock held and the reports recorded.
class ErrorLogEventNotice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Reports.clear();
        g_Params.clear();
        // The old directory must be noted before the change, since TearDown returns to it.
        m_OldDir = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        m_Clock.SetTick(1000);
    }
    // Runs before the members are destroyed, so the process has left the test's directory by the
    // time m_Dir goes away.
    void TearDown() override { std::filesystem::current_path(m_OldDir); }

    void WriteIni(const std::string& body) { m_Dir.Write("ErrorLogEventNotice.ini", body); }

    static CErrorLogEventNotice::Collector Recorder() { return {RecordParam, RecordReport}; }

    TempDir m_Dir;
    std::filesystem::path m_OldDir;
    FakeClock m_Clock;
};

// EventID and Interval differ from the defaults 22222 and 60000, so a test can tell a value that
// was read from one that was filled in.
const char* const kFullIni = "[ErrorLogEventNotice]\n"
                             "IsOpen=1\n"
                             "AppId=map-app\n"
                             "Secret=Secret-9f2c-do-not-log\n"
                             "SessionID=sess\n"
                             "ProductID=prod\n"
                             "ZoneName=zone\n"
                             "OperatorID=op\n"
                             "EventID=777\n"
                             "Interval=5000\n";
} // namespace

TEST_F(ErrorLogEventNotice, WithoutTheIniFileNothingIsRegisteredOrSent)
{
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer12");
    EXPECT_FALSE(notice.IsListening());
    EXPECT_FALSE(notice.IsInited());
    GetLog()->LogicError("a logic error");
    // Far beyond any interval used here, so silence can't be put down to a report that is not yet
    // due.
    m_Clock.SetTick(10'000'000);
    notice.Process();
    // Asking for a report directly sends nothing either when no settings were loaded.
    notice.Report();
    EXPECT_TRUE(g_Reports.empty());
    EXPECT_TRUE(g_Params.empty());
}

TEST_F(ErrorLogEventNotice, SwitchedOffTheListenerHearsButIgnoresEveryLine)
{
    WriteIni("[ErrorLogEventNotice]\nIsOpen=0\nSecret=x\nAppId=y\n");
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer12");
    // Registration as a listener depends on the ini file being there, not on IsOpen. This is what
    // separates a notice that is switched off from one without a file.
    EXPECT_TRUE(notice.IsListening());
    EXPECT_FALSE(notice.IsOpen());
    EXPECT_FALSE(notice.IsInited());
    GetLog()->Fatal("a fatal line");
    m_Clock.SetTick(10'000'000);
    notice.Process();
    EXPECT_TRUE(g_Reports.empty());
    EXPECT_TRUE(g_Params.empty()) << "the collector gets no parameters while the notice is off";
}

TEST_F(ErrorLogEventNotice, TheFirstErrorLineReportsAtOnceAndOnlyOnce)
{
    for (int severity : {lsLogicError, lsSystemError, lsFatal})
    {
        g_Reports.clear();
        WriteIni(kFullIni);
        // A new notice for each severity, because the report at the first error line happens once
        // in the life of a notice.
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer12");
        ASSERT_TRUE(notice.IsInited());
        // Tick 2000 is less than the interval of 5000 counted from 0, so a timed report is not due
        // and the one seen below comes from the line itself.
        m_Clock.SetTick(2000);
        // The line is handed straight to the notice and bypasses the logger, so the logger's
        // counts don't move between the report and Expected.
        notice.OnLogLine(severity, "first");
        ASSERT_EQ(g_Reports.size(), 1u) << severity;
        const Sent& r = g_Reports[0];
        EXPECT_EQ(r.SessionID, "sess");
        EXPECT_EQ(r.ProductID, "prod");
        EXPECT_EQ(r.ZoneName, "zone");
        EXPECT_EQ(r.OperatorID, "op");
        EXPECT_EQ(r.EventID, 777);
        EXPECT_EQ(r.Text, Expected("MapServer12"));
        // A second error line does not report; the interval counts from the first report.
        notice.OnLogLine(severity, "second");
        // The report went out at 2000, so 6999 is one millisecond early and 7000 is the first tick
        // at which the next is due.
        m_Clock.SetTick(2000 + 4999);
        notice.Process();
        EXPECT_EQ(g_Reports.size(), 1u) << severity;
        m_Clock.SetTick(2000 + 5000);
        notice.Process();
        EXPECT_EQ(g_Reports.size(), 2u) << severity;
    }
}

TEST_F(ErrorLogEventNotice, LinesAtSeveritiesOneToFiveNeverReport)
{
    WriteIni(kFullIni);
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer12");
    ASSERT_TRUE(notice.IsInited());
    // Through the logger itself: the notice is one of its listeners.
    GetLog()->Info("info");
    GetLog()->Debug("debug");
    GetLog()->Warning("warning");
    GetLog()->Error("error");
    GetLog()->ConfigError("config error");
    EXPECT_TRUE(g_Reports.empty());
    GetLog()->LogicError("logic error");
    ASSERT_EQ(g_Reports.size(), 1u);
    // Expected is read after the call, when the counts include this logic error. The texts agree
    // only because the logger counts a line before it tells its listeners.
    EXPECT_EQ(g_Reports[0].Text, Expected("MapServer12"));
}

TEST_F(ErrorLogEventNotice, WithTheDefaultsAReportGoesOutEverySixtySeconds)
{
    WriteIni("[ErrorLogEventNotice]\nIsOpen=true\n");
    CErrorLogEventNotice notice(Recorder());
    // Settings are loaded at tick 30000, yet the first report below comes at 60000 and not at
    // 90000: loading does not start the interval.
    m_Clock.SetTick(30000);
    notice.LoadSetting("MapServer7");
    ASSERT_TRUE(notice.IsInited());
    EXPECT_EQ(notice.GetEventID(), 22222);
    EXPECT_EQ(notice.GetInterval(), 60000u);
    ASSERT_EQ(g_Params.size(), 1u);
    // The collector is given its parameters once the notice is on, even when the ini file names
    // neither of them.
    EXPECT_EQ(g_Params[0], std::make_pair(std::string(), std::string()));

    // The last report tick starts at 0: the first turn after 60 s of uptime reports.
    notice.Process();
    EXPECT_TRUE(g_Reports.empty());
    m_Clock.SetTick(60000);
    notice.Process();
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0].EventID, 22222);
    EXPECT_EQ(g_Reports[0].SessionID, "");
    EXPECT_EQ(g_Reports[0].Text, Expected("MapServer7"));
    // Whether or not new lines came.
    for (DWORD t : {60001u, 119999u})
    {
        m_Clock.SetTick(t);
        notice.Process();
    }
    EXPECT_EQ(g_Reports.size(), 1u);
    m_Clock.SetTick(120000);
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 2u);
    m_Clock.SetTick(180000);
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 3u);
}

TEST_F(ErrorLogEventNotice, TheFirstReportComesOnTimeWhateverTheUptime)
{
    // A tick count past 2^31 ms (24.8 days of uptime) is no reason to wait.
    for (DWORD start : {60000u, 0x80000000u, 0xFFFFFF00u})
    {
        g_Reports.clear();
        WriteIni("[ErrorLogEventNotice]\nIsOpen=1\n");
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer1");
        m_Clock.SetTick(start);
        notice.Process();
        EXPECT_EQ(g_Reports.size(), 1u) << start;
        m_Clock.SetTick(start + 59999);
        notice.Process();
        EXPECT_EQ(g_Reports.size(), 1u) << start;
        m_Clock.SetTick(start + 60000);
        notice.Process();
        EXPECT_EQ(g_Reports.size(), 2u) << start;
    }
}

TEST_F(ErrorLogEventNotice, TheIntervalHoldsAcrossTheWrapOfTheTickCount)
{
    WriteIni("[ErrorLogEventNotice]\nIsOpen=1\nInterval=1000\n");
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer1");
    m_Clock.SetTick(0xFFFFFF00u);
    notice.Process();
    ASSERT_EQ(g_Reports.size(), 1u);
    // From 0xFFFFFF00 it is 256 ms to the wrap, and 0x2E7 is 743 more, which makes 999.
    m_Clock.SetTick(0x000002E7u); // 999 ms later
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 1u);
    m_Clock.SetTick(0x000002E8u); // 1000 ms later
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 2u);
    // An error line's report restarts the interval too.
    m_Clock.SetTick(0x00000300u);
    // This is the first error line the notice hears, so it reports although only 24 ms have passed
    // since the timed report at 0x2E8.
    notice.OnLogLine(lsLogicError, "error");
    EXPECT_EQ(g_Reports.size(), 3u);
    // Tick 1767 is 1023 ms after the timed report at 744 but only 999 after the one at 768.
    // Without the restart a report would go out here.
    m_Clock.SetTick(0x00000300u + 999);
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 3u);
}

TEST_F(ErrorLogEventNotice, SettingsAreReadOnce)
{
    WriteIni(kFullIni);
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer12");
    WriteIni("[ErrorLogEventNotice]\nIsOpen=1\nEventID=1\n");
    // The second call changes nothing: the server text and event ID stay those of the first,
    // although the file and the argument are new, and the collector is not given its parameters
    // again.
    notice.LoadSetting("MapServer99");
    EXPECT_EQ(notice.GetServerText(), "MapServer12");
    EXPECT_EQ(notice.GetEventID(), 777);
    EXPECT_EQ(g_Params.size(), 1u);
}

TEST_F(ErrorLogEventNotice, TheSecretGoesToTheCollectorOnlyAndIsNeverLogged)
{
    WriteIni(kFullIni);
    // The capture starts before the notice exists and is read after the inner block has destroyed
    // it, so lines from loading, reporting and destruction are all searched.
    LogCapture log;
    {
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer12");
        GetLog()->LogicError("an error");
        m_Clock.SetTick(1'000'000);
        notice.Process();
        // One report for the first error line and one from the turn at 1'000'000, long after the
        // 5000 ms interval.
        ASSERT_EQ(g_Reports.size(), 2u);
        for (const Sent& r : g_Reports)
        {
            EXPECT_EQ(r.Text.find(kSecret), std::string::npos);
            EXPECT_EQ(r.SessionID + r.ProductID + r.ZoneName + r.OperatorID, "sessprodzoneop");
        }
    }
    ASSERT_EQ(g_Params.size(), 1u);
    EXPECT_EQ(g_Params[0].first, "map-app");
    EXPECT_EQ(g_Params[0].second, kSecret);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.second.find(kSecret), std::string::npos) << line.second;
}

TEST_F(ErrorLogEventNotice, BrokenIniFilesNeverBreakTheNotice)
{
    struct Case
    {
        const char* Name;
        const char* Ini;          // null: the ini path is a directory
        bool Inited;
        int32_t EventID;
        DWORD Interval;
        const char* ConfigError;  // the ConfigError line expected, or null for none
        bool Listening;
    };
    // A setting that can't be read as its type keeps its default without a line: "1e3" is no
    // integer, and 99999999999 is beyond the 32-bit maximum of 2147483647. Only an Interval that
    // is read but not above 0 gets a ConfigError line. The notice listens whenever the path is an
    // ordinary file, even one full of garbage.
    const Case cases[] = {
        {"garbage", "\x01\x02\xff\xfe not an ini at all\n=\n[\n", false, 22222, 60000, nullptr, true},
        {"empty", "", false, 22222, 60000, nullptr, true},
        {"another section", "[Other]\nIsOpen=1\n", false, 22222, 60000, nullptr, true},
        {"IsOpen not a flag", "[ErrorLogEventNotice]\nIsOpen=perhaps\n", false, 22222, 60000, nullptr, true},
        {"numbers not numbers", "[ErrorLogEventNotice]\nIsOpen=1\nEventID=abc\nInterval=1e3\n", true, 22222, 60000,
         nullptr, true},
        {"EventID past 32 bits", "[ErrorLogEventNotice]\nIsOpen=1\nEventID=99999999999\n", true, 22222, 60000,
         nullptr, true},
        {"no line end, spaces", "  [ErrorLogEventNotice]  \n  IsOpen = yes \n Interval = 250 ", true, 22222, 250,
         nullptr, true},
        {"zero interval", "[ErrorLogEventNotice]\nIsOpen=1\nInterval=0\n", true, 22222, 60000,
         "ErrorLogEventNotice.ini: Interval 0 is not above 0, 60000 is used", true},
        {"negative interval", "[ErrorLogEventNotice]\nIsOpen=1\nInterval=-5\n", true, 22222, 60000,
         "ErrorLogEventNotice.ini: Interval -5 is not above 0, 60000 is used", true},
        {"a directory", nullptr, false, 22222, 60000, nullptr, false},
    };
    for (const Case& c : cases)
    {
        // The case before may have left a file or a directory here. remove_all takes either, and
        // finding nothing is no error.
        std::filesystem::remove_all("ErrorLogEventNotice.ini");
        if (c.Ini)
            WriteIni(c.Ini);
        else
            std::filesystem::create_directory("ErrorLogEventNotice.ini");
        LogCapture log;
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer3");
        EXPECT_EQ(notice.IsInited(), c.Inited) << c.Name;
        EXPECT_EQ(notice.IsListening(), c.Listening) << c.Name;
        EXPECT_EQ(notice.GetEventID(), c.EventID) << c.Name;
        EXPECT_EQ(notice.GetInterval(), c.Interval) << c.Name;
        std::vector<std::string> errors = log.Texts(lsConfigError);
        if (c.ConfigError)
            EXPECT_EQ(errors, std::vector<std::string>{c.ConfigError}) << c.Name;
        else
            EXPECT_TRUE(errors.empty()) << c.Name;
    }
    // A pipe of that name would block the start-up if it were opened.
    std::filesystem::remove_all("ErrorLogEventNotice.ini");
    // Opening a pipe for reading waits for a writer, and this test has none, so a notice that
    // opened it would hang here.
    ASSERT_EQ(mkfifo("ErrorLogEventNotice.ini", 0600), 0);
    {
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer3");
        EXPECT_FALSE(notice.IsListening());
        EXPECT_FALSE(notice.IsInited());
    }
    std::filesystem::remove("ErrorLogEventNotice.ini");

    // A notice with a repaired interval reports at the default pace, not on every turn.
    WriteIni("[ErrorLogEventNotice]\nIsOpen=1\nInterval=-5\n");
    g_Reports.clear();
    CErrorLogEventNotice notice(Recorder());
    notice.LoadSetting("MapServer3");
    m_Clock.SetTick(100000);
    notice.Process();
    // The turns at 100020 and 100040 fall well inside the default 60000 ms after the report at
    // 100000, so the count must stay at one.
    m_Clock.SetTick(100020);
    notice.Process();
    m_Clock.SetTick(100040);
    notice.Process();
    EXPECT_EQ(g_Reports.size(), 1u);
}

TEST_F(ErrorLogEventNotice, ANoticeThatIsGoneHearsNoMoreLines)
{
    WriteIni(kFullIni);
    {
        CErrorLogEventNotice notice(Recorder());
        notice.LoadSetting("MapServer12");
        ASSERT_TRUE(notice.IsListening());
    }
    // Under the address sanitizer a listener left behind would be a use after free.
    GetLog()->Fatal("after the notice");
    EXPECT_TRUE(g_Reports.empty());
}
