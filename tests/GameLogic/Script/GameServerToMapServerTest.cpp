// The server scripts' reading of the GameServer's packets
// (_IPY_GameServerToMapServer): packets written out here byte by byte are read
// into their static records by the server scripts' reader, then read from
// Python through the views' getters, the way a packet's server script reads
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "GameLogic/GameServerPack/ServerPackTable.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Reads the packet, held in a buffer of exactly its size, as the server
// script registry does before the packet's script: 1 when its record took it.
BYTE Read(const Bytes& packet)
{
    // The vector lives only until this function returns, while the Python checks run afterwards.
    // What the getters answer must therefore come from the static records' own bytes, not from the
    // packet buffer. Its exact size also means that a read past the packet leaves the allocation,
    // where a memory checker can see it.
    std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
    ServerPythonPacketParse parse;
    // The answer is the reader's own result: 1 for a packet that was taken, 0 for one that was
    // refused. A refused packet may still have changed its record, as the refusal test below
    // relies on.
    return parse.OnRecvPacket(3, exact.data(), static_cast<int32_t>(exact.size()));
}

// Runs Python with the module's script-side proxy as G; "" when it passed.
std::string Script(const std::string& source)
{
    // The import stands on a line of its own at column 0, so the source must start unindented as
    // well. Names bound by one snippet stay bound for the next, since the records they look at are
    // static too.
    return RunPython("import IPY_GameServerToMapServer as G\n" + source);
}

// A Python check that the call raises RuntimeError(0).
std::string FailsWithZero(const std::string& call)
{
    // The call is pasted in twice, once as code and once inside a single-quoted message, so it
    // must be one line without a single quote. The result begins at column 0 and ends with a
    // newline, which lets several of these be joined between other statements.
    return "try:\n"
           "    " + call + "\n"
           "except RuntimeError as e:\n"
           "    assert e.args == (0,), e.args\n"
           "else:\n"
           "    raise AssertionError('no failure: " + call + "')\n";
}

// Each test starts from the records as the process made them: a kind that a
// test never sent reads zero whichever tests ran before it.
class GameServerToMapServer : public ::testing::Test
{
protected:
    // The records are static and outlive a test, so they are cleared before the body runs. Nothing
    // clears them between two packets of the same test, and a later packet of a kind replaces what
    // an earlier one left.
    void SetUp() override { ServerPackCatalogue::ClearRecords(); }
};

// One row of the getter table: a packet, and the Python that must pass once the packet has been
// read.
struct Case
{
    // Begins with the packet's first two bytes as group/kind, so "4/5" is a packet starting with 4
    // and 5. It is printed when the row fails.
    const char* What;
    // The whole packet, its two leading kind bytes included.
    Bytes Packet;
    // Python assertions on what the views read.
    const char* Check;
};
} // namespace

