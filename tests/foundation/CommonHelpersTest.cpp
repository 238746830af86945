/*
 * Checks that values put in front of a byte string come out lowest byte first, and that generated
 * GUID texts keep one form and do not repeat.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "foundation/CommonHelpers.h"

TEST(CommonHelpers, PrependedValuesAreLittleEndianBytes)
{
    EXPECT_EQ(PrependDWORD("", 1), std::string("\x01\x00\x00\x00", 4));
    // The literal is split because the 'a' after \xA1 would otherwise be read as another hex digit
    // of the escape.
    EXPECT_EQ(PrependDWORD(std::string("a\0b", 3), 0xA1B2C3D4), std::string("\xD4\xC3\xB2\xA1" "a\0b", 7));
    EXPECT_EQ(PrependBYTE("xy", 0x1FF), "\xFFxy"); // the low byte only
    EXPECT_EQ(PrependBYTE(std::string(1, '\0'), 0), std::string(2, '\0'));
}

TEST(CommonHelpers, NewGuidTextHasTheFixedForm)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const std::string g = NewGUIDStr();
        // 32 hex digits and three hyphens; the last 16 digits stand together.
        ASSERT_EQ(g.size(), 35u) << g;
        for (size_t k = 0; k < g.size(); ++k)
        {
            if (k == 8 || k == 13 || k == 18) // 1-based 9, 14 and 19
                EXPECT_EQ(g[k], '-') << g;
            else
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(g[k])) &&
                            !std::islower(static_cast<unsigned char>(g[k])))
                    << g;
        }
        EXPECT_EQ(g[14], '4') << g; // version 4
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
}
