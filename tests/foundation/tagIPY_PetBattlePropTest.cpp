/*
 * Checks how a record of four 32-bit values, lowest byte first, is read from a raw buffer, packed
 * back and cleared. The tests copy the front of one byte table into a heap buffer of exact size,
 * pass it to ReadData and compare the fields and the error lines a LogCapture caught. ReadData
 * returns 16 in each case here, however few bytes it got, so a wrong length shows only in the log
 * and in the fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/common/LogCapture.h"
#include "foundation/tagIPY_PetBattleProp.h"

namespace
{
// STR 1, PNE -1, PHY 0x01020304, CON 0x7FFFFFFF, then four more bytes.
const std::vector<BYTE> kBytes = {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                                  0x02, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0xAA, 0xBB, 0xCC, 0xDD};

// Exactly n bytes on the heap, so that a read past them is caught.
std::unique_ptr<char[]> Exactly(size_t n)
{
    auto buf = std::make_unique<char[]>(n);
    // n must not be more than the 20 bytes in kBytes.
    std::copy(kBytes.begin(), kBytes.begin() + static_cast<long>(n), buf.get());
    return buf;
}

std::vector<std::string> ErrorLines(LogCapture& log)
{
    std::vector<std::string> out;
    // Other system errors are passed over: rfind with position 0 matches only at the start of the
    // text.
    for (const std::string& t : log.Texts(lsSystemError))
        if (t.rfind("Error in tagIPY_PetBattleProp", 0) == 0)
            out.push_back(t);
    return out;
}
} // namespace

TEST(PetBattleProp, ReadsSixteenBytesAndPacksThemBack)
{
    LogCapture log;
    // Length 0 is taken as no length given: all 16 bytes are read and nothing is logged.
    for (int length : {16, 0})
    {
        tagIPY_PetBattleProp prop;
        auto data = Exactly(16);
        EXPECT_EQ(prop.ReadData(data.get(), length), 16);
        EXPECT_EQ(prop.STR, 1);
        EXPECT_EQ(prop.PNE, -1);
        EXPECT_EQ(prop.PHY, 0x01020304);
        EXPECT_EQ(prop.CON, 0x7FFFFFFF);
        EXPECT_EQ(prop.GetBuffer(), std::string(kBytes.begin(), kBytes.begin() + 16));
        EXPECT_EQ(prop.GetLength(), 16);
    }
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST(PetBattleProp, AWrongLengthIsLoggedWithTheGivenBytes)
{
    LogCapture log;
    tagIPY_PetBattleProp prop;
    auto data = Exactly(20);
    // The record is still read from the first 16 bytes, while the log shows all 20.
    EXPECT_EQ(prop.ReadData(data.get(), 20), 16);
    EXPECT_EQ(prop.CON, 0x7FFFFFFF);
    ASSERT_EQ(ErrorLines(log).size(), 1u);
    EXPECT_EQ(ErrorLines(log)[0], "Error in tagIPY_PetBattleProp : 01 00 00 00 FF FF FF FF 04 03 02 01 FF FF FF 7F AA "
                                  "BB CC DD  ");
}

TEST(PetBattleProp, FewerBytesFillOnlyWhatTheyCover)
{
    LogCapture log;
    tagIPY_PetBattleProp prop;
    // A value set beforehand shows that fields beyond the data are zeroed, not left as they were.
    prop.CON = 99;
    auto data = Exactly(6);
    EXPECT_EQ(prop.ReadData(data.get(), 6), 16);
    EXPECT_EQ(prop.STR, 1);
    // Only the two low bytes of this field were given. The upper two are filled with zeros, so it
    // is 65535 and not -1.
    EXPECT_EQ(prop.PNE, 0xFFFF);
    EXPECT_EQ(prop.PHY, 0);
    EXPECT_EQ(prop.CON, 0);
    ASSERT_EQ(ErrorLines(log).size(), 1u);
    EXPECT_EQ(ErrorLines(log)[0], "Error in tagIPY_PetBattleProp : 01 00 00 00 FF FF  ");
}

TEST(PetBattleProp, NoDataOrANegativeLengthReadsNothing)
{
    LogCapture log;
    tagIPY_PetBattleProp prop;
    prop.STR = 5;
    EXPECT_EQ(prop.ReadData(nullptr, 8), 16);
    EXPECT_EQ(prop.GetBuffer(), std::string(16, '\0'));
    EXPECT_EQ(prop.ReadData(nullptr), 16);
    auto data = Exactly(1);
    EXPECT_EQ(prop.ReadData(data.get(), -4), 16);
    EXPECT_EQ(prop.STR, 0);
    // Three reads leave two lines, both with an empty dump because there was no byte to show.
    EXPECT_EQ(ErrorLines(log), (std::vector<std::string>{"Error in tagIPY_PetBattleProp :  ",
                                                         "Error in tagIPY_PetBattleProp :  "}));
    prop.PHY = 3;
    prop.Clear();
    EXPECT_EQ(prop.GetBuffer(), std::string(16, '\0'));
}
