// The collector front and our collector library.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/eventlog/EventLogFile.h"
#include "tests/common/TempDir.h"
#include "tests/platform/proxyprobe/ProbeFolder.h"

namespace
{
// Runs a probe program in a folder of its own, with a whole, an incomplete or no collector library
// beside it, and compares the values it prints, its log lines and the library's log file. The
// secret below is handed to the program on its command line or through an ini file, and each test
// that loads the whole library then searches the outputs for it. The last test works on
// EventLogFile directly, without a child process, and pins down the escaping that keeps one event
// to one line.
const char* kSecret = "s3cr3t-Key";

size_t Count(const std::vector<std::string>& texts, const std::string& prefix)
{
    // rfind with position 0 can match only at the very start, so this is a prefix test; each
    // comparison adds 0 or 1.
    size_t n = 0;
    for (const std::string& t : texts)
        n += t.rfind(prefix, 0) == 0;
    return n;
}
} // namespace

TEST(Collector, ReportsGoToTheLibrarysOwnLogWithoutTheSecret)
{
    ProbeFolder folder({{BuiltLib("VorlithCollector.so"), "VorlithCollector.so"}});
    ChildResult r = folder.Run({"collector", kSecret});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 1),
              std::vector<std::string>{"LoadCollecterDll Ok!  path: " + folder.Dir.Path() + "VorlithCollector.so"});
    EXPECT_EQ(ProbeFolder::Values(r.Out), (std::vector<std::string>{"report1=1", "report2=1", "param=1"}));

    std::string path = folder.Dir.Path() + "ServerLog/VorlithCollector.log";
    std::string log = TempDir::Read(path);
    EXPECT_NE(log.find("\tINIT\n"), std::string::npos) << log;
    // The app field is still empty in both events, as the probe reports twice before it sets the
    // parameters. In the error log notice test the same field reads map-app.
    EXPECT_NE(log.find("\tEVENT\ts\tp\tz\to\t1\tfirst\tapp=\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tEVENT\ts\tp\tz\to\t2\tsecond\tapp=\n"), std::string::npos) << log;
    // The log records only that a secret was given, as the word "set", and not its text.
    EXPECT_NE(log.find("\tPARAM\tapp=app\tsecret=set\n"), std::string::npos) << log;
    // The secret is nowhere: not in the library's file, not in the program's output or log.
    EXPECT_EQ(log.find(kSecret), std::string::npos);
    EXPECT_EQ(r.Out.find(kSecret), std::string::npos);
    EXPECT_EQ(r.Err.find(kSecret), std::string::npos);
    // The whole tree is walked, so a file other than the known log would be caught as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Dir.Path() + "ServerLog"))
    {
        if (entry.is_regular_file())
        {
            EXPECT_EQ(TempDir::Read(entry.path().string()).find(kSecret), std::string::npos) << entry.path();
        }
    }
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Collector, OnlyTheProgramsOwnDirectoryIsSearchedAndOnlyOnce)
{
    // The tests run in the build's bin folder, where a VorlithCollector.so
    // lies: the current directory and its parent are not searched.
    ASSERT_TRUE(std::filesystem::exists("VorlithCollector.so"));
    // The folder gets no library at all, so a successful load could only come from some other
    // directory.
    ProbeFolder folder({});
    ChildResult r = folder.Run({"collector", kSecret});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Three calls follow each other, yet a single failure line is expected: the load is not tried
    // again. The exit code above is still 0, so the program runs on without a collector.
    EXPECT_EQ(ProbeFolder::LogTexts(r.Out, 1), std::vector<std::string>{"LoadCollecterDll Fail"});
    EXPECT_EQ(ProbeFolder::Values(r.Out), (std::vector<std::string>{"report1=0", "report2=0", "param=0"}));
}

