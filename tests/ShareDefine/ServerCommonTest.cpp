/*
 * Checks the server's shared helpers through what they leave behind: captured log lines, files,
 * return values and exit codes. Much of the state behind them belongs to the process, such as the
 * application path, the log file and the debug marker's answer. Tests that change the path or the
 * log file therefore put it back, and the marker is examined in child processes. File tests plant
 * files with chosen sizes and ages in temporary directories, call the helper, and compare what
 * remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/common/LogCapture.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/Log4Zorv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/ILogger.h"
#include "posix/CrashReporter.h"
#include "posix/ProgramPath.h"
#include "tests/common/TempDir.h"

using Line = std::pair<int, std::string>;

TEST(ServerCommon, ObjectLinesCarryHandleIdAndText)
{
    LogCapture rec;
    LogObjectError(0, 0, "GameObj::MoveFail : index = %d", 5);
    LogObjectError(0x1f, 123, "%s : %d", "GameLogic\\GameWorld\\GameObj", 439);
    // A warning about an object is written at the error level too.
    LogObjectWarning(static_cast<uintptr_t>(0x7f00deadbeefULL), -1, "%s", "warned");
    // 4000000000 does not fit a signed 32-bit id and is printed as 4000000000 - 4294967296 =
    // -294967296.
    LogObjectError(3, static_cast<int32_t>(4000000000u), "%s", "big id");
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {4, "0x0\t0\tGameObj::MoveFail : index = 5"},
                               {4, "0x1f\t123\tGameLogic\\GameWorld\\GameObj : 439"},
                               {4, "0x7f00deadbeef\t-1\twarned"},
                               {4, "0x3\t-294967296\tbig id"},
                           }));
}

TEST(ServerCommon, APercentInTheTextIsWrittenAsOnePercent)
{
    LogCapture rec;
    // A player name or a script error may hold anything a format would read.
    LogObjectError(0, 7, "name = %s", "50% %s%n%d");
    LogObjectWarning(0, 7, "%s", "50%");
    // Here the percent comes from the format itself, where %% must still give a single one.
    LogObjectError(0, 7, "%d%%", 50);
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {4, "0x0\t7\tname = 50% %s%n%d"},
                               {4, "0x0\t7\t50%"},
                               {4, "0x0\t7\t50%"},
                           }));
}

TEST(ServerCommon, AnEmptyFormatWritesNothing)
{
    LogCapture rec;
    // Besides the captured lines, the counters of levels 1 to 8 are compared, so a message that
    // was counted but not written would show too.
    std::vector<int> before;
    for (int s = 1; s <= 8; ++s)
        before.push_back(GetLog()->GetLevelCount(s));
    const char* empty = "";
    LogObjectError(0, 0, empty);
    LogObjectWarning(0, 0, nullptr);
    EXPECT_TRUE(rec.Lines().empty());
    // Level 1 sits at index 0, hence s - 1.
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(GetLog()->GetLevelCount(s), before[static_cast<size_t>(s - 1)]);
}

TEST(ServerCommon, EscapePercentDoublesEveryPercent)
{
    // Each percent is doubled on its own, also in a pair that already looks escaped: %%d%s has
    // three and comes out with six.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"abc", "abc"}, {"%", "%%"}, {"50%", "50%%"}, {"%%d%s", "%%%%d%%s"},
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(EscapePercent(in), out) << in;
}

TEST(ServerCommon, RemoveSpecialCharsDropsLineBreaksTabsAndPercents)
{
    // The split literal "\xB0\xA1" "d" is needed because d is a hex digit and would otherwise be
    // taken into the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Abc", "Abc"},
        {"\r\n\t%", ""},
        {"A\tb%c\r\n", "Abc"},
        {"\xB0\xA1%d", "\xB0\xA1" "d"},   // a double-byte character stays whole
        {"a b", "a b"},                       // blanks stay
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(RemoveSpecialChars(in), out) << in;
}

TEST(ServerCommon, TracePointKeepsTheLastText)
{
    SetTracePoint("IPY_GameObj::GetDestPosX");
    EXPECT_EQ(GetTracePoint(), "IPY_GameObj::GetDestPosX");
    std::string name = "IPY_PlayerHurtList::GetHurtAt";
    SetTracePoint(name.c_str());
    // Changing the buffer after the call shows whether the trace point kept a pointer or a copy.
    name = "changed";
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerHurtList::GetHurtAt") << "the text is copied";
    SetTracePoint("");
    EXPECT_EQ(GetTracePoint(), "");
    // Null is accepted and clears the text, just as an empty string does.
    SetTracePoint(nullptr);
    EXPECT_EQ(GetTracePoint(), "");
}

TEST(ServerCommon, ProfileSwitch)
{
    SetProfileEnabled(true);
    EXPECT_TRUE(IsProfileEnabled());
    SetProfileEnabled(false);
    EXPECT_FALSE(IsProfileEnabled());
}

// Each answer is asked for in a child process of its own: the first answer of
// a process is kept for its life.
TEST(ServerCommon, DebugMarkerIsLookedAtOnce)
{
    std::string marker = GetProgramDir() + GetDebugMarkerName();
    ASSERT_EQ(std::string(GetDebugMarkerName()).size(), 36u);
    // Clears a marker left by an earlier run; without one, unlink fails and that is ignored.
    unlink(marker.c_str());
    // The statement runs in a child process, so the answer kept there does not fix the answer of
    // this process or of the next child.
    EXPECT_EXIT(std::exit(IsDebugMarkerPresent() ? 1 : 0), ::testing::ExitedWithCode(0), "");

    // An empty file is enough: the marker's presence counts, not its content.
    int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EXIT(
        {
            bool first = IsDebugMarkerPresent();
            unlink(marker.c_str());
            std::exit(first && IsDebugMarkerPresent() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Normally the child has removed the marker already; this covers a child that ended before it
    // got there.
    unlink(marker.c_str());
}

namespace
{
// Sets access and write time alike, to whole seconds in the past; 7.2 days become 622080 seconds.
// A failed ASSERT in here returns from this helper only, not from the test that called it.
void Age(const std::string& path, double days)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - static_cast<time_t>(days * 86400);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}
} // namespace

TEST(ServerCommon, DeleteOldLogsTakesOnlyLogFilesOlderThanSevenDays)
{
    struct Case
    {
        const char* name;
        double days;
        bool deleted;
    };
    // The age is cut to whole days and must exceed 7, so 7.2 stays and 8 goes. The name must end
    // in .log, which spares old.log.bak whatever its age.
    const Case cases[] = {
        {"old.log", 8, true},
        {"ancient.log", 400, true},
        {"week.log", 7.2, false}, // 7 days and some hours: 7 whole days
        {"fresh.log", 0, false},
        {"old.txt", 30, false},
        {"old.log.bak", 30, false},
        {"MapA_1.txt", 30, false},
    };
    // Runs the same cases with and without the trailing separator, each time in a directory of its
    // own.
    for (const char* dirForm : {"", "noslash"})
    {
        TempDir dir;
        for (const Case& c : cases)
        {
            dir.Write(c.name, "x");
            Age(dir.Path() + c.name, c.days);
        }
        // A directory with a matching name and age must be left alone and not counted.
        ASSERT_EQ(mkdir((dir.Path() + "folder.log").c_str(), 0755), 0);
        Age(dir.Path() + "folder.log", 30);

        std::string path = dir.Path();
        if (*dirForm)
            path.pop_back();
        // Exactly old.log and ancient.log; the return value is the number of files deleted.
        EXPECT_EQ(DeleteOldLogs(path), 2);
        for (const Case& c : cases)
            EXPECT_EQ(access((dir.Path() + c.name).c_str(), F_OK) != 0, c.deleted) << c.name;
        EXPECT_EQ(access((dir.Path() + "folder.log").c_str(), F_OK), 0);
    }
    // A directory that cannot be read, or an empty path, gives 0 and no failure.
    EXPECT_EQ(DeleteOldLogs("/nonexistent/dir/"), 0);
    EXPECT_EQ(DeleteOldLogs(""), 0);
}

TEST(ServerCommon, ReloadAllScriptsAsksTheClientLoaderAndMarksTheOutput)
{
    TempDir dir;
    // The log is the process's: the tests after this one read its file where
    // it was, so its folder and name go back when this test ends.
    struct LogFileBack
    {
        // Both values are taken when the object is created, so it has to stand before the log is
        // redirected. The name is what remains of the full path after the folder.
        std::string Dir = GetLog()->LogDir;
        std::string Name = GetLog()->GetLogFilePath().substr(GetLog()->LogDir.size());
        // A destructor also runs when a failed ASSERT leaves the test early. As the object is
        // declared after dir, it is destroyed first, and the log has left the temporary folder by
        // then.
        ~LogFileBack()
        {
            GetLog()->SetLogPath(Dir.c_str(), "");
            GetLog()->SetLogFileName(Name.c_str());
        }
    } back;
    GetLog()->SetLogPath(dir.Path().c_str(), "");
    GetLog()->SetLogFileName("ReloadAllScripts.txt");
    ReloadAllScripts();
    EXPECT_TRUE(GetClientScriptLoader()->IsReloadPending()) << "the reload runs at the loader's next pass";
    EXPECT_FALSE(GetServerScriptLoader()->IsReloadPending());
    const std::string log = TempDir::Read(dir.Path() + "ReloadAllScripts.txt");
    // The mark is an output line of kind 2 with no text, and it must be the last thing in the
    // file.
    const std::string tail = "\tOUTPUT\tkind 2\t\n";
    // With a log shorter than the tail, the unsigned subtraction below would wrap and substr would
    // throw.
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
}

TEST(ServerCommon, TheApplicationPathStartsAsTheProgramsDirectoryAndEndsInASeparator)
{
    const std::string program = GetProgramDir();
    EXPECT_EQ(GetAppPath(), program);
    SetAppPath("/srv/map");
    EXPECT_EQ(GetAppPath(), "/srv/map/") << "file names are appended to it";
    SetAppPath("/srv/map/");
    EXPECT_EQ(GetAppPath(), "/srv/map/");
    // The path is shared by the whole process, so later tests need the program's directory back.
    SetAppPath(program);
    EXPECT_EQ(GetAppPath(), program);
}

TEST(ServerCommon, InformationLinesAboutAnObjectGoThroughTheFacadeAsTexts)
{
    LogCapture rec;
    // The %d inside the name arrives as an argument and must not be expanded; only the format's
    // own %d becomes 101.
    LogObjectInfo(0x2a, 9, "%s entered map %d", "Zed%d", 101);
    const char* empty = "";
    // An empty format adds no line, which is why four are expected from five calls.
    LogObjectInfo(0, 0, empty);
    GetLog4Zorv()->Info("plain 100% %s");
    GetLog4Zorv()->Warning("warned %n");
    GetLog4Zorv()->Error("failed %x");
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {1, "0x2a\t9\tZed%d entered map 101"},
                               {1, "plain 100% %s"},
                               {4, "warned %n"},
                               {4, "failed %x"},
                           }));
    EXPECT_EQ(GetLog4Zorv(), GetLog4Zorv()) << "one facade for the process";
    EXPECT_EQ(IsTrueDebug(), 1);
}

TEST(ServerCommon, OnlyTheLoneSwitchAsksForTheCrashReporter)
{
    // The expected codes hold only while the reporter is inactive, so this is settled first.
    ASSERT_FALSE(CrashReporter::IsActive()) << "the tests run without the crash reporter";
    struct Case
    {
        std::vector<const char*> args;
        int32_t code;
    };
    // The switch counts only as the sole argument after the program name and only as the whole
    // word, in any case. Anything else gives -1.
    const Case cases[] = {
        {{"MapServer", "-CheckEurekaActive"}, 1},
        {{"MapServer", "-checkeurekaactive"}, 1},
        {{"MapServer", "-CHECKEUREKAACTIVE"}, 1},
        {{"MapServer"}, -1},
        {{"MapServer", "-CheckEurekaActive", "x"}, -1},
        {{"MapServer", "-CheckEurekaActiveNow"}, -1},
        {{"MapServer", "Town_1"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEurekaActiveSwitch(static_cast<int>(c.args.size()), c.args.data()), c.code)
            << c.args.size() << " arguments, the last " << c.args.back();
}

TEST(ServerCommon, TheUptimeWarningComesPastTheSigned32BitLimit)
{
    const DWORD day = 86400000;
    struct Case
    {
        const char* what;
        DWORD uptime;
        bool warns;
        int days;
    };
    // The check adds two days, 172800000 ms, in 32-bit arithmetic and warns past 2147483647. For
    // 49 days the sum is 4406400000, which wraps to 111432704, so no warning comes. The days shown
    // are whole days plus one: 1974683648 ms is 22.8 days and shows 23.
    const Case cases[] = {
        {"22 days", 22 * day, false, 0},
        {"the last millisecond", 2147483647u - 172800000u, false, 0},
        {"one more", 2147483648u - 172800000u, true, 23},
        {"23 days", 23 * day, true, 24},
        {"40 days", 40 * day, true, 41},
        {"49 days: within two days of the wrap", 49 * day, false, 0},
        {"two days before the wrap", 0xFFFFFFFFu - 2 * day, true, 48},
        {"less than two days before the wrap", 0xFFFFFFFFu - day, false, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture rec;
        // The warning goes to stderr, so it is captured apart from the log. Each capture must be
        // fetched before the next one starts, hence the pair of calls within one pass.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ServerRunTimeCheck(c.uptime)) << c.what;
        const std::string shown = testing::internal::GetCapturedStderr();
        // The information line is written once per check, with or without a warning, and the
        // result stays true in both cases.
        EXPECT_EQ(rec.Count("ServerRunTimeCheck()", lsInfo), 1) << c.what;
        if (!c.warns)
        {
            EXPECT_EQ(shown, "") << c.what;
            continue;
        }
        const std::string days = std::to_string(c.days);
        EXPECT_NE(shown.find("---Zorv Server Max RunTime = 24 Days---!"), std::string::npos) << c.what;
        EXPECT_NE(shown.find("Server Already Run " + days + " Days, Need To Restart Windows To Run Safely!"),
                  std::string::npos)
            << c.what << ": " << shown;
        EXPECT_NE(shown.find("服务器已经运行了 " + days + " 天"), std::string::npos) << c.what;
    }
}

namespace
{
// A file of the folder with its last write set `age` seconds in the past.
void PlantDump(const std::string& path, off_t size, time_t age)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0) << path; // sparse: the size without the disk
    close(fd);
    const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The order of a directory_iterator is unspecified, so the names are sorted to be comparable.
// Subfolders are listed as well.
std::vector<std::string> FilesOf(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Three padded digits make the order by name the same as the order by number, which the sorted
// comparisons rely on.
std::string DumpName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "old-%03d", i);
    return name;
}
} // namespace

// Damaged logins come without end: the dumps folder keeps the newest files,
// at most 100 of them and 64 MiB in all, the one just written always; what
// is no regular file is left alone.
TEST(ServerCommon, TheUserDumpsKeepTheNewestWithinTheirBounds)
{
    // The planted counts and sizes below are worked out from these two bounds, so a change to
    // either should stop the test here.
    ASSERT_EQ(kUserDumpMaxFiles, 100u);
    ASSERT_EQ(kUserDumpMaxBytes, uint64_t(64) << 20);
    TempDir dir;
    const std::string program = GetAppPath();
    SetAppPath(dir.Path());
    const std::string folder = dir.Path() + "UserLogs/";
    // The subfolder must survive each clean-up and must not count as one of the 100 dumps.
    std::filesystem::create_directories(folder + "sub");
    // old-000 is the oldest, old-099 the newest.
    for (int i = 0; i < 100; ++i)
        PlantDump(folder + DumpName(i), 10, 100000 - i);
    LogCapture rec;
    StreamFileSave("new-1", "dump", 4);
    std::vector<std::string> expected;
    // 99 old dumps remain, old-001 to old-099; with new-1 that makes the full 100.
    for (int i = 1; i < 100; ++i)
        expected.push_back(DumpName(i));
    expected.push_back("new-1");
    expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesOf(folder), expected) << "the oldest dump went";
    EXPECT_EQ(rec.Texts(lsInfo), std::vector<std::string>{"StreamFileSave: 1 older dumps of " + folder +
                                                          " removed, the newest 100 files and 67108864 bytes at "
                                                          "most are kept"});
    // The next dump pushes out the next oldest, old-001, and not the dump saved just before.
    StreamFileSave("new-2", "dump", 4);
    EXPECT_FALSE(std::filesystem::exists(folder + DumpName(1)));
    EXPECT_TRUE(std::filesystem::exists(folder + DumpName(2)));
    EXPECT_TRUE(std::filesystem::exists(folder + "new-1"));
    EXPECT_EQ(FilesOf(folder).size(), 101u) << "100 dumps and the folder";

    // The size bound: a large dump fills the folder, and the next one leaves
    // room only for the newest that fit.
    TempDir sized;
    SetAppPath(sized.Path());
    const std::string folder2 = sized.Path() + "UserLogs/";
    std::filesystem::create_directories(folder2);
    // Ages of 300, 200 and 100 seconds fix the order of removal. The oldest file is tiny, so it
    // can go only because the newer ones have used up the room.
    PlantDump(folder2 + "oldest", 10, 300);
    PlantDump(folder2 + "large", static_cast<off_t>(kUserDumpMaxBytes) - 4, 200);
    PlantDump(folder2 + "newer", 2, 100);
    StreamFileSave("within", "x", 1);
    EXPECT_EQ(FilesOf(folder2), (std::vector<std::string>{"large", "newer", "within"}))
        << "1 + 2 + (64 MiB - 4) bytes fit; the 10 older bytes do not";
    // Counted from the newest: 4 + 1 + 2 bytes fit, and the large dump would bring the total to 64
    // MiB + 3.
    StreamFileSave("next", "dump", 4);
    EXPECT_EQ(FilesOf(folder2), (std::vector<std::string>{"newer", "next", "within"}))
        << "4 + 1 + 2 + (64 MiB - 4) bytes: the large one goes";
    SetAppPath(program);
}

TEST(ServerCommon, AUserDumpIsWrittenWholeForItsOwnerOnly)
{
    TempDir dir;
    const std::string program = GetAppPath();
    SetAppPath(dir.Path());
    // The length 8 is given because the second byte is zero and would end a C string. The literal
    // is split so that the d of dump is not read into the \x7F escape.
    const std::string bytes("\x01\x00\xFF\x7F" "dump", 8);
    // An older dump of that name, longer and open to all: replaced whole.
    StreamFileSave("first.bin", std::string(64, 'o').data(), 64);
    // Opens the old dump to everyone, so the check below shows that saving again narrows the mode
    // and does not inherit it.
    chmod((dir.Path() + "UserLogs/first.bin").c_str(), 0666);
    StreamFileSave("first.bin", bytes.data(), static_cast<int32_t>(bytes.size()));
    // The first version had 64 bytes; an exact match with 8 proves that no old tail is left.
    EXPECT_EQ(TempDir::Read(dir.Path() + "UserLogs/first.bin"), bytes);
    struct stat st;
    ASSERT_EQ(stat((dir.Path() + "UserLogs/first.bin").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A folder that cannot be made: the line names the dump, the caller goes on.
    TempDir blocked;
    // A regular file already has the folder's name, so the folder cannot be created.
    blocked.Write("UserLogs", "a file where the folder goes");
    SetAppPath(blocked.Path());
    LogCapture rec;
    StreamFileSave("second.bin", bytes.data(), static_cast<int32_t>(bytes.size()));
    const auto errors = rec.Texts(lsError);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the line is left open.
    EXPECT_EQ(errors[0].rfind("StreamFileSave second.bin ", 0), 0u) << errors[0];

    // A length that no buffer has: refused with the line, nothing read.
    SetAppPath(dir.Path());
    // Drops the error of the previous call, so the single line counted next belongs to the refused
    // length.
    rec.Clear();
    StreamFileSave("third.bin", bytes.data(), -1);
    const auto refused = rec.Texts(lsError);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("StreamFileSave third.bin no data ", 0), 0u) << refused[0];
    SetAppPath(program);
}
