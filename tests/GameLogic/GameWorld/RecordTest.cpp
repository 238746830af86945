// The saved and wire records of items, skills and mails, checked against bytes
// written out here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameLogic/GameWorld/Mail/tagDBMailItemList.h"
#include "GameLogic/GameWorld/Mail/tagDBMailList.h"
#include "GameLogic/GameWorld/Items/tagRoleItem.h"
#include "GameLogic/GameWorld/Skills/tagRoleSkill.h"
#include "tests/common/LogCapture.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// The fields up to RemainHour take 61 bytes, CreateTime 30 and the length 4, so the user data
// starts at 95. With the closing IsSuite byte a record takes 96 bytes plus its user data.
Bytes RoleItemBytes(const std::string& userData)
{
    Bytes x;
    x.text("GUID-1", 40).u32(77).u32(1001).u16(5).u8(1).u8(2).u16(45).u8(1).u32(999).u16(12);
    x.text("2024-01-02 03:04:05", 30).u32(static_cast<uint32_t>(userData.size())).raw(userData).u8(1);
    return x;
}
} // namespace

TEST(tagRoleItem, WritesItsFieldsInOrderWithTheUserDataBeforeIsSuite)
{
    tagRoleItem item;
    std::strcpy(item.GUID, "GUID-1");
    item.PlayerID = 77;
    item.ItemTypeID = 1001;
    item.Count = 5;
    item.IsLocked = 1;
    item.ItemPlaceType = 2;
    item.ItemPlaceIndex = 45;
    item.IsBind = 1;
    item.GearScore = 999;
    item.RemainHour = 12;
    std::strcpy(item.CreateTime, "2024-01-02 03:04:05");
    item.IsSuite = 1;
    EXPECT_EQ(item.GetLength(), 96);
    EXPECT_EQ(item.GetBuffer(), RoleItemBytes("").b);
    // SetUserData also keeps UserDataLen in step; the 11 characters move IsSuite from offset 95 to
    // 106.
    item.SetUserData("{'2':['5']}");
    EXPECT_EQ(item.GetLength(), 96 + 11);
    EXPECT_EQ(item.UserDataLen, 11u);
    EXPECT_EQ(item.GetBuffer(), RoleItemBytes("{'2':['5']}").b);
}

TEST(tagRoleItem, ReadsWhatItWritesAndForcesTheTextTerminators)
{
    Bytes in = RoleItemBytes("{}");
    std::memset(in.b.data(), 'G', 40);         // a GUID that fills its field
    // 61 is where CreateTime starts. With both texts filling their fields, the reader has to give
    // up the last character of each: 39 of 40 and 29 of 30 remain.
    std::memset(in.b.data() + 61, 'T', 30);    // so does the creation time
    tagRoleItem item;
    LogCapture log;
    // The second argument is the length the caller claims for the record, the third the number of
    // bytes really there. A claim of 0 turns off the check against the claim, but not the one
    // against the bytes.
    EXPECT_EQ(item.ReadData(in.data(), 0, in.size()), 98);
    EXPECT_EQ(std::string(item.GUID), std::string(39, 'G'));
    EXPECT_EQ(std::string(item.CreateTime), std::string(29, 'T'));
    EXPECT_EQ(item.ItemPlaceIndex, 45);
    EXPECT_EQ(item.UserData, "{}");
    EXPECT_EQ(item.IsSuite, 1);
    EXPECT_EQ(log.Count(), 0u) << "length 0: no length test";
}

TEST(tagRoleItem, GivenLengthsThatDoNotFit)
{
    // Three characters of user data make this record 99 bytes long.
    const Bytes in = RoleItemBytes("abc");
    {
        tagRoleItem item;
        LogCapture log;
        EXPECT_EQ(item.ReadData(in.data(), 95, in.size()), 0) << "shorter than the fixed part";
        EXPECT_EQ(item.PlayerID, 0u);
        EXPECT_EQ(log.Count(), 0u);
    }
    {
        // The user data runs past the given length: the fields before it stay set.
        tagRoleItem item;
        // 97 passes the test for the fixed 96 bytes, but the user data covers offsets 95 to 97 and
        // so needs 98. By then the fields in front of it have been stored.
        EXPECT_EQ(item.ReadData(in.data(), 97, in.size()), 0);
        EXPECT_EQ(item.PlayerID, 77u);
        EXPECT_EQ(item.ItemTypeID, 1001u);
        EXPECT_TRUE(item.UserData.empty());
    }
    {
        // One byte too many does not refuse the record: it is read, 99 is returned, and one error
        // line dumps all 100 bytes. "01 AB " is IsSuite followed by the extra byte.
        Bytes longer = in;
        longer.u8(0xAB);
        tagRoleItem item;
        LogCapture log;
        EXPECT_EQ(item.ReadData(longer.data(), longer.size(), longer.size()), 99);
        auto errors = log.Texts(lsError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Error in tagRoleItem : ", 0), 0u);
        EXPECT_NE(errors[0].find("01 AB "), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].size(), std::string("Error in tagRoleItem : ").size() + 3 * 100 + 1);
    }
    {
        // The bytes end inside the record: nothing is read beyond them.
        tagRoleItem item;
        // 60 bytes end in the middle of RemainHour, which covers offsets 59 and 60. 96 bytes reach
        // just one of the three characters of user data.
        EXPECT_EQ(item.ReadData(in.data(), 0, 60), 0);
        EXPECT_EQ(item.ReadData(in.data(), 0, 96), 0) << "the user data is not all there";
    }
}