// Collects the rows first and then runs them in order, reading each packet before its check. The
// values are picked at the edges of their types, so that a getter with the wrong sign, width or
// end rule gives a different answer.
TEST_F(GameServerToMapServer, EveryKindOfGetterReadsItsField)
{
    std::vector<Case> cases;
    // Group 1: a char array up to its first zero, small and signed numbers, a
    // text up to its zero while its length says more, every byte of a block.
    cases.push_back({"1/1 day, the time up to its zero", Bytes().u8(1).u8(1).text("2026-12-15 02:00:00", 30),
                     "assert G.IPY_MOnDay().GetTime() == b'2026-12-15 02:00:00'\n"});
    // The field is 30 bytes wide and here holds no zero at all. The getter answers 29 letters
    // because the last byte of the field is given up to the closing zero.
    cases.push_back({"1/1 day, 30 letters keep 29", Bytes().u8(1).u8(1).raw(std::string(30, 'd')),
                     "assert G.IPY_MOnDay().GetTime() == b'd' * 29\n"});
    // 200 does not fit a signed byte; a getter that read it as one would answer -56.
    cases.push_back({"1/5 ready", Bytes().u8(1).u8(5).u8(200), "assert G.IPY_MGameServerInitOK().GetType() == 200\n"});
    cases.push_back({"1/7 rate", Bytes().u8(1).u8(7).i32(-3), "assert G.IPY_MExpRateChange().GetExpRate() == -3\n"});
    cases.push_back({"1/16 mission", Bytes().u8(1).u8(16).i32(-9).u8(2).i32(0x7FFFFFFF),
                     "v = G.IPY_MMissionPub()\n"
                     "assert (v.GetMissionID(), v.GetMissinoPubType(), v.GetPubID()) == (-9, 2, 2147483647)\n"});
    // The length 5 is passed to std::string because a plain literal would end at its zero and lose
    // "yo". All five bytes are in the packet and GetMsgLen says 5, yet GetMsg stops at the zero
    // and answers the two bytes "hi".
    cases.push_back({"1/19 broadcast: its length whole, its text to the zero",
                     Bytes().u8(1).u8(19).u16(5).raw(std::string("hi\0yo", 5)),
                     "v = G.IPY_MBroadcastMsg()\n"
                     "assert (v.GetMsgLen(), v.GetMsg()) == (5, b'hi'), (v.GetMsgLen(), v.GetMsg())\n"});
    // Here the data starts with a zero byte. A getter that stopped at the first zero would answer
    // nothing, so this one has to go by the length of 4.
    cases.push_back({"1/22 general pack: every byte", Bytes().u8(1).u8(22).u32(4).raw(std::string("\0\1\0\2", 4)),
                     "v = G.IPY_MGeneralPack()\n"
                     "assert (v.GetDataLen(), v.GetData()) == (4, b'\\x00\\x01\\x00\\x02')\n"});
    // A zero in the middle again, but this name goes by its length: all four bytes come back,
    // where the broadcast text above is cut at its zero. The two rules belong to the single
    // getters and can't be swapped.
    cases.push_back({"1/23 new name: every byte its length says", Bytes().u8(1).u8(23).u8(4).raw(std::string("ab\0c", 4)),
                     "v = G.IPY_MUpdatePlayerName()\n"
                     "assert (v.GetNewNameLen(), v.GetNewName()) == (4, b'ab\\x00c')\n"});
    // Groups 2 and 3.
    cases.push_back({"2/1 team", Bytes().u8(2).u8(1).i32(501).i32(-502).u8(3).u8(255),
                     "v = G.IPY_MTeamRefresh()\n"
                     "assert (v.GetPlayerID(), v.GetTeamID(), v.GetTeamType(), v.GetTeamLV()) == (501, -502, 3, 255)\n"});
    cases.push_back({"3/3 truck answer", Bytes().u8(3).u8(3).i32(7).i32(-8).i32(101),
                     "v = G.IPY_MTruckRefreshAnswer()\n"
                     "assert (v.GetPlayerID(), v.GetTruckID(), v.GetMapID()) == (7, -8, 101)\n"});
    // Group 4: unsigned values from 2^31 on as positive numbers.
    cases.push_back({"4/2 payment", Bytes().u8(4).u8(2).i32(12).u8(1).i32(-100),
                     "v = G.IPY_MPayMoney()\n"
                     "assert (v.GetPlayerID(), v.GetMoneyType(), v.GetMoney()) == (12, 1, -100)\n"});
    // Read as signed numbers the first two values would be -2147483648 and -1. The appendix
    // follows the broadcast's rule: its length says 4 while the text ends at the zero after "ap".
    cases.push_back({"4/5 coins",
                     Bytes().u8(4).u8(5).u32(0x80000000u).u32(0xFFFFFFFFu).u32(5).u8(4).raw(std::string("ap\0x", 4)),
                     "v = G.IPY_PlayerCoinToGold()\n"
                     "assert (v.GetPlayerID(), v.GetCoin(), v.GetPrizeCoin()) == (2147483648, 4294967295, 5)\n"
                     "assert (v.GetAppendixLen(), v.GetAppendix()) == (4, b'ap')\n"});
    cases.push_back({"4/6 order", Bytes().u8(4).u8(6).u32(0xFFFFFFFEu).text("ORDER-77", 40),
                     "v = G.IPY_LMUpdataLastOrderId()\n"
                     "assert (v.GetPlayerID(), v.GetOrderId()) == (4294967294, b'ORDER-77')\n"});
    // Group 5.
    Bytes family;
    // The name takes 33 bytes whatever its length, so the fields behind it stay at fixed places.
    // 0x80000002 must come out as 2147483650 and the level 65535 fills its 16 bits.
    family.u8(5).u8(1).u32(1).u32(0x80000002u).u16(65535).text("Oak", 33).u8(9).u32(0x80000000u).u32(6);
    // The first nine extras are 11, 22 up to 99 and the tenth is 0xFFFFFFFF. All ten differ, so a
    // getter that reads its neighbour's field shows in the list.
    for (uint32_t extra = 1; extra <= 10; ++extra)
        family.u32(extra == 10 ? 0xFFFFFFFFu : extra * 11);
    cases.push_back({"5/1 family: its money from 2^31 on stays positive", family,
                     "v = G.IPY_MFamilyRefresh()\n"
                     "assert (v.GetPlayerID(), v.GetFamilyID(), v.GetFamilyLV()) == (1, 2147483650, 65535)\n"
                     "assert (v.GetFamilyName(), v.GetFamilyMemberLV()) == (b'Oak', 9)\n"
                     "assert (v.GetFamilyMoney(), v.GetLastWeekFamilyActiveValue()) == (2147483648, 6)\n"
                     "assert [getattr(v, 'GetExtra%d' % i)() for i in range(1, 11)] == "
                     "[11, 22, 33, 44, 55, 66, 77, 88, 99, 4294967295]\n"});
    cases.push_back({"5/3 tech gone", Bytes().u8(5).u8(3).i32(-44), "assert G.IPY_GMDelFamilyTech().GetTechID() == -44\n"});
    // Group 6: counted texts, zero bytes included.
    cases.push_back({"6/2 position query",
                     Bytes().u8(6).u8(2).u32(0xFFFFFFFFu).u8(2).u32(0x80000001u).u8(3).raw(std::string("a\0b", 3))
                         .u32(4).raw(std::string("x\0\0y", 4)),
                     "v = G.IPY_MQueryPlayerPos()\n"
                     "assert (v.GetSrcPlayerID(), v.GetQueryType(), v.GetQueryID()) == (4294967295, 2, 2147483649)\n"
                     "assert (v.GetCallNameLen(), v.GetCallName()) == (3, b'a\\x00b')\n"
                     "assert (v.GetCmdLen(), v.GetCmd()) == (4, b'x\\x00\\x00y')\n"});
    // The two texts have lengths of different widths, one byte for the name and four for the
    // result. The result's last byte is a zero that counts: its length is 3 and all three bytes
    // come back.
    cases.push_back({"6/3 position answer",
                     Bytes().u8(6).u8(3).u8(1).u32(77).u8(2).raw("cb").u32(3).raw(std::string("ok\0", 3)),
                     "v = G.IPY_MQueryPlayerPosResult()\n"
                     "assert (v.GetQueryType(), v.GetQueryID(), v.GetCallNameLen(), v.GetCallName()) == (1, 77, 2, b'cb')\n"
                     "assert (v.GetResultLen(), v.GetResult()) == (3, b'ok\\x00')\n"});
    // Groups 7 and 8.
    cases.push_back({"7/1 mail answer", Bytes().u8(7).u8(1).text("MAIL-1", 40).i32(-6).u8(1),
                     "v = G.IPY_MCanSendPackAnswerResult()\n"
                     "assert (v.GetMailID(), v.GetPlayerID(), v.GetResult()) == (b'MAIL-1', -6, 1)\n"});
    cases.push_back({"8/1 leave", Bytes().u8(8).u8(1).u8(2), "assert G.IPY_MLeaveFB().GetType() == 2\n"});
    // Two separate views are made in one check and both read the same record, so no view has to be
    // kept between the getters.
    cases.push_back({"8/3 war end", Bytes().u8(8).u8(3).i32(-1).i32(2),
                     "assert (G.IPY_MFamilyWarEnd().GetFamilyID(), G.IPY_MFamilyWarEnd().GetVSFamilyID()) == (-1, 2)\n"});
    cases.push_back({"8/4 war asked", Bytes().u8(8).u8(4).i32(3).text("Oak", 33).i32(-4).text("Ash", 33),
                     "v = G.IPY_MRequestFamilyWar()\n"
                     "assert (v.GetFamilyID(), v.GetFamilyName(), v.GetVSFamilyID(), v.GetVSFamilyName()) == "
                     "(3, b'Oak', -4, b'Ash')\n"});
    cases.push_back({"8/6 countries", Bytes().u8(8).u8(6).i32(1).i32(2).i32(3).i32(-4),
                     "v = G.IPY_MPlayerCountByCountry()\n"
                     "assert (v.GetCountry1Count(), v.GetCountry2Count(), v.GetCountry3Count(), "
                     "v.GetCountryOtherCount()) == (1, 2, 3, -4)\n"});
    // Group 9: the merge server's answers, every counted text whole.
    cases.push_back({"9/1 merged registration",
                     Bytes().u8(9).u8(1).u8(2).u32(3).raw(std::string("e\0r", 3)).u8(3).raw("acc").u8(4)
                         .raw(std::string("p\0w\0", 4)),
                     "v = G.IPY_GMMergeRegisterPlayerResult()\n"
                     "assert (v.GetResult(), v.GetErrorMsgLen(), v.GetErrorMsg()) == (2, 3, b'e\\x00r')\n"
                     "assert (v.GetAccountLen(), v.GetAccount(), v.GetPwdLen(), v.GetPwd()) == "
                     "(3, b'acc', 4, b'p\\x00w\\x00')\n"});
    // The password length of 0 is the last byte of the packet. The text behind it is then empty,
    // which is a whole packet and not one cut short.
    cases.push_back({"9/2 merged account", Bytes().u8(9).u8(2).u8(1).u8(2).raw("ab").u8(0),
                     "v = G.IPY_GMMergeQueryNewAccountResult()\n"
                     "assert (v.GetResult(), v.GetAccountLen(), v.GetAccount(), v.GetPwdLen(), v.GetPwd()) == "
                     "(1, 2, b'ab', 0, b'')\n"});
    for (const Case& c : cases)
    {
        // A refused packet ends the test here, since its check would then judge a record that was
        // not properly filled. A failed check, on the other hand, lets the rows after it run.
        ASSERT_EQ(Read(c.Packet), 1) << c.What;
        EXPECT_EQ(Script(c.Check), "") << c.What;
    }
}

