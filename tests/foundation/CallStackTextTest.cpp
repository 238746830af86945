/*
 * Checks the names given to exception codes and the text made of call stacks, both the caller's
 * own and that of the last crash. OuterCaller and InnerCaller put two known frames on the stack,
 * and Lines counts the lines of the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CallStackText.h"

TEST(CallStackText, ExceptionCodeNames)
{
    struct Case
    {
        DWORD code;
        const char* name;
    };
    const Case cases[] = {
        {0xC0000005, "ACCESS_VIOLATION"},      {0x80000001, "GUARD_PAGE_VIOLATION"},
        {0xC00000FD, "STACK_OVERFLOW"},        {0xC0000094, "INTEGER_DIVIDE_BY_ZERO"},
        {0xC0000096, "PRIVILEGED_INSTRUCTION"}, {0xC0000090, "FLOAT_INVALID_OPERATION"},
        {kExceptionCodeCpp, "CPP_EXCEPTION"},  {kExceptionCodeAbort, "ABORT"},
        {0, "UNKNOWN_EXCEPTION"},              {0xC0000007, "UNKNOWN_EXCEPTION"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionCodeName(c.code), c.name) << std::hex << c.code;
}

namespace
{
// Without noinline this function could merge into its caller, and the stack would have fewer
// levels than the test counts on.
__attribute__((noinline)) std::string InnerCaller(int first, int last)
{
    std::string text = GetCallStackByLevelsAsText(first, last);
    asm volatile("" ::: "memory"); // keep this frame out of tail-call reuse
    return text;
}

__attribute__((noinline)) std::string OuterCaller(int first, int last)
{
    std::string text = InnerCaller(first, last);
    asm volatile("" ::: "memory");
    return text;
}

// Counts CRLF pairs, so text after the last pair is not counted as a line.
int Lines(const std::string& text)
{
    int n = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++n;
    return n;
}
} // namespace

TEST(CallStackText, RecentStackListsTheAskedLevels)
{
    const std::string head = "Recent Call Stack:\r\n";
    const std::string all = OuterCaller(0, 200);
    ASSERT_EQ(all.substr(0, head.size()), head);
    EXPECT_GE(Lines(all), 4) << all;

    const std::string two = OuterCaller(0, 1);
    EXPECT_EQ(Lines(two), 3) << two; // the head and levels 0 and 1
    // Each frame line is a whole line; the levels are consecutive frames.
    const std::string one = OuterCaller(1, 1);
    EXPECT_EQ(Lines(one), 2) << one;
    // With its heading cut off, the text for level 1 alone must appear unchanged in the text for
    // levels 0 to 1.
    EXPECT_NE(two.find(one.substr(head.size())), std::string::npos) << two << one;

    // A reversed range and one beyond the depth of the stack both leave just the heading.
    EXPECT_EQ(OuterCaller(5, 4), head);
    EXPECT_EQ(OuterCaller(100000, 100000), head);
}

TEST(CallStackText, NoCrashMeansAnEmptyExceptionStack)
{
    // Holds only while no crash has been recorded in this process, hence the assertion first.
    CrashInfo none;
    ASSERT_FALSE(CrashReporter::GetLastCrash(none));
    EXPECT_EQ(GetLastExceptionCallStackAsText(), "Exception Call Stack:\r\n");
}
