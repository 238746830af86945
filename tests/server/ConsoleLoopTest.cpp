// How the console collects lines from its input and hands them on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "server/ConsoleLoop.h"
#include "tests/common/LogCapture.h"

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
