// How the console collects lines from its input and hands them on.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "server/ConsoleLoop.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// The lines that a run of Feed over `typed` finishes, in order.
std::vector<std::string> LinesOf(ConsoleLoop& loop, const std::string& typed)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : typed)
        if (loop.Feed(c, line))
            lines.push_back(line);
    return lines;
}
} // namespace

TEST(ConsoleLoop, ALineEndsWithEnterAndKeepsEverythingElse)
{
    struct Case
    {
        const char* why;
        std::string typed;
        std::vector<std::string> lines;
        std::string left;
    };
    const Case cases[] = {
        {"typed in two parts", "sa", {}, "sa"},
        {"one line", "save\n", {"save"}, ""},
        {"carriage returns are dropped", "sa\rve\r\n", {"save"}, ""},
        {"a backspace is part of the line", "savx\be\n", {"savx\be"}, ""},
        {"an empty line", "\n", {""}, ""},
        {"a zero is dropped", std::string("sa\0ve\n", 6), {"save"}, ""},
        {"two lines and the start of a third", "save\nDumpFBState\nDu", {"save", "DumpFBState"}, "Du"},
    };
    for (const Case& c : cases)
    {
        ConsoleLoop loop(-1);
        EXPECT_EQ(LinesOf(loop, c.typed), c.lines) << c.why;
        EXPECT_EQ(loop.GetBuffer(), c.left) << c.why;
    }
}

TEST(ConsoleLoop, LinesFromTheInputReachTheCommandsAndAFailedOneIsLogged)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string typed = "bad\nsave\nDump";
    ASSERT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    close(fds[1]);
    LogCapture capture;
    ConsoleLoop loop(fds[0]);
    std::vector<std::string> lines;
    // The input closes after "Dump": the loop keeps waiting (and keeps the
    // unfinished line) until it is stopped.
    int closedTurns = 0;
    loop.Run([&] { return lines.size() == 2 && ++closedTurns > 5; },
             [&](const std::string& line) {
                 lines.push_back(line);
                 if (line == "bad")
                     throw std::runtime_error("no such thing");
             },
             nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"bad", "save"}));
    EXPECT_EQ(loop.GetBuffer(), "Dump");
    EXPECT_EQ(capture.Lines("kbhit exception:no such thing").size(), 1u);
    close(fds[0]);
}

// A line holds at most 4096 bytes: a longer one is refused with one line and
// dropped up to its line feed, however long it runs, and the next line is
// taken as usual. The buffer never grows past the bound.
TEST(ConsoleLoop, ALineLongerThanTheBoundIsRefusedAndDropped)
{
    ASSERT_EQ(ConsoleLoop::kMaxLineLength, 4096u);
    const std::string longest(4096, 'a');
    struct Case
    {
        const char* why;
        std::string typed;
        std::vector<std::string> lines;
        int refusals;
    };
    const Case cases[] = {
        {"a line of the bound", longest + "\n", {longest}, 0},
        {"carriage returns and zeros do not count", longest + std::string("\r\0\r\n", 4), {longest}, 0},
        {"one byte over", longest + "b\nsave\n", {"save"}, 1},
        {"far over, then two lines", std::string(200000, 'c') + "\nsave\n\n", {"save", ""}, 1},
        {"two long lines", longest + "x\n" + longest + "y\nsave\n", {"save"}, 2},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        ConsoleLoop loop(-1);
        std::vector<std::string> lines;
        std::string line;
        size_t largest = 0;
        for (char ch : c.typed)
        {
            if (loop.Feed(ch, line))
                lines.push_back(line);
            largest = std::max(largest, loop.GetBuffer().size());
        }
        EXPECT_EQ(lines, c.lines) << c.why;
        EXPECT_LE(largest, 4096u) << c.why;
        EXPECT_EQ(capture.Count("ConsoleLoop: a console line longer than 4096 bytes is refused; it is dropped up to "
                                "its end",
                                lsError),
                  c.refusals)
            << c.why;
    }
}

// The input is read in blocks: a megabyte without a line feed takes a few
// hundred turns, not one a byte, and the line after it still arrives.
TEST(ConsoleLoop, TheInputIsReadInBlocks)
{
    TempDir dir;
    const std::string typed = std::string(1 << 20, 'z') + "\nsave\n";
    const std::string path = dir.Write("input", typed);
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    LogCapture capture;
    ConsoleLoop loop(fd);
    std::vector<std::string> lines;
    int turns = 0;
    testing::internal::CaptureStdout();
    loop.Run([&] { return !lines.empty() || ++turns > 100000; }, [&](const std::string& l) { lines.push_back(l); },
             nullptr);
    const std::string echoed = testing::internal::GetCapturedStdout();
    close(fd);
    EXPECT_EQ(lines, std::vector<std::string>{"save"});
    EXPECT_TRUE(echoed == typed) << "input that is no terminal is echoed as it came";
    EXPECT_LE(turns, static_cast<int>(typed.size() / ConsoleLoop::kReadBlock) + 4);
    EXPECT_EQ(capture.Count("is refused", lsError), 1);
}
