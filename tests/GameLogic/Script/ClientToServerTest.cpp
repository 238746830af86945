// The scripts' reading of client packets (_IPY_ClientToServer): packets written
// out here byte by byte are decoded into their static records, then read from
// Python through the views' getters, the way a packet's script reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackRecords.h"
#include "GameLogic/ClientPack/ClientPackTable.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/PythonPacketParse.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// Decodes the packet, held in a buffer of exactly its size, as the script
// runner does before a packet's script: 1 when its record took it.
BYTE Decode(const Bytes& packet)
{
    // The vector holds the packet's bytes and nothing after them, so a decoder that read past the
    // end would leave the allocation instead of finding harmless padding.
    std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
    // The parser lives only for this call. What it decoded can still be read after the return
    // because the values sit in static records, which is why a test calls Decode first and runs
    // its Python afterwards.
    PythonPacketParse parse;
    return parse.OnRecvPacket(3, exact.data(), static_cast<int32_t>(exact.size()));
}

// Runs Python with the module's script-side proxy as C; "" when it passed.
std::string Script(const std::string& source)
{
    // Python's error text is the return value, so comparing it with "" both checks the run and
    // prints the failed assertion. The import line is put in front of each source, so C is bound
    // anew in every call.
    return RunPython("import IPY_ClientToServer as C\n" + source);
}

// One row of the table test: Packet is decoded, then Check runs against the records it filled, and
// What labels a failure of either step.
struct Case
{
    const char* What;
    Bytes Packet;
    // Python assertions on what the views read.
    const char* Check;
};

// Builds a whole 1/1 packet around the three values the cases vary. The other values are fixed and
// the first login case expects them back, such as 2, 77 and 4000000000, so changing one here means
// changing that check too. The length of extra is written as 16 bits, so extra must stay below
// 65536 bytes for the count to match the bytes that follow.
Bytes Login(const std::string& account, uint32_t version, const std::string& extra)
{
    Bytes b;
    b.u8(1).u8(1).u8(2).text(account, 65).text("pw", 33).u32(version).u8(3).text("00-11", 18).text("app", 20)
        .u32(77).text("2027", 20).u8(1).u32(4000000000u).u8(1).u16(static_cast<uint16_t>(extra.size())).raw(extra);
    return b;
}
} // namespace