TEST_F(GameServerToMapServer, ANumberListIsReadByIndexAndNeverPastItsEnd)
{
    // The last single byte, 3, is the count, and three signed numbers follow it.
    ASSERT_EQ(Read(Bytes().u8(1).u8(8).i32(-1).u8(1).u8(2).u8(3).i32(10).i32(-20).i32(0x7FFFFFFF)), 1);
    // The indexes 0 to 2 are held; 3 is the first one past the end and -1 the last one before the
    // start, and both raise instead of reading. The float is turned down earlier, when the
    // arguments are converted. It is called argument 2 there because the view itself is argument
    // 1.
    EXPECT_EQ(Script("v = G.IPY_MActiveEvent()\n"
                     "assert (v.GetEventID(), v.GetIsActive(), v.GetSelectMap(), v.GetMapListCount()) == (-1, 1, 2, 3)\n"
                     "assert [v.GetMapList(i) for i in range(3)] == [10, -20, 2147483647]\n" +
                     FailsWithZero("v.GetMapList(3)") + FailsWithZero("v.GetMapList(-1)") +
                     "try:\n"
                     "    v.GetMapList(1.0)\n"
                     "except TypeError as e:\n"
                     "    assert str(e) == \"in method 'IPY_MActiveEvent_GetMapList', argument 2 of type 'int'\", e\n"
                     "else:\n"
                     "    raise AssertionError('a float index was taken')\n"),
              "");
}

