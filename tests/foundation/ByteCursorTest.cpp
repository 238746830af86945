/*
 * Checks the functions that read and write fixed-width fields in a byte buffer through a shared
 * position. Each call takes the buffer, the position by reference and the total size, and moves
 * the position by the field's width once it succeeds. A call that would leave the buffer throws
 * CursorOverrun and changes neither the position nor the bytes. The expected bytes are written out
 * by hand, so reading and writing are each tested against the format and not merely against each
 * other.
 */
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
    // The widths add up to the whole buffer: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(pos, 15);
    // The lowest byte comes first, so 0x1234 is stored as 34 12. The double 1.0 is
    // 0x3FF0000000000000, which leaves F0 3F at the very end.
    const BYTE expected[15] = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(0, std::memcmp(buf, expected, sizeof expected));
}

TEST(ByteCursor, ReadsWhatTheBytesSay)
{
    // One byte 01, the word FF 7F, the int 00 00 00 80, eight bytes ending in 04 40 for 2.5, then
    // two characters: 17 bytes in all.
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
    // A field must fit as a whole: a word at 2 of 3 is refused though one byte is left. Negative
    // positions and lengths are refused as well, since they would reach in front of the buffer or
    // move the position back.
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

TEST(ByteCursor, DoublesTravelAsTheirIeeeBytes)
{
    struct Case
    {
        double value;
        BYTE bytes[8];
    };
    const Case cases[] = {
        {0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {-2.5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}},
        {-0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
        // 2008-03-05 07:04:09 as a date-time value, as records carry it.
        {39512.29454861111, {0x7A, 0x35, 0xF1, 0x6C, 0x09, 0x4B, 0xE3, 0x40}},
    };
    for (const Case& c : cases)
    {
        BYTE out[8] = {};
        int pos = 0;
        WriteDouble(out, pos, sizeof out, c.value);
        // Bytes are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(0, std::memcmp(out, c.bytes, 8)) << c.value;
        pos = 0;
        const double back = ReadDouble(c.bytes, pos, 8);
        EXPECT_EQ(0, std::memcmp(&back, &c.value, 8)) << c.value; // -0.0 keeps its sign bit
        EXPECT_EQ(pos, 8);
    }
    // A NaN's payload bits come back unchanged.
    const BYTE nan[8] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F};
    int pos = 0;
    const double v = ReadDouble(nan, pos, 8);
    BYTE out[8] = {};
    pos = 0;
    WriteDouble(out, pos, 8, v);
    // A NaN is unequal even to itself, so only its bytes can show that it survived the trip.
    EXPECT_EQ(0, std::memcmp(out, nan, 8));
}

TEST(ByteCursor, BuffersKeepZeroBytesAndHighBitsAreUnsigned)
{
    const BYTE payload[6] = {'a', 0x00, 0x00, 'b', 0x00, 0xFF};
    // The 0xEE filling marks bytes that nobody wrote. The two at the end must still be there after
    // 2 + 6 bytes.
    std::vector<BYTE> buf(10, 0xEE);
    int pos = 0;
    WriteWORD(buf.data(), pos, 10, 6);
    WriteBuffer(buf.data(), pos, 10, payload, 6);
    EXPECT_EQ(pos, 8);
    const std::vector<BYTE> expected = {0x06, 0x00, 'a', 0x00, 0x00, 'b', 0x00, 0xFF, 0xEE, 0xEE};
    EXPECT_EQ(buf, expected);

    pos = 0;
    const WORD len = ReadWORD(buf.data(), pos, 10);
    // The length read from the buffer sets the size of the text, so the zero bytes inside do not
    // cut it short.
    std::string text(len, '\0');
    ReadBuffer(buf.data(), pos, 10, text.data(), len);
    EXPECT_EQ(text, std::string("a\0\0b\0\xFF", 6));

    const BYTE high[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
    pos = 0;
    // FF FE reads as 0xFEFF and not as a negative number: the high bit must not spread when the
    // bytes are joined.
    EXPECT_EQ(ReadWORD(high, pos, sizeof high), 0xFEFF);
    EXPECT_EQ(ReadDWORD(high, pos, sizeof high), 0xFFFFFFFFu);
    pos = 0;
    EXPECT_EQ(ReadBYTE(high, pos, sizeof high), 0xFF);
}

TEST(ByteCursor, FillsAndEmptiesABufferExactlyToItsEnd)
{
    BYTE buf[7];
    int pos = 0;
    WriteBYTE(buf, pos, 7, 0x11);
    WriteWORD(buf, pos, 7, 0x2233);
    WriteDWORD(buf, pos, 7, 0x44556677);
    EXPECT_EQ(pos, 7);
    // Nothing more fits, not even one byte; a zero-length copy at the end does.
    EXPECT_THROW(WriteBYTE(buf, pos, 7, 0), CursorOverrun);
    // With a width of 0 nothing is copied, so the null source is accepted and the position may
    // stand at the end.
    EXPECT_NO_THROW(WriteBuffer(buf, pos, 7, nullptr, 0));
    EXPECT_EQ(pos, 7);

    pos = 0;
    EXPECT_EQ(ReadBYTE(buf, pos, 7), 0x11);
    EXPECT_EQ(ReadWORD(buf, pos, 7), 0x2233);
    EXPECT_EQ(ReadDWORD(buf, pos, 7), 0x44556677u);
    EXPECT_THROW(ReadBYTE(buf, pos, 7), CursorOverrun);
    EXPECT_EQ(pos, 7);
}

TEST(ByteCursor, RefusedWritesLeaveTheBufferUntouched)
{
    BYTE buf[6] = {1, 2, 3, 4, 5, 6};
    const BYTE src[4] = {9, 9, 9, 9};
    // Three bytes are left and both writes need four. They must be refused before the first byte
    // is stored, not after three.
    int pos = 3;
    EXPECT_THROW(WriteBuffer(buf, pos, 6, src, 4), CursorOverrun);
    EXPECT_THROW(WriteDWORD(buf, pos, 6, 0x09090909), CursorOverrun);
    const BYTE same[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(0, std::memcmp(buf, same, 6));
    EXPECT_EQ(pos, 3);
}

TEST(ByteCursor, PositionsNearTheIntegerLimitDoNotWrap)
{
    BYTE buf[4] = {};
    // A position that would wrap past INT_MAX when the width is added.
    int pos = INT32_MAX - 1;
    // Adding 4 to this position would wrap to a negative number and seem to fit, while the room
    // left is just 1. The size passed is far beyond the real four bytes, so the refusal must also
    // come before any access.
    EXPECT_THROW(ReadDWORD(buf, pos, INT32_MAX), CursorOverrun);
    EXPECT_EQ(pos, INT32_MAX - 1);
    pos = 0;
    EXPECT_THROW(ReadBYTE(buf, pos, -1), CursorOverrun);
    try
    {
        pos = 2;
        // Two bytes remain of the four needed. The exception carries the position, width and size
        // of the refused call, so the failure can be reported exactly.
        ReadDWORD(buf, pos, 4);
        FAIL() << "no overrun";
    }
    catch (const CursorOverrun& e)
    {
        EXPECT_EQ(e.Pos(), 2);
        EXPECT_EQ(e.Width(), 4);
        EXPECT_EQ(e.Size(), 4);
    }
}
