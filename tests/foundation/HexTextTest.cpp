/*
 * Pins down two byte-to-hex writers. One returns a string with a space after each byte; the other
 * fills a caller's buffer, returns the characters written without the closing zero, and stops at a
 * whole byte when room runs out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/HexText.h"

TEST(HexText, BinToHexStrGivesThreeCharactersPerByte)
{
    const unsigned char bytes[] = {0x00, 0x7F, 0xFF};
    EXPECT_EQ(BinToHexStr(bytes, 3), "00 7F FF ");
    const unsigned char two[] = {0x01, 0xAB};
    EXPECT_EQ(BinToHexStr(two, 2), "01 AB ");
    EXPECT_EQ(BinToHexStr(bytes, 0), "");
    EXPECT_EQ(BinToHexStr(nullptr, 4), "");
    const unsigned char all[] = {0x0A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(BinToHexStr(all, 9), "0A BC DE F0 12 34 56 78 9A ");
}

TEST(HexText, BinToHexWithAndWithoutSeparator)
{
    const unsigned char bytes[] = {0xDE, 0xAD, 0x01};
    char out[16];
    EXPECT_EQ(BinToHex(out, sizeof out, bytes, 3, 0), 6);
    EXPECT_STREQ(out, "DEAD01");
    EXPECT_EQ(BinToHex(out, sizeof out, bytes, 3, ','), 9);
    EXPECT_STREQ(out, "DE,AD,01,");
    EXPECT_EQ(BinToHex(out, sizeof out, bytes, 0, ','), 0);
    EXPECT_STREQ(out, "");
}

TEST(HexText, BinToHexNeverPassesItsDestination)
{
    const unsigned char bytes[] = {0x11, 0x22, 0x33, 0x44};
    char out[8];
    // The fill exposes a write beyond the stated size: the call is told 7, so out[7] must still be
    // X.
    std::memset(out, 'X', sizeof out);
    // Room for two whole bytes with separators and the zero; the rest is cut.
    EXPECT_EQ(BinToHex(out, 7, bytes, 4, ' '), 6);
    EXPECT_STREQ(out, "11 22 ");
    EXPECT_EQ(out[7], 'X');
    EXPECT_EQ(BinToHex(out, 1, bytes, 4, 0), 0);
    EXPECT_STREQ(out, "");
}