TEST_F(GameServerToMapServer, AListEntryIsCopiedIntoTheOneStaticEntryView)
{
    Bytes friends;
    // Player 40 with a 16-bit count of 2, then two entries of three numbers each: ID, value and
    // level.
    friends.u8(6).u8(1).i32(40).u16(2).i32(41).i32(100).i32(3).i32(42).i32(-200).i32(4);
    ASSERT_EQ(Read(friends), 1);
    // GetFriend(0) copies entry 0 into the shared record, so "first" reads 41. GetFriend(1)
    // overwrites that record and "first" now reads 42, so a script must take what it needs from
    // one entry before it asks for the next. Deleting the view is refused and dropping the proxies
    // frees nothing. A failed GetFriend(2) leaves the shared record at 41, as the last good call
    // set it.
    EXPECT_EQ(Script("v = G.IPY_MFriendInfo()\n"
                     "assert (v.GetPlayerID(), v.GetFriendCnt()) == (40, 2)\n"
                     "first = v.GetFriend(0)\n"
                     "assert isinstance(first, G.IPY_MPlayerFrendInfo)\n"
                     "assert (first.GetPlayerID(), first.GetFriendValue(), first.GetFriendLV()) == (41, 100, 3)\n"
                     "second = v.GetFriend(1)\n"
                     "# One shared entry: the first view now reads entry 1 too.\n"
                     "assert (first.GetPlayerID(), first.GetFriendValue(), first.GetFriendLV()) == (42, -200, 4)\n"
                     "assert G.IPY_MPlayerFrendInfo().GetPlayerID() == 42\n"
                     "# The same view each time, which the script does not own.\n"
                     "assert first.this == second.this\n"
                     "assert not first.this.own()\n"
                     "import _IPY_GameServerToMapServer as M\n" +
                     FailsWithZero("M.delete_IPY_MPlayerFrendInfo(first)") +
                     "assert first.GetPlayerID() == 42\n"
                     "del first, second\n"
                     "assert v.GetFriend(0).GetPlayerID() == 41\n" +
                     FailsWithZero("v.GetFriend(2)") +
                     "assert G.IPY_MPlayerFrendInfo().GetPlayerID() == 41\n"
                     "assert not hasattr(v, 'GetFriendList')\n"),
              "");

    ASSERT_EQ(Read(Bytes().u8(5).u8(2).u16(2).i32(7).u8(1).i32(-8).u8(250)), 1);
    // The last line depends on Python evaluating "and" from left to right: the call for entry 0
    // runs first and refills the shared record, and only then is t read, now as (7, 1).
    EXPECT_EQ(Script("v = G.IPY_GMFamilyTechInfo()\n"
                     "assert v.GetTechCount() == 2\n"
                     "t = v.GetTechInfoList(1)\n"
                     "assert (t.GetTechID(), t.GetTechLV()) == (-8, 250)\n"
                     "assert v.GetTechInfoList(0).this == t.this and (t.GetTechID(), t.GetTechLV()) == (7, 1)\n"),
              "");

    // A family war's IDs come to the scripts signed.
    Bytes wars;
    wars.u8(8).u8(2).u8(2);
    // 0x80000011 is 2147483665 unsigned and comes out as 2147483665 - 4294967296 = -2147483631.
    // The 33 letters v leave no room for a zero, so the name answers 32 of them.
    wars.u32(0x80000011u).u8(12).text("Oak", 33).u32(22).u8(200).raw(std::string(33, 'v'));
    wars.u32(5).u8(1).text("Elm", 33).u32(0xFFFFFFFFu).u8(2).text("Ash", 33);
    ASSERT_EQ(Read(wars), 1);
    EXPECT_EQ(Script("v = G.IPY_MInitFamilyWarFB()\n"
                     "assert v.GetFBList() == 2\n"
                     "w = v.GetFamilyFB(0)\n"
                     "assert (w.GetFamilyID(), w.GetFamilyLV(), w.GetFamilyName()) == (-2147483631, 12, b'Oak')\n"
                     "assert (w.GetVSFamilyID(), w.GetVSFamilyLV(), w.GetVSFamilyName()) == (22, 200, b'v' * 32)\n"
                     "w = v.GetFamilyFB(1)\n"
                     "assert (w.GetFamilyID(), w.GetVSFamilyID(), w.GetVSFamilyName()) == (5, -1, b'Ash')\n"),
              "");
}