// Each row checks a packet's layout and the type its getters return. Values are picked so that a
// wrong sign, width or offset shows: numbers above the signed range, negative numbers, and texts
// with a zero inside.
TEST(ClientToServer, EveryGroupReadsThroughItsViews)
{
    std::vector<Case> cases;
    // Group 1: unsigned 32-bit values, a char array cut at its first zero and
    // forced to end, a counted text up to its first zero; a whole block.
    cases.push_back({"1/1 login", Login("account", 0x80000001u, std::string("ex\0tr", 5)),
                     "v = C.IPY_CPlayerLogin()\n"
                     "assert v.GetIDType() == 2\n"
                     "assert v.GetAccID() == b'account'\n"
                     "assert v.GetPassword() == b'pw'\n"
                     "assert v.GetVersion() == 0x80000001, v.GetVersion()\n"
                     "assert v.GetServerID() == 4000000000\n"
                     "assert v.GetAccountID() == 77 and v.GetLineNO() == 3 and v.GetAdult() == 1\n"
                     "assert v.GetExtraLen() == 5\n"
                     "assert v.GetExtra() == b'ex', v.GetExtra()\n"});
    // The 65 letters fill the 65-byte field and leave no room for a terminator. The last byte is
    // given up for it, so 64 letters come back. Extra is empty here, which covers a counted text
    // of length 0.
    cases.push_back({"1/1 login, an account of 65 letters", Login(std::string(65, 'a'), 1, ""),
                     "assert C.IPY_CPlayerLogin().GetAccID() == b'a' * 64\n"
                     "assert C.IPY_CPlayerLogin().GetExtra() == b''\n"});
    // A getter that treated the field as unsigned would give 4294967291 instead of -5.
    cases.push_back({"1/2 choose role", Bytes().u8(1).u8(2).i32(-5), "assert C.IPY_CChooseRole().GetPlayerID() == -5\n"});
    // The data begins with a zero byte, so reading it as text would give b''. All 3 bytes come
    // back because this getter goes by the length, unlike GetExtra of the login, which stops at
    // the first zero.
    cases.push_back({"1/33 user note, zeros kept", Bytes().u8(1).u8(33).u32(0xFFFFFFFF).u16(3).raw(std::string("\0a\0", 3)),
                     "v = C.IPY_CClientUserNote()\n"
                     "assert v.GetKey() == 4294967295\n"
                     "assert v.GetDataLen() == 3\n"
                     "assert v.GetData() == b'\\x00a\\x00', v.GetData()\n"});
    // The 16 bytes of 0x7F stand before the text and have no getter. They still have to be stepped
    // over exactly, or GetPosList would start with 0x7F bytes or lose its first letters.
    cases.push_back({"1/34 security card", Bytes().u8(1).u8(34).raw(std::string(16, '\x7F')).text("A1B2C3", 7),
                     "v = C.IPY_CCheckSecurityCard()\n"
                     "assert v.GetPosList() == b'A1B2C3'\n"
                     "assert not hasattr(v, 'GetCardData')\n"});
    // Group 2: two counted texts one after the other.
    cases.push_back({"2/6 whisper", Bytes().u8(2).u8(6).u8(1).u8(3).raw("bob").u16(5).raw(std::string("hi\0yo", 5)),
                     "v = C.IPY_CTalkMi()\n"
                     "assert (v.GetTalkType(), v.GetTargetNameLen(), v.GetTargetName()) == (1, 3, b'bob')\n"
                     "assert (v.GetLen(), v.GetContent()) == (5, b'hi')\n"});
    // Group 3: char arrays of every width; a raw block whole.
    cases.push_back({"3/59 player info",
                     Bytes().u8(3).u8(59).text("name", 15).text("m", 3).u16(30).text("1990", 21).text("qq", 19)
                         .text("mail", 41).text("prov", 11).raw(std::string(11, 'c')),
                     "v = C.IPY_CSetPlayerInfo()\n"
                     "assert (v.GetszName(), v.GetszSex(), v.GetAge()) == (b'name', b'm', 30)\n"
                     "assert (v.GetBirthday(), v.GetQQ(), v.GetMail()) == (b'1990', b'qq', b'mail')\n"
                     "assert (v.GetProvince(), v.GetCity()) == (b'prov', b'c' * 10)\n"});
    // As with the user note, the first byte is zero, so only a getter that goes by the length
    // returns all 4 bytes.
    cases.push_back({"3/254 fake pack, zeros kept", Bytes().u8(3).u8(254).u16(4).raw(std::string("\0\1\0\2", 4)),
                     "v = C.IPY_CFakePack()\n"
                     "assert v.GetMsgLen() == 4\n"
                     "assert v.GetMsg() == b'\\x00\\x01\\x00\\x02'\n"});
    cases.push_back({"4/2 click", Bytes().u8(4).u8(2).i32(-7).u8(3),
                     "assert (C.IPY_CClickObjGetInfo().GetObjID(), C.IPY_CClickObjGetInfo().GetObjType()) == (-7, 3)\n"});
    // The second coordinate is 65535, which a signed 16-bit read would turn into -1, while the
    // tick has to keep its sign. The four coordinates differ, so swapped getters would show.
    cases.push_back({"5/1 move", Bytes().u8(5).u8(1).u16(1).u16(65535).u16(3).u16(4).i32(-100),
                     "v = C.IPY_CPlayerMove()\n"
                     "assert (v.GetStartX(), v.GetStartY(), v.GetDestX(), v.GetDestY()) == (1, 65535, 3, 4)\n"
                     "assert v.GetWorldTick() == -100\n"});
    // The view's name is the record's name with "tag" replaced by "IPY_", so tagRoleUseSkill gives
    // IPY_RoleUseSkill. The accessor keeps the full record name after "Get".
    cases.push_back({"6/2 skill, no C in its name", Bytes().u8(6).u8(2).u16(300).u16(5).u16(6),
                     "v = C.IPY_RoleUseSkill()\n"
                     "assert (v.GetSkillID(), v.GetPosX(), v.GetPosY()) == (300, 5, 6)\n"
                     "assert 'GettagRoleUseSkill' in dir(C)\n"});
    // Six bytes arrive, "loud", a zero and "!". GetTextLen stays 6 while GetText gives 4 letters,
    // so a script can't take the length getter for the length of the text it got.
    cases.push_back({"7/22 speaker: the length as received, the text to its zero",
                     Bytes().u8(7).u8(22).u8(1).u8(9).u8(6).raw(std::string("loud\0!", 6)),
                     "v = C.IPY_CUseSpeaker()\n"
                     "assert (v.GetUseGold(), v.GetItemIndex(), v.GetTextLen(), v.GetText()) == (1, 9, 6, b'loud')\n"});
    // 0xFFFFFFFE has to read as 4294967294; a signed getter would give -2.
    cases.push_back({"8/3 buy list, NPC unsigned", Bytes().u8(8).u8(3).u32(0xFFFFFFFE).u16(2).u16(3),
                     "v = C.IPY_CBuyItemList()\n"
                     "assert (v.GetNPCID(), v.GetBuyItemIndex(), v.GetBuyCount()) == (4294967294, 2, 3)\n"});
    cases.push_back({"8/2 answer", Bytes().u8(8).u8(2).u8(3).raw("yes"),
                     "assert (C.IPY_CNPCAnswer().GetAnswerLen(), C.IPY_CNPCAnswer().GetAnswer()) == (3, b'yes')\n"});
    // The player ID is signed in this record, so -123 must survive, while the NPC ID of 8/3 is
    // unsigned. The sign belongs to each field and can't be assumed from its being an ID.
    cases.push_back({"9/3 team", Bytes().u8(9).u8(3).i32(-123).u8(1).u8(2),
                     "v = C.IPY_CTeamReq()\n"
                     "assert (v.GetPlayerID(), v.GetTeamType(), v.GetType()) == (-123, 1, 2)\n"});
    // 4294967295 and 0x80000000 would read as -1 and -2147483648 through signed getters. The four
    // amounts differ, so a mix-up among them fails as well.
    cases.push_back({"10/4 trade lock, money unsigned",
                     Bytes().u8(10).u8(4).u8(1).u32(4294967295u).u32(2).u32(3).u32(0x80000000u),
                     "v = C.IPY_CTradeLock()\n"
                     "assert (v.GetType(), v.GetGold(), v.GetGoldPaper()) == (1, 4294967295, 2)\n"
                     "assert (v.GetSilver(), v.GetSilverPaper()) == (3, 2147483648)\n"});
    cases.push_back({"11/1 truck", Bytes().u8(11).u8(1).u8(2), "assert C.IPY_CSetTruckMode().GetMode() == 2\n"});
    // The new password comes first in the packet and the old one second. The empty second field
    // still takes its 15 bytes and reads as b''.
    cases.push_back({"12/5 warehouse passwords", Bytes().u8(12).u8(5).text("new", 15).text("", 15),
                     "v = C.IPY_CSetWarehousePsw()\n"
                     "assert (v.GetPsw(), v.GetOldPsw()) == (b'new', b'')\n"});
    // 40000 is above 32767, so a signed 16-bit read would give -25536.
    cases.push_back({"13/11 enchase", Bytes().u8(13).u8(11).u16(1).u16(2).u16(40000),
                     "v = C.IPY_CEquipEnchase()\n"
                     "assert (v.GetEquipIndex(), v.GetHoleIndex(), v.GetStoneIndex()) == (1, 2, 40000)\n"});
    // The second assertion looks at the class itself: scripts depend on the exact spelling
    // GetTYPE, and a GetType beside it would be a change of the interface.
    cases.push_back({"14/4 identify, its getter in capitals", Bytes().u8(14).u8(4).u8(7),
                     "assert C.IPY_CShopIdentifyItem().GetTYPE() == 7\n"
                     "assert not hasattr(C.IPY_CShopIdentifyItem, 'GetType')\n"});
    cases.push_back({"15/13 family search", Bytes().u8(15).u8(13).u8(4).raw("fam!"),
                     "assert (C.IPY_CSearchFamily().GetMsgLen(), C.IPY_CSearchFamily().GetMsg()) == (4, b'fam!')\n"});
    cases.push_back({"16/1 billboard", Bytes().u8(16).u8(1).u8(250), "assert C.IPY_CWatchBillboard().GetType() == 250\n"});
    // The signed ID follows a 33-byte name field holding 3 letters. It reads as -9 only if the
    // whole width of the field is consumed, not just the text.
    cases.push_back({"17/1 friend", Bytes().u8(17).u8(1).text("pal", 33).i32(-9),
                     "assert (C.IPY_CAddFriend().GetTagName(), C.IPY_CAddFriend().GetTagID()) == (b'pal', -9)\n"});
    cases.push_back({"19/1 exam", Bytes().u8(19).u8(1).u8(1).u8(2).u8(3),
                     "v = C.IPY_CExamAnswer()\n"
                     "assert (v.GetSubjectIndex(), v.GetAnswer(), v.GetUseDoubleMark()) == (1, 2, 3)\n"});
    cases.push_back({"21/1 task", Bytes().u8(21).u8(1).i32(-1), "assert C.IPY_CAcceptTask().GetTaskID() == -1\n"});
    // The count says 4, and the bytes are "ab", a zero and "c". GetNameLen keeps the 4 as received
    // while GetName ends at the zero, after 2 letters.
    cases.push_back({"22/5 pet name", Bytes().u8(22).u8(5).i32(44).u8(4).raw(std::string("ab\0c", 4)),
                     "v = C.IPY_CRenamePet()\n"
                     "assert (v.GetPetID(), v.GetNameLen(), v.GetName()) == (44, 4, b'ab')\n"});
    cases.push_back({"23/1 gold", Bytes().u8(23).u8(1).u16(5).i32(-250),
                     "assert (C.IPY_CBuyGold().GetNumberOfGroup(), C.IPY_CBuyGold().GetUnitPrice()) == (5, -250)\n"});
    // The same four bytes as in the fake pack, here through the general pack: the leading zero
    // must not end the data.
    cases.push_back({"24/1 general pack whole", Bytes().u8(24).u8(1).u16(4).raw(std::string("\0\1\0\2", 4)),
                     "v = C.IPY_CGameServerGeneralPack()\n"
                     "assert (v.GetDataLen(), v.GetData()) == (4, b'\\x00\\x01\\x00\\x02')\n"});
    cases.push_back({"26/6 room chat", Bytes().u8(26).u8(6).u8(2).raw("gg"),
                     "assert (C.IPY_CChatVsRoom().GetLen(), C.IPY_CChatVsRoom().GetContent()) == (2, b'gg')\n"});
    cases.push_back({"26/19 ladder, unsigned", Bytes().u8(26).u8(19).u32(0xFFFFFFFF),
                     "assert C.IPY_CHightLadderChallenge().GetVSOrder() == 4294967295\n"});
    cases.push_back({"27/4 bourse", Bytes().u8(27).u8(4).text("GUID-1", 40),
                     "assert C.IPY_CMBuyBourseItem().GetItemGUID() == b'GUID-1'\n"});
    cases.push_back({"50/12 GM command", Bytes().u8(50).u8(12).u8(10).raw("makeitem 1"),
                     "assert (C.IPY_CGMCMD().GetCmdLen(), C.IPY_CGMCMD().GetCmd()) == (10, b'makeitem 1')\n"});
    // The order matters within a row, since the check reads what the decode just before it left in
    // the static records.
    for (const Case& c : cases)
    {
        // A refused packet ends the whole test here, because its Python check would then fail on a
        // cleared or partly filled record and hide the real cause. A failed check below lets the
        // remaining rows run.
        ASSERT_EQ(Decode(c.Packet), 1) << c.What;
        EXPECT_EQ(Script(c.Check), "") << c.What;
    }
}

