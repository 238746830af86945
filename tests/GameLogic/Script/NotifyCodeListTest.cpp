// The notice parameter list: what a notice packet carries of it, and the two
// copies the senders make of it. The script side is in py/notify_code_list.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/tagNotifyCode.h"
#include "GameLogic/Script/IPY_NotifyCodeList.h"
#include "ScriptTestEnv.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// The notice packet (2, 18) with key "K" that carries the list.
std::string NoticeWith(IPY_NotifyCodeList& list)
{
    // The list reaches the bytes by the senders' way: it is copied into the notice's parameters,
    // then the notice is written. The tests that use this therefore check the copy and the layout
    // together.
    tagNotifyCode notice;
    notice.Msg = "K";
    list.AssignData(notice.Params);
    std::string bytes;
    notice.Write(bytes);
    return bytes;
}

// AddStr takes a char*, which a string literal does not convert to. The pointer belongs to the
// string, so the string must still exist when it is used.
char* Text(std::string& s)
{
    return s.data();
}
} // namespace

TEST(IPY_NotifyCodeList, IntegersAndTextsOnTheWire)
{
    IPY_NotifyCodeList list;
    std::string ab = "ab";
    list.AddInt(7);
    list.AddStr(Text(ab));
    list.AddInt(-1);
    // After the key comes the parameter count, then for each parameter a 32-bit number, a length
    // byte and the text. An integer has the length 0, and a text has the number 0.
    const std::string expected = Bytes()
                                     .u8(0x02).u8(0x12).u8(1).raw("K").u8(3)
                                     .u32(7).u8(0)
                                     .u32(0).u8(2).raw("ab")
                                     .u32(0xFFFFFFFF).u8(0);
    EXPECT_EQ(NoticeWith(list), expected);
    // Sending leaves the list as it was: it goes out the same way again.
    EXPECT_EQ(NoticeWith(list), expected);
}

TEST(IPY_NotifyCodeList, TextParameters)
{
    IPY_NotifyCodeList list;
    std::string empty;
    // The length byte counts bytes, not characters: three characters of two bytes each are sent
    // with the length 6.
    std::string gbk = "\xc4\xe3\xba\xc3\xb0\xa1";  // three GBK characters
    // The explicit 3 keeps the zero byte and the "y" in the string. The list receives a bare
    // pointer, so it sees "x" alone.
    std::string zero("x\0y", 3);
    list.AddStr(Text(empty));
    // A null pointer still takes a place in the list. It is sent like an empty text, so the
    // parameters after it keep their positions.
    list.AddStr(nullptr);
    list.AddStr(Text(gbk));
    list.AddStr(Text(zero));
    // An empty text is the integer 0; a text stops at its first zero byte.
    const std::string expected = Bytes()
                                     .u8(0x02).u8(0x12).u8(1).raw("K").u8(4)
                                     .u32(0).u8(0)
                                     .u32(0).u8(0)
                                     .u32(0).u8(6).raw(gbk)
                                     .u32(0).u8(1).raw("x");
    EXPECT_EQ(NoticeWith(list), expected);
    IPY_NotifyCodeList zeroInt;
    zeroInt.AddInt(0);
    IPY_NotifyCodeList emptyText;
    emptyText.AddStr(Text(empty));
    EXPECT_EQ(NoticeWith(zeroInt), NoticeWith(emptyText));
}

TEST(IPY_NotifyCodeList, ATextLongerThanItsLengthByteIsCutToIt)
{
    IPY_NotifyCodeList list;
    std::string longText(300, 'a');
    list.AddStr(Text(longText));
    // Of 300 bytes the first 255 are sent and 45 are lost. The rest does not spill into a second
    // parameter: the count stays 1.
    EXPECT_EQ(NoticeWith(list),
              std::string(Bytes().u8(0x02).u8(0x12).u8(1).raw("K").u8(1).u32(0).u8(255).raw(std::string(255, 'a'))));
}

TEST(IPY_NotifyCodeList, AssignDataCopiesTheListExactly)
{
    IPY_NotifyCodeList list;
    std::string ab = "ab";
    std::vector<tagNotifyStr> packet(3);
    packet[0].Value = 9;
    // An empty list empties the target as well: old parameters are replaced, not added to.
    list.AssignData(packet);
    EXPECT_TRUE(packet.empty());

    list.AddInt(5);
    list.AddStr(Text(ab));
    list.AssignData(packet);
    ASSERT_EQ(packet.size(), 2u);
    EXPECT_EQ(packet[0].Value, 5u);
    EXPECT_EQ(packet[1].Text, "ab");

    // Onto itself: nothing changes.
    list.AssignData(const_cast<std::vector<tagNotifyStr>&>(list.GetParams()));
    EXPECT_EQ(list.GetParams().size(), 2u);

    list.Clear();
    EXPECT_TRUE(list.GetParams().empty());
    list.Clear();
    list.AddInt(1);
    EXPECT_EQ(NoticeWith(list), std::string(Bytes().u8(0x02).u8(0x12).u8(1).raw("K").u8(1).u32(1).u8(0)));
}

TEST(IPY_NotifyCodeList, AssignDataResizesATalkPacketsParameters)
{
    IPY_NotifyCodeList list;
    std::string text = "xyz";
    std::vector<tagMsgParStr> talk(3);
    talk[0].Value = 4;
    talk[2].Text = "old";
    list.AssignData(talk);
    EXPECT_TRUE(talk.empty());

    list.AddStr(Text(text));
    list.AddInt(-3);
    // The target is now shorter than the list and holds an old number, so the copy has to grow it
    // from 1 to 2 and overwrite the 8 with the 0 of a text parameter.
    talk.resize(1);
    talk[0].Value = 8;
    list.AssignData(talk);
    ASSERT_EQ(talk.size(), 2u);
    EXPECT_EQ(talk[0].Value, 0u);
    EXPECT_EQ(talk[0].Text, "xyz");
    EXPECT_EQ(talk[1].Value, 0xFFFFFFFDu);
    EXPECT_EQ(talk[1].Text, "");
}

TEST(IPY_NotifyCodeList, FromAScript) { EXPECT_EQ(RunScriptTest("notify_code_list", "test_the_scripts_list"), ""); }