TEST_F(GameServerToMapServer, ARefusedPacketNeverLetsAGetterReadPastWhatItHolds)
{
    LogCapture log;
    // Three friends said, one whole and one cut short came: the count stays
    // as it came, only the whole entry is held.
    Bytes friends;
    // An entry is 12 bytes. The first is whole, while of the second only the 4 bytes of its ID are
    // there and of the third nothing.
    friends.u8(6).u8(1).i32(40).u16(3).i32(41).i32(100).i32(3).i32(42);
    ASSERT_EQ(Read(friends), 0);
    // The entry getter is bounded by the entries held, not by the count: GetFriendCnt says 3, but
    // index 1 already raises. A script that loops up to the count after a refused packet gets a
    // RuntimeError, not bytes from beyond the list.
    EXPECT_EQ(Script("v = G.IPY_MFriendInfo()\n"
                     "assert (v.GetPlayerID(), v.GetFriendCnt()) == (40, 3)\n"
                     "assert v.GetFriend(0).GetPlayerID() == 41\n" +
                     FailsWithZero("v.GetFriend(1)") + FailsWithZero("v.GetFriend(2)")),
              "");
    // A counted text that runs past the packet: its length as it came, none
    // of its bytes.
    ASSERT_EQ(Read(Bytes().u8(6).u8(3).u8(1).u32(77).u8(2).raw("cb").u32(10).raw("abc")), 0);
    // The name stands before the cut and is kept. The result says 10 bytes with 3 present, so its
    // length reads 10 while the text is empty; the length alone doesn't tell how much text there
    // is.
    EXPECT_EQ(Script("v = G.IPY_MQueryPlayerPosResult()\n"
                     "assert (v.GetCallName(), v.GetResultLen(), v.GetResult()) == (b'cb', 10, b'')\n"),
              "");
    // A fixed record with a byte over reads as cleared.
    ASSERT_EQ(Read(Bytes().u8(2).u8(1).i32(1).i32(2).u8(3).u8(4)), 1);
    // The same packet was taken a moment ago and left the team ID at 2. One more byte makes it a
    // refusal, and the 0 read below shows that the earlier values are wiped and don't linger.
    ASSERT_EQ(Read(Bytes().u8(2).u8(1).i32(1).i32(2).u8(3).u8(4).u8(0)), 0);
    EXPECT_EQ(Script("assert G.IPY_MTeamRefresh().GetTeamID() == 0\n"), "");
}

