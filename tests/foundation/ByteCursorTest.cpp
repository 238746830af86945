#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/ByteCursor.h"

TEST(ByteCursor, WritesLittleEndianFieldByField)
{
    BYTE buf[15] = {};
    int pos = 0;
    WriteBYTE(buf, pos, sizeof buf, 0xAB);
    WriteWORD(buf, pos, sizeof buf, 0x1234);
    WriteDWORD(buf, pos, sizeof buf, 0xDEADBEEF);
    WriteDouble(buf, pos, sizeof buf, 1.0);
    EXPECT_EQ(pos, 15);
    const BYTE expected[15] = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(0, std::memcmp(buf, expected, sizeof expected));
}

TEST(ByteCursor, ReadsWhatTheBytesSay)
{
    const BYTE bytes[] = {0x01, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 'h', 'i'};
    int pos = 0;
    EXPECT_EQ(ReadBYTE(bytes, pos, sizeof bytes), 0x01);
    EXPECT_EQ(ReadWORD(bytes, pos, sizeof bytes), 0x7FFF);
    EXPECT_EQ(ReadInt(bytes, pos, sizeof bytes), INT32_MIN);
    EXPECT_EQ(ReadDouble(bytes, pos, sizeof bytes), 2.5);
    char text[2];
    ReadBuffer(bytes, pos, sizeof bytes, text, 2);
    EXPECT_EQ(std::string(text, 2), "hi");
    EXPECT_EQ(pos, (int)sizeof bytes);
}

TEST(ByteCursor, RefusesToPassTheEndAndKeepsPosition)
{
    const BYTE bytes[3] = {1, 2, 3};
    struct Case
    {
        const char* name;
        int start;
        int width;
    };
    for (Case c : {Case{"dword at 0 of 3", 0, 4}, Case{"word at 2 of 3", 2, 2}, Case{"byte at 3 of 3", 3, 1},
                   Case{"negative position", -1, 1}, Case{"negative length", 0, -1}})
    {
        int pos = c.start;
        BYTE dest[8];
        EXPECT_THROW(ReadBuffer(bytes, pos, sizeof bytes, dest, c.width), CursorOverrun) << c.name;
        EXPECT_EQ(pos, c.start) << c.name;
    }
    int pos = 1;
    EXPECT_THROW(ReadDWORD(bytes, pos, sizeof bytes), CursorOverrun);
    EXPECT_EQ(pos, 1);
    BYTE out[3] = {};
    pos = 0;
    EXPECT_THROW(WriteDouble(out, pos, sizeof out, 1.0), CursorOverrun);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(out[0], 0);
}
