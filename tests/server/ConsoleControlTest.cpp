// The console's control events and the words of the "ALL" mode's console.
#include <gtest/gtest.h>

#include <sstream>

#include "server/ConsoleControl.h"
#include "server/MultiMapServer.h"
#include "posix/ConsoleTitle.h"
#include "tests/common/LogCapture.h"

TEST(ConsoleControl, OnlyTheLogOffAndShutDownEventsAreReported)
{
    struct Case
    {
        DWORD event;
        bool handled;
        std::string error; // empty: nothing logged
    };
    const Case cases[] = {
        {ConsoleControl::CtrlC, false, ""},
        {ConsoleControl::CtrlBreak, false, ""},
        {ConsoleControl::Close, true, ""},
        {ConsoleControl::LogOff, true, "CTRL_LOGOFF_EVENT for the System Logoff,CurTime = "},
        {ConsoleControl::ShutDown, true, "CTRL_SHUTDOWN_EVENT for the System Logoff,CurTime = "},
        {9, false, ""},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        EXPECT_EQ(ConsoleControl::HandlerRoutine(c.event), c.handled) << c.event;
        const auto errors = capture.Texts(lsError);
        const auto fatals = capture.Texts(lsFatal);
        if (c.error.empty())
        {
            EXPECT_EQ(capture.Count(), 0u) << c.event;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.event;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        // The local time, "yyyy-mm-dd HH:MM:SS".
        EXPECT_EQ(errors[0].size(), c.error.size() + 19) << errors[0];
        ASSERT_EQ(fatals.size(), 1u) << c.event;
        EXPECT_EQ(fatals[0], "#Wrong Operation#The system should not logoff,while the server is running!!!");
    }
}

TEST(MultiMapConsole, MapArgumentsLoseTheirBlanksAndControlCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {" Town_2 ", "Town_2"}, {"\tTown_2\r\n", "Town_2"}, {"   ", ""}, {"", ""}, {"A B_1", "A B_1"},
    };
    for (const auto& [entry, trimmed] : cases)
        EXPECT_EQ(MultiMapServer::TrimEntry(entry), trimmed) << entry;
}

TEST(MultiMapConsole, QuitInAnyCaseEndsTheConsoleAndOtherWordsDoNot)
{
    struct Case
    {
        std::string typed;
        std::string left; // what the console did not read
    };
    // Every input ends in " quit", so that a console that misses the word
    // it should take still ends.
    const Case cases[] = {
        {"quit rest quit", " rest quit"},
        {"QUIT quit", " quit"},
        {"hello\nQuIt\nafter quit", "\nafter quit"},
        {"reloadquit quit", ""},
        // A word longer than the console's buffer is no command, whatever it ends with.
        {std::string(200, 'x') + "quit quit", ""},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.typed);
        MultiMapServer::RunConsole(in);
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.left) << c.typed;
    }
}

TEST(ConsoleTitle, TheTitleSequenceCarriesNoControlCharacter)
{
    EXPECT_EQ(ConsoleTitleSequence("Town, ID:2"), "\033]0;Town, ID:2\007");
    EXPECT_EQ(ConsoleTitleSequence("a\007b\033c\n"), "\033]0;abc\007");
}