TEST_F(GameServerToMapServer, AViewHoldsNothingAndAKindNeverSentReadsZero)
{
    // Kinds that no packet of this test filled.
    EXPECT_EQ(Script("assert G.IPY_MOnWeek().GetTime() == b''\n"
                     "assert G.IPY_MTruckMsg().GetPlayerID() == 0\n"
                     "assert G.IPY_MInitFamilyWarFB().GetFBList() == 0\n" +
                     FailsWithZero("G.IPY_MInitFamilyWarFB().GetFamilyFB(0)")),
              "");
    ASSERT_EQ(Read(Bytes().u8(3).u8(1).i32(31).u8(2)), 1);
    // Both views read the one record, so deleting the first takes nothing from the second. The
    // low-level getter checks the kind of view it is given: another kind is a TypeError, while
    // None gets past that check and fails with RuntimeError(0).
    EXPECT_EQ(Script("a = G.IPY_MTruckRefresh()\n"
                     "b = G.IPY_MTruckRefresh()\n"
                     "assert a.GetTruckID() == b.GetTruckID() == 31\n"
                     "del a\n"
                     "assert b.GetTruckState() == 2\n"
                     "import _IPY_GameServerToMapServer as M\n"
                     "try:\n"
                     "    M.IPY_MTruckRefresh_GetTruckID(G.IPY_MTruckMsg())\n"
                     "except TypeError as e:\n"
                     "    assert \"argument 1 of type 'IPY_MTruckRefresh *'\" in str(e), e\n"
                     "else:\n"
                     "    raise AssertionError('another view was read')\n" +
                     FailsWithZero("M.IPY_MTruckRefresh_GetTruckID(None)")),
              "");
}

