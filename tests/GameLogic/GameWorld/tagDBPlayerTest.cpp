// The player's base record: 846 bytes, checked against bytes written out here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameLogic/GameWorld/Player/tagDBPlayer.h"
#include "RecordImage.h"
#include "tests/common/LogCapture.h"

namespace
{
// A record with chosen fields across its whole length, at their offsets.
RecordImage ChosenFields()
{
    RecordImage x(846);
    x.u32(0, 0x01020304);                       // PlayerID
    x.text(4, "acc", 65);                       // AccID
    x.text(69, "Abc", 33);                      // PlayerName
    x.u8(102, 3);                               // AccState
    x.u8(103, 0xA5);                            // carried, no name
    x.u8(104, 2);                               // GMLevel
    x.u32(135, 55);                             // LV
    x.text(147, "Clan", 33);                    // FamilyName
    x.u32(236, 101);                            // RealMapID
    x.u32(240, 7);                              // MapID
    x.u32(244, 1);                              // CopyMapID
    x.u16(248, 30);                             // PosX
    x.u16(250, 40);                             // PosY
    x.u32(268, 0xFFFFFFFF);                     // HP
    x.text(324, "setting", 100);                // Setting
    x.u16(430, 0xBEEF);                         // carried, no name
    x.text(436, "secret", 15);                  // WarehousePsw
    x.u16(594, 9);                              // LuckValue
    x.raw(633, std::string("\x00\x00\x00\x00\x10\xF9\xE5\x40", 8));   // PhoneVIPStartTime 45000.5
    x.u32(677, 7);                              // FromDataMapID
    x.text(741, "2024-01-02 03:04:05", 30);     // CreateRoleTime
    x.u32(826, 12);                             // HPEx
    x.raw(834, "ABCDEFGHIJKL");                 // carried, no name
    return x;
}

// The last byte of every text of the record.
const int kTextEnds[] = {68, 101, 179, 423, 450, 510, 535, 565, 720, 770, 797};
} // namespace

TEST(tagDBPlayer, WritesEachFieldAtItsOffset)
{
    tagDBPlayer r;
    EXPECT_EQ(r.GetBuffer(), std::string(846, '\0')) << "a new record is zero";
    r.PlayerID = 0x01020304;
    std::strcpy(r.AccID, "acc");
    std::strcpy(r.PlayerName, "Abc");
    r.AccState = 3;
    r.Reserved103 = 0xA5;
    r.GMLevel = 2;
    r.LV = 55;
    std::strcpy(r.FamilyName, "Clan");
    r.RealMapID = 101;
    r.MapID = 7;
    r.CopyMapID = 1;
    r.PosX = 30;
    r.PosY = 40;
    r.HP = 0xFFFFFFFF;
    std::strcpy(r.Setting, "setting");
    r.Reserved430 = 0xBEEF;
    std::strcpy(r.WarehousePsw, "secret");
    r.LuckValue = 9;
    r.PhoneVIPStartTime = 45000.5;
    r.FromDataMapID = 7;
    std::strcpy(r.CreateRoleTime, "2024-01-02 03:04:05");
    r.HPEx = 12;
    std::memcpy(r.Reserved834, "ABCDEFGHIJKL", 12);
    EXPECT_EQ(r.GetLength(), 846);
    EXPECT_EQ(r.GetBuffer(), ChosenFields().str());

    BYTE small[845];
    EXPECT_EQ(r.WriteData(small, sizeof small), 0) << "the record does not fit";
}

TEST(tagDBPlayer, ReadsEveryFieldAndForcesTheTextEnds)
{
    const RecordImage in = ChosenFields();
    tagDBPlayer r;
    LogCapture log;
    EXPECT_EQ(r.ReadData(in.data(), 846, in.size()), 846);
    EXPECT_EQ(log.Count(), 0u);
    // Fields of a packed record are copied out before the checks take them.
    EXPECT_EQ(DWORD{r.PlayerID}, 0x01020304u);
    EXPECT_STREQ(r.PlayerName, "Abc");
    EXPECT_EQ(DWORD{r.RealMapID}, 101u);
    EXPECT_EQ(DWORD{r.MapID}, 7u);
    EXPECT_EQ(WORD{r.PosY}, 40);
    EXPECT_EQ(DWORD{r.HPEx}, 12u);
    EXPECT_DOUBLE_EQ(double{r.PhoneVIPStartTime}, 45000.5);
    EXPECT_EQ(r.GetBuffer(), in.str()) << "every byte, the unnamed ones too, goes back out as it came";

    // Texts that fill their fields read back one byte shorter.
    RecordImage full(std::string(846, 'x'));
    EXPECT_EQ(r.ReadData(full.data(), 0, full.size()), 846);
    EXPECT_EQ(std::string(r.PlayerName), std::string(32, 'x'));
    RecordImage expected(std::string(846, 'x'));
    for (int end : kTextEnds)
        expected.u8(size_t(end), 0);
    EXPECT_EQ(r.GetBuffer(), expected.str());
}

TEST(tagDBPlayer, LengthRules)
{
    RecordImage longer(ChosenFields().str() + std::string(54, '\x77'));   // 900 bytes
    const struct
    {
        int length;
        int avail;
        int result;
        bool logged;
    } cases[] = {
        {845, 900, 0, false},   // shorter than the record: refused
        {846, 900, 846, false},
        {900, 900, 846, true},  // longer: the first 846 bytes, and a line
        {0, 900, 846, false},   // the caller vouches for the length
        {0, 845, 0, false},     // ... but the bytes are not there: never read past them
    };
    for (const auto& c : cases)
    {
        tagDBPlayer r;
        r.PlayerID = 5;
        LogCapture log;
        EXPECT_EQ(r.ReadData(longer.data(), c.length, c.avail), c.result) << c.length << " " << c.avail;
        if (c.result == 0)
            EXPECT_EQ(r.GetBuffer(), std::string(846, '\0')) << "a refused record stays zero";
        else
            EXPECT_EQ(r.GetBuffer(), ChosenFields().str());
        const auto errors = log.Texts(lsError);
        ASSERT_EQ(errors.size(), c.logged ? 1u : 0u) << c.length;
        EXPECT_EQ(log.Count(), errors.size());
        if (!c.logged)
            continue;
        const std::string& line = errors[0];
        const std::string head = "Error in tagDBPlayer : 04 03 02 01 61 63 63 00 ";
        EXPECT_EQ(line.rfind(head, 0), 0u) << line;
        EXPECT_EQ(line.size(), std::string("Error in tagDBPlayer : ").size() + 900 * 3 + 1) << "all 900 bytes";
        EXPECT_EQ(line.substr(line.size() - 4), "77  ") << "the last given byte, its blank and the line's own";
        // The warehouse password (bytes 436 to 450) never reaches the log.
        const size_t psw = std::string("Error in tagDBPlayer : ").size() + 436 * 3;
        EXPECT_EQ(line.substr(psw - 3, 3), "00 ") << "the byte before it is shown";
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(line.substr(psw + size_t(i) * 3, 3), "** ") << i;
        EXPECT_EQ(line.substr(psw + 15 * 3, 3), "00 ") << "WarehouseLocked is shown";
        EXPECT_EQ(line.find("73 65 63 72 65 74"), std::string::npos) << "no trace of \"secret\"";
    }
}
