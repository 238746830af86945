#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextHelpers.h"

using Parts = std::vector<std::string>;

TEST(TextHelpers, FormatStr)
{
    EXPECT_EQ(FormatStr("%s=%d 0x%08X %.2f", "hp", -5, 0xBEEFu, 1.5), "hp=-5 0x0000BEEF 1.50");
    EXPECT_EQ(FormatStr(nullptr), "");
    const std::string longText(1000, 'x');
    EXPECT_EQ(FormatStr("[%s]", longText.c_str()), "[" + longText + "]");
    EXPECT_EQ(FormatAnsiStr(std::string("%d-%s"), 12, "ab"), "12-ab");
    EXPECT_EQ(FormatAnsiStr(std::string("100%%")), "100%");
}

TEST(TextHelpers, FindCharPosScansGbk)
{
    // "\xB2\x5C" is one GBK character whose second byte is "\"; it is never matched.
    struct Case
    {
        std::string text;
        char ch;
        int pos;
    };
    const Case cases[] = {
        {"abc", 'c', 3},
        {"abc", 'x', 0},
        {"", 'a', 0},
        {"\xB2\x5C\\", '\\', 3},
        {"\xB2\x5C", '\\', 0},
        {"\xD6\xD0\t1", '\t', 3},
        {"a\tb", '\t', 2},
        // The scan stops after the first line feed, which itself can be found.
        {"ab\ncd\tef", '\t', 0},
        {"ab\ncd", '\n', 3},
        // A lead byte at the very end does not carry the scan past the text.
        {"a\xB2", 'x', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCharPos(c.text, c.ch), c.pos) << c.text;
}

TEST(TextHelpers, LowerCaseStrLowersAsciiCapitalsOnly)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AcC_09", "acc_09"},
        {"abc", "abc"},
        // The second byte of a double-byte character may be a capital's byte:
        // 0xB0 0x41 is one character and stays as it is.
        {"X\xB0\x41Y", "x\xB0\x41y"},
        {"\x81Z", "\x81Z"},   // after a lead byte, Z is a character's second byte
        {"A\x81", "a\x81"},   // a lead byte at the very end
        {"[@]^`{", "[@]^`{"},
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(LowerCaseStr(in), out) << in;
}

TEST(TextHelpers, SplitStrKeepsEmptyParts)
{
    struct Case
    {
        std::string text;
        std::string sep;
        Parts parts;
    };
    const Case cases[] = {
        {"a\t\tb\t", "\t", {"a", "", "b", ""}},
        {"", "\t", {""}},
        {"one", "\t", {"one"}},
        {"a;b;c", ";", {"a", "b", "c"}},
        // A multi-character separator is found by its first character and
        // cut by its whole length.
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a:xb", "::", {"a", "b"}},
        // GBK characters whose second byte equals the separator stay whole.
        {"\xB2\x5C\\x", "\\", {"\xB2\x5C", "x"}},
        // No separator after a line feed is seen.
        {"a\tb\nc\td", "\t", {"a", "b\nc\td"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases)
    {
        Parts out = {"stale"};
        SplitStr(c.text, c.sep, out);
        EXPECT_EQ(out, c.parts) << c.text;
    }
}

TEST(TextHelpers, LeftAndRightOfASeparator)
{
    EXPECT_EQ(GetLeftStr("map_12", "_"), "map");
    EXPECT_EQ(GetRightStr("map_12", "_"), "12");
    EXPECT_EQ(GetLeftStr("map12", "_"), "");
    EXPECT_EQ(GetRightStr("map12", "_"), "");
    EXPECT_EQ(GetLeftStr("a_b_c", "_"), "a");
    EXPECT_EQ(GetRightStr("a_b_c", "_"), "b_c");
    EXPECT_EQ(GetLeftStr("_x", "_"), "");
    EXPECT_EQ(GetRightStr("x_", "_"), "");
    // Longer separators: the right part starts after the separator's first character.
    EXPECT_EQ(GetLeftStr("ab--cd", "--"), "ab");
    EXPECT_EQ(GetRightStr("ab--cd", "--"), "-cd");
    EXPECT_EQ(GetLeftStr("abc", ""), "");
    EXPECT_EQ(GetRightStr("abc", ""), "");
}

TEST(TextHelpers, DebugOutputWritesOneLineToStandardError)
{
    testing::internal::CaptureStderr();
    DebugOutput("shared memory failed");
    DebugOutput(nullptr);
    DebugOutput("second\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shared memory failed\nsecond\n");
}