TEST(tagRoleSkill, EighteenBytesWithTheirLengthRules)
{
    // 4 + 2 + 4 + 4 + 4 = 18 bytes. The last number is checked only through the bytes written
    // back.
    const Bytes in = Bytes().u32(9).u16(301).u32(60000).u32(7).u32(0);
    tagRoleSkill skill;
    EXPECT_EQ(skill.ReadData(in.data(), 0, in.size()), 18);
    EXPECT_EQ(skill.PlayerID, 9u);
    EXPECT_EQ(skill.SkillID, 301);
    EXPECT_EQ(skill.RemainTime, 60000u);
    EXPECT_EQ(skill.Proficiency, 7u);
    EXPECT_EQ(skill.GetBuffer(), in.b);

    // The record held skill 301 from the read above, so the zero shows that a refused read clears
    // it. The item above differs: there, fields read before the failure stay.
    EXPECT_EQ(skill.ReadData(in.data(), 17, in.size()), 0);
    EXPECT_EQ(skill.SkillID, 0) << "a refused record stays zero";
    Bytes longer = in;
    longer.u8(1).u8(2);
    LogCapture log;
    // Two bytes too many are accepted with an error line. The dump begins with player 9 and skill
    // 301, which is 0x012D and so stands as 2D 01.
    EXPECT_EQ(skill.ReadData(longer.data(), 20, longer.size()), 18);
    EXPECT_EQ(skill.SkillID, 301);
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_EQ(log.Texts(lsError)[0].rfind("Error in tagRoleSkill : 09 00 00 00 2D 01 ", 0), 0u);
    EXPECT_EQ(skill.ReadData(in.data(), 0, 10), 0) << "fewer bytes than the record";
}

TEST(tagDBMailList, ReadsTheMailWithItsContent)
{
    Bytes in;
    // The mail ID and the title fill their fields without a terminator and lose their last
    // character, 40 to 39 and 21 to 20; the sender's name is padded and stays whole.
    in.u32(1).u32(2).text(std::string(40, 'M'), 40).u8(3).text("sender", 33).text(std::string(21, 't'), 21);
    in.u32(500).u8(4).u8(6).u16(5).raw("hello").u8(1).u8(0);
    tagDBMailList mail;
    EXPECT_EQ(mail.ReadData(in.data(), in.size(), in.size()), 118);
    EXPECT_EQ(mail.GetLength(), 118);
    EXPECT_EQ(std::string(mail.MailID), std::string(39, 'M'));
    EXPECT_EQ(std::string(mail.SenderName), "sender");
    EXPECT_EQ(std::string(mail.Title), std::string(20, 't'));
    EXPECT_EQ(mail.Money, 500u);
    EXPECT_EQ(mail.ExistTime, 6);
    EXPECT_EQ(mail.Content, "hello");
    EXPECT_EQ(mail.TitleUseSysMessage, 1);

    // A mail without content takes 118 - 5 = 113 bytes, so 112 is too short for any mail, while
    // 117 is one short of this one.
    EXPECT_EQ(mail.ReadData(in.data(), 112, in.size()), 0);
    EXPECT_EQ(mail.ReadData(in.data(), 117, in.size()), 0) << "the content runs past the given length";
    EXPECT_EQ(mail.Money, 500u) << "fields before the failing one stay";
}

TEST(tagDBMailItemList, ReadsTheAttachmentAndItsStones)
{
    Bytes in;
    in.text("mail", 40).u8(2).text("guid", 40).u32(3001).u16(4).u8(5).u8(6).u32(7000).u32(8000);
    in.u8(3).u8(9).u16(10).u32(11).text("maker", 33);
    // Nine different values, 101 to 109, so that a shifted or swapped stone would show.
    for (int i = 1; i <= 9; ++i)
        in.u16(static_cast<uint16_t>(100 + i));
    in.u32(3).raw("abc");
    tagDBMailItemList item;
    LogCapture log;
    // The parts add up to 97 bytes through the durability, 8 more before the maker's name, 33 for
    // it, 18 for the stones, 4 for the length and 3 of text: 163.
    EXPECT_EQ(item.ReadData(in.data(), 0, in.size()), 163);
    EXPECT_EQ(item.ItemIndex, 2);
    EXPECT_EQ(item.ItemID, 3001u);
    EXPECT_EQ(item.MaxDurg, 8000u);
    EXPECT_EQ(std::string(item.MakerName), "maker");
    EXPECT_EQ(item.Stone[0], 101);
    EXPECT_EQ(item.Stone[8], 109);
    EXPECT_EQ(item.UserData, "abc");
    EXPECT_EQ(log.Count(), 0u);
    Bytes longer = in;
    longer.u8(0);
    // The same capture spans both reads. It was empty after the first, so the one error found next
    // belongs to this longer body.
    EXPECT_EQ(item.ReadData(longer.data(), longer.size(), longer.size()), 163);
    ASSERT_EQ(log.Texts(lsError).size(), 1u);
    EXPECT_EQ(log.Texts(lsError)[0].rfind("Error in tagDBMailItemList : ", 0), 0u);
}