// The getters that take an index are held to the count the packet carried: a bad index raises an
// error and returns no value.
TEST(ClientToServer, ListsAreReadByIndexAndNeverPastTheirEnd)
{
    // 18/2 mail: a counted text, then a count of item bytes.
    Bytes mail;
    // The last four bytes are the item count 3 and the items 200, 7 and 0. 200 would be negative
    // as a signed byte, and the final 0 shows that a zero is an item and doesn't end the list.
    mail.u8(18).u8(2).text("to", 33).text("title", 21).u16(4).raw("body").i32(-3).u8(1).u8(3).u8(200).u8(7).u8(0);
    ASSERT_EQ(Decode(mail), 1);
    // Index 3 is the first past the end, -1 is below the start, and 255 is far outside but still
    // fits a byte. Each must raise RuntimeError with the single argument 0.
    EXPECT_EQ(Script("v = C.IPY_CSendMail()\n"
                     "assert (v.GetTagName(), v.GetTitle(), v.GetContentLen(), v.GetContent()) == "
                     "(b'to', b'title', 4, b'body')\n"
                     "assert (v.GetMoney(), v.GetLetterType(), v.GetItemCount()) == (-3, 1, 3)\n"
                     "assert [v.GetItem(i) for i in range(3)] == [200, 7, 0]\n"
                     "for bad in (3, -1, 255):\n"
                     "    try:\n"
                     "        v.GetItem(bad)\n"
                     "    except RuntimeError as e:\n"
                     "        assert e.args == (0,), e.args\n"
                     "    else:\n"
                     "        raise AssertionError(bad)\n"),
              "");

    // 25/9 labels: signed 32-bit entries.
    ASSERT_EQ(Decode(Bytes().u8(25).u8(9).u8(2).i32(-1).i32(0x7FFFFFFF)), 1);
    // With two entries, index 2 is the first one refused. The values -1 and 2147483647 check the
    // sign and the top of the 32-bit range.
    EXPECT_EQ(Script("v = C.IPY_CFindPlayerByLabel()\n"
                     "assert v.GetLabelCount() == 2\n"
                     "assert (v.GetLabelList(0), v.GetLabelList(1)) == (-1, 2147483647)\n"
                     "try:\n"
                     "    v.GetLabelList(2)\n"
                     "    raise AssertionError('read past the list')\n"
                     "except RuntimeError:\n"
                     "    pass\n"),
              "");

    // 20/1 stall: an entry is copied into the static sale entry and read
    // through its own view; the copy stays until the next call.
    Bytes shop;
    // The final 2 is the number of sale entries. Each of the entries added below takes 17 bytes,
    // one for the item index and four 32-bit amounts.
    shop.u8(20).u8(1).text("my stall", 51).u8(3).u8(2);
    shop.u8(1).u32(10).u32(20).u32(30).u32(40);
    shop.u8(2).u32(0xFFFFFFFF).u32(0).u32(0).u32(1);
    ASSERT_EQ(Decode(shop), 1);
    // The order of reads is the point here. After the call with index 1 both views read item index
    // 2, so a script must take what it needs from one entry before asking for the next. The
    // refused index 2 raises before anything is copied, so the entry still reads 2 afterwards.
    EXPECT_EQ(Script("v = C.IPY_CBeginShop()\n"
                     "assert (v.GetShopName(), v.GetShopLV(), v.GetSellCount()) == (b'my stall', 3, 2)\n"
                     "first = v.GetSellItemIndex(0)\n"
                     "assert isinstance(first, C.IPY_CBeginShopItem)\n"
                     "assert (first.GetItemIndex(), first.GetGold(), first.GetSilverPaper()) == (1, 10, 40)\n"
                     "second = v.GetSellItemIndex(1)\n"
                     "assert (second.GetItemIndex(), second.GetGold(), second.GetSilverPaper()) == (2, 4294967295, 1)\n"
                     "# One static entry: the first view now reads the second entry too.\n"
                     "assert first.GetItemIndex() == 2\n"
                     "assert C.IPY_CBeginShopItem().GetGold() == 4294967295\n"
                     "try:\n"
                     "    v.GetSellItemIndex(2)\n"
                     "    raise AssertionError('read past the list')\n"
                     "except RuntimeError:\n"
                     "    pass\n"
                     "assert C.IPY_CBeginShopItem().GetItemIndex() == 2\n"
                     "del first, second\n"),
              "");
}

