#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/common/LogCapture.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerCommon.h"
#include "posix/ProgramPath.h"
#include "tests/common/TempDir.h"

using Line = std::pair<int, std::string>;

TEST(ServerCommon, ObjectLinesCarryHandleIdAndText)
{
    LogCapture rec;
    LogObjectError(0, 0, "GameObj::MoveFail : index = %d", 5);
    LogObjectError(0x1f, 123, "%s : %d", "GameLogic\\GameWorld\\GameObj", 439);
    LogObjectWarning(static_cast<uintptr_t>(0x7f00deadbeefULL), -1, "%s", "warned");
    LogObjectError(3, static_cast<int32_t>(4000000000u), "%s", "big id");
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {4, "0x0\t0\tGameObj::MoveFail : index = 5"},
                               {4, "0x1f\t123\tGameLogic\\GameWorld\\GameObj : 439"},
                               {3, "0x7f00deadbeef\t-1\twarned"},
                               {4, "0x3\t-294967296\tbig id"},
                           }));
}

TEST(ServerCommon, APercentInTheTextIsWrittenAsOnePercent)
{
    LogCapture rec;
    // A player name or a script error may hold anything a format would read.
    LogObjectError(0, 7, "name = %s", "50% %s%n%d");
    LogObjectWarning(0, 7, "%s", "50%");
    LogObjectError(0, 7, "%d%%", 50);
    EXPECT_EQ(rec.Lines(), (std::vector<Line>{
                               {4, "0x0\t7\tname = 50% %s%n%d"},
                               {3, "0x0\t7\t50%"},
                               {4, "0x0\t7\t50%"},
                           }));
}

TEST(ServerCommon, AnEmptyFormatWritesNothing)
{
    LogCapture rec;
    std::vector<int> before;
    for (int s = 1; s <= 8; ++s)
        before.push_back(GetLog()->GetLevelCount(s));
    const char* empty = "";
    LogObjectError(0, 0, empty);
    LogObjectWarning(0, 0, nullptr);
    EXPECT_TRUE(rec.Lines().empty());
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(GetLog()->GetLevelCount(s), before[static_cast<size_t>(s - 1)]);
}

TEST(ServerCommon, EscapePercentDoublesEveryPercent)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"abc", "abc"}, {"%", "%%"}, {"50%", "50%%"}, {"%%d%s", "%%%%d%%s"},
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(EscapePercent(in), out) << in;
}

TEST(ServerCommon, RemoveSpecialCharsDropsLineBreaksTabsAndPercents)
{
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
    name = "changed";
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerHurtList::GetHurtAt") << "the text is copied";
    SetTracePoint("");
    EXPECT_EQ(GetTracePoint(), "");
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
    unlink(marker.c_str());
    EXPECT_EXIT(std::exit(IsDebugMarkerPresent() ? 1 : 0), ::testing::ExitedWithCode(0), "");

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
    unlink(marker.c_str());
}

namespace
{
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
    const Case cases[] = {
        {"old.log", 8, true},
        {"ancient.log", 400, true},
        {"week.log", 7.2, false}, // 7 days and some hours: 7 whole days
        {"fresh.log", 0, false},
        {"old.txt", 30, false},
        {"old.log.bak", 30, false},
        {"MapA_1.txt", 30, false},
    };
    for (const char* dirForm : {"", "noslash"})
    {
        TempDir dir;
        for (const Case& c : cases)
        {
            dir.Write(c.name, "x");
            Age(dir.Path() + c.name, c.days);
        }
        ASSERT_EQ(mkdir((dir.Path() + "folder.log").c_str(), 0755), 0);
        Age(dir.Path() + "folder.log", 30);

        std::string path = dir.Path();
        if (*dirForm)
            path.pop_back();
        EXPECT_EQ(DeleteOldLogs(path), 2);
        for (const Case& c : cases)
            EXPECT_EQ(access((dir.Path() + c.name).c_str(), F_OK) != 0, c.deleted) << c.name;
        EXPECT_EQ(access((dir.Path() + "folder.log").c_str(), F_OK), 0);
    }
    EXPECT_EQ(DeleteOldLogs("/nonexistent/dir/"), 0);
    EXPECT_EQ(DeleteOldLogs(""), 0);
}

TEST(ServerCommon, ReloadAllScriptsAsksTheClientLoaderAndMarksTheOutput)
{
    TempDir dir;
    GetLog()->SetLogPath(dir.Path().c_str(), "");
    GetLog()->SetLogFileName("ReloadAllScripts.txt");
    ReloadAllScripts();
    EXPECT_TRUE(GetClientScriptLoader()->IsReloadPending()) << "the reload runs at the loader's next pass";
    EXPECT_FALSE(GetServerScriptLoader()->IsReloadPending());
    const std::string log = TempDir::Read(dir.Path() + "ReloadAllScripts.txt");
    const std::string tail = "\tOUTPUT\tkind 2\t\n";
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
    SetAppPath(program);
    EXPECT_EQ(GetAppPath(), program);
}