TEST(Collector, ALibraryWithoutAnEntryIsDropped)
{
    ProbeFolder folder({{TestLib("VorlithCollectorNoSetParam", "VorlithCollector.so"), "VorlithCollector.so"}});
    ChildResult r = folder.Run({"collector", kSecret});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Only the prefix is counted, which fixes the number of load reports at one but leaves their
    // wording open.
    EXPECT_EQ(Count(ProbeFolder::LogTexts(r.Out, 1), "LoadCollecterDll"), 1u);
    // One missing entry switches off the two reports as well, not just the call that needs it.
    EXPECT_EQ(ProbeFolder::Values(r.Out), (std::vector<std::string>{"report1=0", "report2=0", "param=0"}));
}

TEST(Collector, TheErrorLogNoticeReportsThroughItWithoutTheSecret)
{
    // The notice takes its settings from the ini file written below, so the configuration library
    // has to be in the folder too.
    ProbeFolder folder({{BuiltLib("VorlithCollector.so"), "VorlithCollector.so"}, {BuiltLib("RmConfig.so"), "RmConfig.so"}});
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with +.
    folder.Dir.Write("ErrorLogEventNotice.ini", std::string("[ErrorLogEventNotice]\r\n"
                                                            "IsOpen=1\r\n"
                                                            "AppId=map-app\r\n"
                                                            "Secret=") +
                                                    kSecret +
                                                    "\r\n"
                                                    "SessionID=sess\r\nProductID=prod\r\nZoneName=zone\r\n"
                                                    "OperatorID=op\r\nEventID=777\r\n");
    ChildResult r = folder.Run({"errnotice", folder.Dir.Path()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ProbeFolder::Values(r.Out), std::vector<std::string>{"inited=1"});
    std::string log = TempDir::Read(folder.Dir.Path() + "ServerLog/VorlithCollector.log");
    EXPECT_NE(log.find("\tPARAM\tapp=map-app\tsecret=set\n"), std::string::npos) << log;
    // The error line reported at once with the counts of LogicError,
    // SystemError and Fatal lines; the console turn right after it did not.
    EXPECT_NE(log.find("\tEVENT\tsess\tprod\tzone\top\t777\tMapServer12,1,0,0\tapp=map-app\n"), std::string::npos)
        << log;
    // The second search starts one character after the first hit, so finding nothing means there
    // is no second event. With no event at all npos + 1 would wrap to 0 and this would still hold;
    // the check above is what proves that there is one.
    EXPECT_EQ(log.find("EVENT", log.find("EVENT") + 1), std::string::npos) << log;
    EXPECT_EQ(r.Out.find(kSecret), std::string::npos);
    EXPECT_EQ(r.Err.find(kSecret), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Dir.Path() + "ServerLog"))
    {
        if (entry.is_regular_file())
        {
            EXPECT_EQ(TempDir::Read(entry.path().string()).find(kSecret), std::string::npos) << entry.path();
        }
    }
}

TEST(EventLogFile, EveryEventStaysOnOneLine)
{
    // Tab, line feed, backslash and 0x7F become \x and two upper-case hex digits, while the bytes
    // 0xB4 and 0xED pass unchanged. The backslash must be escaped too, or typed text such as \x09
    // could not be told from an escaped tab.
    EXPECT_EQ(EventLogFile::Escape("a\tb\nc\\d\x7f\xb4\xed"), "a\\x09b\\x0Ac\\x5Cd\\x7F\xb4\xed");
    TempDir dir;
    EventLogFile log;
    // Nothing here creates the folder "new", so Open has to do it.
    ASSERT_TRUE(log.Open(dir.Path() + "new/events.log"));
    ASSERT_TRUE(log.Write({"ONE", "x\ny"}));
    ASSERT_TRUE(log.Write({"TWO"}));
    // The log is still open while its file is read, so each Write must have reached the file by
    // the time it returns.
    std::string text = TempDir::Read(dir.Path() + "new/events.log");
    // Two events give two line feeds although the first one carries a line feed in its field.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.find("\tONE\tx\\x0Ay\n"), std::string::npos) << text;
    log.Close();
    EXPECT_FALSE(log.Write({"THREE"}));
}