// Covers what a getter gives when the last packet of its type wasn't accepted or none ever came:
// zeros and empty texts, or the fields read before the break.
TEST(ClientToServer, ARefusedOrAbsentPacketReadsAsCleared)
{
    // The record is first filled with 77, and this is checked, so that the 0 read later proves a
    // clearing and not a record that was never written.
    ASSERT_EQ(Decode(Bytes().u8(1).u8(2).i32(77)), 1);
    ASSERT_EQ(Script("assert C.IPY_CChooseRole().GetPlayerID() == 77\n"), "");
    // The same type with a byte too many is refused: its record is cleared.
    EXPECT_EQ(Decode(Bytes().u8(1).u8(2).i32(77).u8(0)), 0);
    // The first four bytes after the head were a valid 77, yet none of it stays: a script can't
    // act on a packet that was refused for its length.
    EXPECT_EQ(Script("assert C.IPY_CChooseRole().GetPlayerID() == 0\n"), "");
    // A counted text cut short keeps the fields before it.
    EXPECT_EQ(Decode(Bytes().u8(2).u8(6).u8(4).u8(3).raw("ann").u16(9).raw("cut")), 0);
    // The second text claims 9 bytes but only 3 follow. Its length reads as 0, not 9, so the
    // length and the empty content agree, while the talk type 4 and the name before it remain.
    EXPECT_EQ(Script("v = C.IPY_CTalkMi()\n"
                     "assert (v.GetTalkType(), v.GetTargetName(), v.GetLen(), v.GetContent()) == (4, b'ann', 0, b'')\n"),
              "");
    // A type no packet of this program ever filled.
    EXPECT_EQ(Script("v = C.IPY_CKingCallPlayer()\n"
                     "assert v.GetPlayerID() == 0\n"
                     "assert C.IPY_CAddLabelToSelf().GetLabelContent() == b''\n"),
              "");
    // Two packets of one type: the views read the second.
    ASSERT_EQ(Decode(Bytes().u8(2).u8(1).u16(6).raw("longer")), 1);
    // The second text is shorter on purpose: if the record kept bytes of the first, "hi" could
    // come back with the tail of "longer" behind it.
    ASSERT_EQ(Decode(Bytes().u8(2).u8(1).u16(2).raw("hi")), 1);
    EXPECT_EQ(Script("assert (C.IPY_CTalkGong().GetLen(), C.IPY_CTalkGong().GetContent()) == (2, b'hi')\n"), "");
}