TEST_F(GameServerToMapServer, AnAccessorHandsOutTheStaticRecord)
{
    // The addresses are taken in C++ and compared with what Python's int() makes of the handles,
    // which proves that no copy is handed out. A handle carries the record's type name but none of
    // its fields; those are read through the views.
    const auto address = reinterpret_cast<uintptr_t>(&ServerPackCatalogue::Static<tagMTeamRefresh>());
    const auto entry = reinterpret_cast<uintptr_t>(&ServerPackCatalogue::Static<tagMPlayerFrendInfo>());
    EXPECT_EQ(Script("h = G.GettagMTeamRefresh()\n"
                     "assert int(h) == " + std::to_string(address) + "\n"
                     "assert str(h).endswith('_p_tagMTeamRefresh'), str(h)\n"
                     "assert not hasattr(h, 'PlayerID')\n"
                     "assert int(G.GettagMPlayerFrendInfo()) == " + std::to_string(entry) + "\n"),
              "");
}

TEST_F(GameServerToMapServer, EveryRecordHasItsAccessorAndAGetterPerField)
{
    // For every row of the GameServer packet table and the three list entries:
    // the accessor Gettag<Name>, the view IPY_<Name less tag> and exactly one
    // getter per field but the head, named after the field unless renamed.
    const std::map<std::string, std::string> renamed = {{"tagMFriendInfo.FriendList", "GetFriend"}};
    // The text of a Python dictionary, from each record's name to the list of its getters. It is
    // built from the layouts themselves, so a field added to a record is expected in the module
    // without a change here, apart from the total further down.
    std::string expected = "expected = {\n";
    int getters = 0;
    auto add = [&](const tagRecordLayout& layout) {
        const std::string name = layout.Name;
        expected += "  '" + name + "': [";
        for (int i = 0; i < layout.FieldCount; ++i)
        {
            const tagRecordField& f = layout.Fields[i];
            // The head fields are skipped: the views have no getter for them, and the exact
            // comparison below would fail if one were listed.
            if (f.Flags & RecordFieldHead)
                continue;
            // The key is record and field together, so a rename holds for that one record.
            // FriendList of tagMFriendInfo becomes GetFriend; a field of the same name elsewhere
            // would keep its plain getter name.
            const auto re = renamed.find(name + "." + f.Name);
            expected += "'" + (re != renamed.end() ? re->second : "Get" + std::string(f.Name)) + "', ";
            ++getters;
        }
        expected += "],\n";
    };
    for (int slot = 0; slot < ServerPackTable::PackCount; ++slot)
        add(ServerPackTable::Row(slot).Layout());
    // The list entries are no packets of their own and so have no row in the table; they are added
    // by hand.
    add(tagGMTechInfo::Layout());
    add(tagMPlayerFrendInfo::Layout());
    add(tagMFamilyWarFB::Layout());
    expected += "}\n";
    // A fixed total, because the module is compared with the layouts: a field lost from both at
    // once would otherwise go unnoticed.
    EXPECT_EQ(getters, 131);
    // 46 is the number of distinct names, the table's rows plus the three entries; a name listed
    // twice would fold into one key and fail here. record[3:] drops "tag", so tagMTeamRefresh is
    // looked up as IPY_MTeamRefresh. Comparing sorted lists catches a getter too many as well as a
    // missing one.
    EXPECT_EQ(Script(expected +
                     "assert len(expected) == 46\n"
                     "import _IPY_GameServerToMapServer as M\n"
                     "accessors = [n for n in dir(M) if n.startswith('Gettag')]\n"
                     "assert sorted(accessors) == sorted('Get' + r for r in expected), accessors\n"
                     "for record, getters in expected.items():\n"
                     "    view = getattr(G, 'IPY_' + record[3:])\n"
                     "    have = sorted(n for n in dir(view) if n.startswith('Get'))\n"
                     "    assert have == sorted(getters), (record, have, getters)\n"
                     "    handle = getattr(G, 'Get' + record)()\n"
                     "    assert str(handle).endswith('_p_' + record), (record, str(handle))\n"
                     "    view()\n"),
              "");
}