// Views are interchangeable handles on one record, so deleting one must not disturb another. The
// object passed as the view is still checked for its class.
TEST(ClientToServer, AViewHoldsNothingAndChecksItsObject)
{
    ASSERT_EQ(Decode(Bytes().u8(1).u8(2).i32(31)), 1);
    // The functions of _IPY_ClientToServer are called directly because a method called on a proxy
    // would always pass that proxy as the object. A view of the wrong class gives TypeError and
    // None gives RuntimeError, so the two cases are told apart.
    EXPECT_EQ(Script("a = C.IPY_CChooseRole()\n"
                     "b = C.IPY_CChooseRole()\n"
                     "assert a.GetPlayerID() == b.GetPlayerID() == 31\n"
                     "del a\n"
                     "assert b.GetPlayerID() == 31\n"
                     "import _IPY_ClientToServer as M\n"
                     "# A view of another class, or None, in the place of the view.\n"
                     "try:\n"
                     "    M.IPY_CChooseRole_GetPlayerID(C.IPY_CPlayerLogin())\n"
                     "    raise AssertionError('another view was read')\n"
                     "except TypeError:\n"
                     "    pass\n"
                     "try:\n"
                     "    M.IPY_CChooseRole_GetPlayerID(None)\n"
                     "    raise AssertionError('None was read')\n"
                     "except RuntimeError:\n"
                     "    pass\n"
                     "# Getters take nothing.\n"
                     "try:\n"
                     "    b.GetPlayerID(1)\n"
                     "    raise AssertionError('an argument was taken')\n"
                     "except TypeError:\n"
                     "    pass\n"),
              "");
}

// Compares the address inside the script's handle with the address of the record in C++, which
// shows that the accessor gives the record itself and not a copy.
TEST(ClientToServer, AnAccessorHandsOutTheStaticRecord)
{
    // str() of the handle carries the record's address as its bytes in memory
    // order, then its pointer type.
    const tagCChooseRole* record = &ClientPackCatalogue::Static<tagCChooseRole>();
    const uintptr_t address = reinterpret_cast<uintptr_t>(record);
    std::string hex;
    // Takes the lowest byte first, which is the order in memory on a little-endian machine. An
    // address of 0x1234 gives "3412" followed by zeros up to the pointer's full size.
    for (size_t i = 0; i < sizeof address; ++i)
    {
        // Two hex digits and the terminator.
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>((address >> (8 * i)) & 0xFF));
        hex += two;
    }
    // The handle is opaque: it has no attribute for the field PlayerID, so scripts read the fields
    // through the view.
    EXPECT_EQ(Script("h = C.GettagCChooseRole()\n"
                     "assert str(h) == '_" + hex + "_p_tagCChooseRole', str(h)\n"
                     "assert not hasattr(h, 'PlayerID')\n"
                     "assert str(C.GettagCBeginShopItem()).endswith('_p_tagCBeginShopItem')\n"),
              "");
}

// The expected names come from the record layouts at run time, so a field added to a layout
// without a getter fails here, and so does a getter without a field.
TEST(ClientToServer, EveryPacketTypeHasItsAccessorAndAGetterPerField)
{
    // For every row of the client packet table (and the stall's sale entry):
    // the accessor Gettag<Name>, the view IPY_<Name> and exactly one getter
    // per field but the head. Fields the scripts have no getter for:
    const std::set<std::string> noGetter = {"tagCCheckSecurityCard.CardData"};
    // The expectation is written as the source of a Python dict, from record name to list of
    // getters, and put in front of the assertions so that both run in one script.
    std::string expected = "expected = {\n";
    auto add = [&](const tagRecordLayout& layout) {
        std::string name = layout.Name;
        expected += "  '" + name + "': [";
        for (int i = 0; i < layout.FieldCount; ++i)
        {
            const tagRecordField& f = layout.Fields[i];
            // The head fields carry the packet's type and have no getter. The exception is looked
            // up as record and field together, so a field named CardData in another record would
            // still need its getter.
            if ((f.Flags & RecordFieldHead) || noGetter.count(name + "." + f.Name))
                continue;
            // For tagCChooseRole the entry becomes 'tagCChooseRole': ['GetPlayerID', ], and Python
            // accepts the trailing comma.
            expected += "'Get" + std::string(f.Name) + "', ";
        }
        expected += "],\n";
    };
    for (int slot = 0; slot < ClientPackTable::PackCount; ++slot)
        add(ClientPackTable::Row(slot).Layout());
    // The sale entry is part of the stall packet and no packet of its own, so the loop over the
    // table doesn't reach it.
    add(tagCBeginShopItem::Layout());
    expected += "}\n";
    // The 371 are the table's records plus the sale entry. Equal names would fall together in the
    // dict and lower the count, so it also guards against duplicates. record[3:] drops "tag",
    // which turns tagCChooseRole into IPY_CChooseRole. Both lists are sorted because dir() and the
    // layout order their names differently. The last line makes each view once, to show that its
    // constructor works.
    EXPECT_EQ(Script(expected +
                     "assert len(expected) == 371\n"
                     "for record, getters in expected.items():\n"
                     "    view = getattr(C, 'IPY_' + record[3:])\n"
                     "    have = sorted(n for n in dir(view) if n.startswith('Get'))\n"
                     "    assert have == sorted(getters), (record, have, getters)\n"
                     "    handle = getattr(C, 'Get' + record)()\n"
                     "    assert str(handle).endswith('_p_' + record), (record, str(handle))\n"
                     "    view()\n"),
              "");
}
