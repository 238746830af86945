// The GameServer packet records of every group, read through the server
// scripts' reader from bytes written out here, field by field: fixed records,
// fixed texts whose last byte is forced to 0, counted texts and lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameServerPack/ServerPackCatalogue.h"
#include "GameLogic/GameServerPack/ServerPackRecords.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// Read and Got work as a pair: the first fills the catalogue's record for the packet's group and
// type, the second shows it. Tests that read one type twice rely on this, as the second packet has
// to replace what the first one left.
class ServerPackRecords : public ::testing::Test
{
protected:
    // Done once for the whole suite, ahead of its tests, since Read finds the record's reader
    // through the dispatch.
    static void SetUpTestSuite() { ServerPackCatalogue::RegisterReaders(); }

    // Reads a packet held in a buffer of exactly its size, so that a read past
    // its end is caught by the sanitizers.
    static BYTE Read(const Bytes& packet)
    {
        std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
        ServerPythonPacketParse parse;
        return parse.OnRecvPacket(9, exact.data(), static_cast<int32_t>(exact.size()));
    }

    // The reference is to the shared record and not to a copy. It follows later reads of that
    // type, so values to be checked have to be looked at before the next such packet.
    template <typename Record>
    static const Record& Got()
    {
        return ServerPackCatalogue::Static<Record>();
    }
};

// Fills a fixed text to its last byte, leaving no 0 in it, to see where the reader ends the text.
std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}
} // namespace

TEST_F(ServerPackRecords, Group1TimeRecordsHoldTwentyNineCharactersAtMost)
{
    struct Case
    {
        BYTE Type;
        // A plain function pointer lets records of different types share one table; lambdas
        // without captures convert to it. It is called after the read and so returns the text of
        // the packet just read.
        const char* (*Time)();
    };
    const Case cases[] = {
        {1, [] { return static_cast<const char*>(Got<tagMOnDay>().Time); }},
        {2, [] { return static_cast<const char*>(Got<tagMOnWeek>().Time); }},
        {3, [] { return static_cast<const char*>(Got<tagMOnMonth>().Time); }},
        {4, [] { return static_cast<const char*>(Got<tagMOnYear>().Time); }},
        {6, [] { return static_cast<const char*>(Got<tagMOnHour>().Time); }},
        {9, [] { return static_cast<const char*>(Got<tagMOnAllMapServerInitOK>().Time); }},
        {18, [] { return static_cast<const char*>(Got<tagMOnTimeSync>().Time); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Type));
        Bytes when;
        when.u8(1).u8(c.Type).text("2027-03-04 05:06:07", 30);
        // Checks the packet built here before the reader sees it: 2 bytes of head and 30 of text.
        // A slip in the building then shows as such and not as a refusal.
        ASSERT_EQ(when.size(), 32);
        ASSERT_EQ(Read(when), 1);
        EXPECT_STREQ(c.Time(), "2027-03-04 05:06:07");

        Bytes full;
        // Thirty characters leave no room for a closing 0 in the packet.
        full.u8(1).u8(c.Type).raw(Repeat('9', 30));
        ASSERT_EQ(Read(full), 1);
        // The thirtieth 9 gives way to the 0. Were it kept, building the string would run on past
        // the end of the field.
        EXPECT_EQ(std::string(c.Time()), Repeat('9', 29)) << "the last byte is forced to 0";
    }
}

TEST_F(ServerPackRecords, Group1NoticesRatesMissionsAndSaves)
{
    ASSERT_EQ(Read(Bytes().u8(1).u8(5).u8(7)), 1);
    EXPECT_EQ(Got<tagMGameServerInitOK>().Type, 7);
    // A negative rate shows that the four bytes are read as a signed number.
    ASSERT_EQ(Read(Bytes().u8(1).u8(7).i32(-150)), 1);
    EXPECT_EQ(Got<tagMExpRateChange>().ExpRate, -150);
    ASSERT_EQ(Read(Bytes().u8(1).u8(16).i32(3001).u8(2).i32(-9)), 1);
    EXPECT_EQ(Got<tagMMissionPub>().MissionID, 3001);
    EXPECT_EQ(Got<tagMMissionPub>().MissinoPubType, 2);
    EXPECT_EQ(Got<tagMMissionPub>().PubID, -9);
    ASSERT_EQ(Read(Bytes().u8(1).u8(17).u8(1)), 1);
    EXPECT_EQ(Got<tagMSavePlayer>().Type, 1);
    // 255 is the largest value of the byte and would come out as -1 if the field were signed.
    ASSERT_EQ(Read(Bytes().u8(1).u8(20).u8(255)), 1);
    EXPECT_EQ(Got<tagMPlayerGameServerInitOK>().Type, 255);
    ASSERT_EQ(Read(Bytes().u8(1).u8(21).u8(3)), 1);
    EXPECT_EQ(Got<tagPlayerRouteServerInitOK>().Type, 3);
}

TEST_F(ServerPackRecords, Group1ActiveEventListsItsMaps)
{
    Bytes event;
    // The three maps are an ordinary number, a negative one and the largest signed one, so the
    // width and sign of the entries are both tested. The size is 9 + 3 * 4 = 21.
    event.u8(1).u8(8).i32(77).u8(1).u8(0).u8(3).i32(10001).i32(-2).i32(0x7FFFFFFF);
    ASSERT_EQ(event.size(), 21);
    ASSERT_EQ(Read(event), 1);
    const tagMActiveEvent& e = Got<tagMActiveEvent>();
    EXPECT_EQ(e.EventID, 77);
    EXPECT_EQ(e.IsActive, 1);
    EXPECT_EQ(e.SelectMap, 0);
    EXPECT_EQ(e.MapListCount, 3);
    EXPECT_EQ(e.MapList, (std::vector<int32_t>{10001, -2, 0x7FFFFFFF}));

    // Follows a packet with three maps into the same record, so an empty list here also proves
    // that the old maps are gone.
    ASSERT_EQ(Read(Bytes().u8(1).u8(8).i32(5).u8(0).u8(1).u8(0)), 1);
    EXPECT_EQ(Got<tagMActiveEvent>().MapListCount, 0);
    EXPECT_TRUE(Got<tagMActiveEvent>().MapList.empty());
}

TEST_F(ServerPackRecords, Group1CountedTextsKeepEveryByte)
{
    // The length 4 is given because a string made from the literal alone would stop at the 0 and
    // hold just "a".
    const std::string withNul("a\0b\xff", 4);
    ASSERT_EQ(Read(Bytes().u8(1).u8(19).u16(4).raw(withNul)), 1);
    EXPECT_EQ(Got<tagMBroadcastMsg>().MsgLen, 4);
    EXPECT_EQ(Got<tagMBroadcastMsg>().Msg, withNul);

    // A length of 0 is a whole packet of 4 bytes, not a short one, and it must wipe the text of
    // the read before.
    ASSERT_EQ(Read(Bytes().u8(1).u8(19).u16(0)), 1);
    EXPECT_EQ(Got<tagMBroadcastMsg>().MsgLen, 0);
    EXPECT_TRUE(Got<tagMBroadcastMsg>().Msg.empty());

    const std::string data("\0\1\2\0\3", 5);
    // The length takes four bytes here, against two in the broadcast and one in the player's name
    // below. With the wrong width the text would begin at the wrong byte.
    ASSERT_EQ(Read(Bytes().u8(1).u8(22).u32(5).raw(data)), 1);
    EXPECT_EQ(Got<tagMGeneralPack>().DataLen, 5u);
    EXPECT_EQ(Got<tagMGeneralPack>().Data, data);

    // The 0 after the name is counted in the 6 and stays in the text: counted texts are not cut at
    // a 0, unlike the fixed ones.
    ASSERT_EQ(Read(Bytes().u8(1).u8(23).u8(6).raw(std::string("Wanda\0", 6))), 1);
    EXPECT_EQ(Got<tagMUpdatePlayerName>().NewNameLen, 6);
    EXPECT_EQ(Got<tagMUpdatePlayerName>().NewName, std::string("Wanda\0", 6));
}

TEST_F(ServerPackRecords, Groups2And3TeamsAndTrucks)
{
    // Two numbers of four bytes and two of one. The values all differ, so two fields that changed
    // places would be noticed.
    ASSERT_EQ(Read(Bytes().u8(2).u8(1).i32(-1).i32(40000).u8(2).u8(9)), 1);
    const tagMTeamRefresh& t = Got<tagMTeamRefresh>();
    EXPECT_EQ(t.PlayerID, -1);
    EXPECT_EQ(t.TeamID, 40000);
    EXPECT_EQ(t.TeamType, 2);
    EXPECT_EQ(t.TeamLV, 9);

    ASSERT_EQ(Read(Bytes().u8(3).u8(1).i32(12).u8(4)), 1);
    EXPECT_EQ(Got<tagMTruckRefresh>().TruckID, 12);
    EXPECT_EQ(Got<tagMTruckRefresh>().TruckState, 4);
    ASSERT_EQ(Read(Bytes().u8(3).u8(2).i32(13).u8(5)), 1);
    EXPECT_EQ(Got<tagMTruckMsg>().PlayerID, 13);
    EXPECT_EQ(Got<tagMTruckMsg>().Type, 5);
    // All three numbers are signed, and -16 in the last one also shows that the reading has not
    // slipped along the way.
    ASSERT_EQ(Read(Bytes().u8(3).u8(3).i32(14).i32(15).i32(-16)), 1);
    EXPECT_EQ(Got<tagMTruckRefreshAnswer>().PlayerID, 14);
    EXPECT_EQ(Got<tagMTruckRefreshAnswer>().TruckID, 15);
    EXPECT_EQ(Got<tagMTruckRefreshAnswer>().MapID, -16);
    ASSERT_EQ(Read(Bytes().u8(3).u8(5).i32(17).u8(6)), 1);
    EXPECT_EQ(Got<tagMPlayerTruckStateRefresh>().PlayerID, 17);
    EXPECT_EQ(Got<tagMPlayerTruckStateRefresh>().State, 6);
}

TEST_F(ServerPackRecords, Group4EventsPaymentsDropsCoinsAndOrders)
{
    ASSERT_EQ(Read(Bytes().u8(4).u8(1).i32(21).u8(1)), 1);
    EXPECT_EQ(Got<tagMLeaveEvent>().PlayerID, 21);
    EXPECT_EQ(Got<tagMLeaveEvent>().Type, 1);
    // The byte stands between two numbers of four bytes, so Money starts at offset 7. Padding a
    // compiler might put there must not be counted.
    ASSERT_EQ(Read(Bytes().u8(4).u8(2).i32(22).u8(3).i32(-500)), 1);
    EXPECT_EQ(Got<tagMPayMoney>().PlayerID, 22);
    EXPECT_EQ(Got<tagMPayMoney>().MoneyType, 3);
    EXPECT_EQ(Got<tagMPayMoney>().Money, -500);
    // In the packet CanDrop comes before ItemID, which puts ItemID at offset 3.
    ASSERT_EQ(Read(Bytes().u8(4).u8(3).u8(1).i32(50061).u8(2)), 1);
    EXPECT_EQ(Got<tagMForbiddenDrop>().CanDrop, 1);
    EXPECT_EQ(Got<tagMForbiddenDrop>().ItemID, 50061);
    EXPECT_EQ(Got<tagMForbiddenDrop>().DropFunctionType, 2);
    ASSERT_EQ(Read(Bytes().u8(4).u8(4).u8(8)), 1);
    EXPECT_EQ(Got<tagMClearForbiddenDrop>().Type, 8);

    // PlayerID is unsigned in this record, while other records of the group hold it signed;
    // 0x80000001 would turn negative there. The text has a 0 in its middle and must keep all 3
    // bytes.
    ASSERT_EQ(Read(Bytes().u8(4).u8(5).u32(0x80000001).u32(1000).u32(0xFFFFFFFF).u8(3).raw(std::string("x\0y", 3))), 1);
    const tagPlayerCoinToGold& c = Got<tagPlayerCoinToGold>();
    EXPECT_EQ(c.PlayerID, 0x80000001u);
    EXPECT_EQ(c.Coin, 1000u);
    EXPECT_EQ(c.PrizeCoin, 0xFFFFFFFFu);
    EXPECT_EQ(c.AppendixLen, 3);
    EXPECT_EQ(c.Appendix, std::string("x\0y", 3));

    ASSERT_EQ(Read(Bytes().u8(4).u8(6).u32(0x90000000).text("ORD-1", 40)), 1);
    EXPECT_EQ(Got<tagLMUpdataLastOrderId>().PlayerID, 0x90000000u);
    EXPECT_STREQ(Got<tagLMUpdataLastOrderId>().OrderId, "ORD-1");
    // Same rule as for the times, with another width: of 40 characters 39 remain.
    ASSERT_EQ(Read(Bytes().u8(4).u8(6).u32(1).raw(Repeat('o', 40))), 1);
    EXPECT_EQ(std::string(Got<tagLMUpdataLastOrderId>().OrderId), Repeat('o', 39));
}

TEST_F(ServerPackRecords, Group5FamiliesAndTechs)
{
    Bytes family;
    // FamilyLV is 300, too much for one byte, which shows that it is read from two. The name fills
    // 33 bytes whatever its length, so FamilyMemberLV always starts at offset 45.
    family.u8(5).u8(1).u32(1).u32(0xA0000002).u16(300).text("Oaks", 33).u8(4).u32(0x80000000).u32(6);
    // Gives the ten extras the values 0x11111111 to 0xAAAAAAAA, each with its own digit, so that a
    // field read from its neighbour's place stands out.
    for (DWORD extra = 1; extra <= 10; ++extra)
        family.u32(extra * 0x11111111u);
    // 2 + 4 + 4 + 2 + 33 + 1 + 4 + 4 + 10 * 4 = 94.
    ASSERT_EQ(family.size(), 94);
    ASSERT_EQ(Read(family), 1);
    const tagMFamilyRefresh& f = Got<tagMFamilyRefresh>();
    EXPECT_EQ(f.PlayerID, 1u);
    EXPECT_EQ(f.FamilyID, 0xA0000002u);
    EXPECT_EQ(f.FamilyLV, 300);
    EXPECT_STREQ(f.FamilyName, "Oaks");
    EXPECT_EQ(f.FamilyMemberLV, 4);
    EXPECT_EQ(f.FamilyMoney, 0x80000000u);
    EXPECT_EQ(f.LastWeekFamilyActiveValue, 6u);
    EXPECT_EQ(f.Extra1, 0x11111111u);
    EXPECT_EQ(f.Extra2, 0x22222222u);
    EXPECT_EQ(f.Extra9, 0x99999999u);
    EXPECT_EQ(f.Extra10, 0xAAAAAAAAu);
    // The name begins at 12, after the head (2), the two IDs (8) and the level (2). All 33 bytes
    // are overwritten in place, so the size stays 94 and the packet is still accepted.
    family.b.replace(12, 33, Repeat('n', 33));
    ASSERT_EQ(Read(family), 1);
    EXPECT_EQ(std::string(Got<tagMFamilyRefresh>().FamilyName), Repeat('n', 32));

    // Entries are 5 bytes with nothing between them: the second TechID starts at offset 9, right
    // after the first TechLV.
    ASSERT_EQ(Read(Bytes().u8(5).u8(2).u16(2).i32(101).u8(3).i32(-102).u8(255)), 1);
    const tagGMFamilyTechInfo& techs = Got<tagGMFamilyTechInfo>();
    EXPECT_EQ(techs.TechCount, 2);
    ASSERT_EQ(techs.TechInfoList.size(), 2u);
    EXPECT_EQ(techs.TechInfoList[0].TechID, 101);
    EXPECT_EQ(techs.TechInfoList[0].TechLV, 3);
    EXPECT_EQ(techs.TechInfoList[1].TechID, -102);
    EXPECT_EQ(techs.TechInfoList[1].TechLV, 255);

    ASSERT_EQ(Read(Bytes().u8(5).u8(3).i32(-7)), 1);
    EXPECT_EQ(Got<tagGMDelFamilyTech>().TechID, -7);
}

TEST_F(ServerPackRecords, Group6FriendsAndPositionQueries)
{
    // An entry is three signed numbers, 12 bytes, so two of them after the 8 bytes before the list
    // make 32.
    ASSERT_EQ(Read(Bytes().u8(6).u8(1).i32(31).u16(2).i32(1).i32(-2).i32(3).i32(4).i32(5).i32(6)), 1);
    const tagMFriendInfo& friends = Got<tagMFriendInfo>();
    EXPECT_EQ(friends.PlayerID, 31);
    EXPECT_EQ(friends.FriendCnt, 2);
    ASSERT_EQ(friends.FriendList.size(), 2u);
    EXPECT_EQ(friends.FriendList[0].PlayerID, 1);
    EXPECT_EQ(friends.FriendList[0].FriendValue, -2);
    EXPECT_EQ(friends.FriendList[0].FriendLV, 3);
    EXPECT_EQ(friends.FriendList[1].PlayerID, 4);
    EXPECT_EQ(friends.FriendList[1].FriendLV, 6);

    Bytes query;
    // The command's length has no fixed place: it comes after the name, here at offset 16 because
    // the name takes 4 bytes. Reading CmdLen as 3 shows that the reader moved on by CallNameLen.
    query.u8(6).u8(2).u32(0x80000007).u8(2).u32(0xFFFFFFFE).u8(4).raw("Call").u32(3).raw(std::string("a\0c", 3));
    // 16 is what the packet has without its texts: 2 + 4 + 1 + 4 + 1 + 4.
    ASSERT_EQ(query.size(), 16 + 4 + 3);
    ASSERT_EQ(Read(query), 1);
    const tagMQueryPlayerPos& q = Got<tagMQueryPlayerPos>();
    EXPECT_EQ(q.SrcPlayerID, 0x80000007u);
    EXPECT_EQ(q.QueryType, 2);
    EXPECT_EQ(q.QueryID, 0xFFFFFFFEu);
    EXPECT_EQ(q.CallNameLen, 4);
    EXPECT_EQ(q.CallName, "Call");
    EXPECT_EQ(q.CmdLen, 3u);
    EXPECT_EQ(q.Cmd, std::string("a\0c", 3));

    // An empty first text takes only its length byte; the length of the result follows at once and
    // must still be found.
    ASSERT_EQ(Read(Bytes().u8(6).u8(3).u8(1).u32(9).u8(0).u32(2).raw("ok")), 1);
    const tagMQueryPlayerPosResult& r = Got<tagMQueryPlayerPosResult>();
    EXPECT_EQ(r.QueryType, 1);
    EXPECT_EQ(r.QueryID, 9u);
    EXPECT_EQ(r.CallNameLen, 0);
    EXPECT_TRUE(r.CallName.empty());
    EXPECT_EQ(r.ResultLen, 2u);
    EXPECT_EQ(r.Result, "ok");
}

TEST_F(ServerPackRecords, Groups7And8MailFamilyWarsAndDungeons)
{
    // MailID is 40 bytes without a 0. The numbers after it are right only if the reader moves on
    // by the full width of the field and not by the 39 characters it keeps.
    ASSERT_EQ(Read(Bytes().u8(7).u8(1).raw(Repeat('m', 40)).i32(-41).u8(1)), 1);
    EXPECT_EQ(std::string(Got<tagMCanSendPackAnswerResult>().MailID), Repeat('m', 39));
    EXPECT_EQ(Got<tagMCanSendPackAnswerResult>().PlayerID, -41);
    EXPECT_EQ(Got<tagMCanSendPackAnswerResult>().Result, 1);

    ASSERT_EQ(Read(Bytes().u8(8).u8(1).u8(2)), 1);
    EXPECT_EQ(Got<tagMLeaveFB>().Type, 2);

    Bytes wars;
    // One entry of 4 + 1 + 33 + 4 + 1 + 33 = 76 bytes follows the count. The first name is short
    // and padded, the second fills its field, so both cases are tested inside a list.
    wars.u8(8).u8(2).u8(1).u32(0x80000011).u8(12).text("Oak", 33).u32(22).u8(200).raw(Repeat('v', 33));
    ASSERT_EQ(wars.size(), 3 + 76);
    ASSERT_EQ(Read(wars), 1);
    const tagMInitFamilyWarFB& w = Got<tagMInitFamilyWarFB>();
    // FBList is the number of entries, not the entries themselves; those are in FamilyFB.
    EXPECT_EQ(w.FBList, 1);
    ASSERT_EQ(w.FamilyFB.size(), 1u);
    EXPECT_EQ(w.FamilyFB[0].FamilyID, 0x80000011u);
    EXPECT_EQ(w.FamilyFB[0].FamilyLV, 12);
    EXPECT_STREQ(w.FamilyFB[0].FamilyName, "Oak");
    EXPECT_EQ(w.FamilyFB[0].VSFamilyID, 22u);
    EXPECT_EQ(w.FamilyFB[0].VSFamilyLV, 200);
    EXPECT_EQ(std::string(w.FamilyFB[0].VSFamilyName), Repeat('v', 32));
    // With a count of 0 the head and count are the whole packet, and the entry read just before
    // must be gone.
    ASSERT_EQ(Read(Bytes().u8(8).u8(2).u8(0)), 1);
    EXPECT_TRUE(Got<tagMInitFamilyWarFB>().FamilyFB.empty());

    ASSERT_EQ(Read(Bytes().u8(8).u8(3).i32(51).i32(-52)), 1);
    EXPECT_EQ(Got<tagMFamilyWarEnd>().FamilyID, 51);
    EXPECT_EQ(Got<tagMFamilyWarEnd>().VSFamilyID, -52);

    // The first name comes without a 0 and must neither run into the VSFamilyID behind it nor
    // shift it.
    ASSERT_EQ(Read(Bytes().u8(8).u8(4).i32(61).raw(Repeat('f', 33)).i32(62).text("Ash", 33)), 1);
    const tagMRequestFamilyWar& req = Got<tagMRequestFamilyWar>();
    EXPECT_EQ(req.FamilyID, 61);
    EXPECT_EQ(std::string(req.FamilyName), Repeat('f', 32));
    EXPECT_EQ(req.VSFamilyID, 62);
    EXPECT_STREQ(req.VSFamilyName, "Ash");

    ASSERT_EQ(Read(Bytes().u8(8).u8(5).u8(4)), 1);
    EXPECT_EQ(Got<tagMOpenAnswerFB>().Type, 4);
    ASSERT_EQ(Read(Bytes().u8(8).u8(6).i32(100).i32(200).i32(-300).i32(400)), 1);
    const tagMPlayerCountByCountry& n = Got<tagMPlayerCountByCountry>();
    EXPECT_EQ(n.Country1Count, 100);
    EXPECT_EQ(n.Country2Count, 200);
    EXPECT_EQ(n.Country3Count, -300);
    EXPECT_EQ(n.CountryOtherCount, 400);
}

TEST_F(ServerPackRecords, Group9MergeAnswersReadAndWrite)
{
    Bytes registered;
    registered.u8(9).u8(1).u8(2).u32(3).raw("bad").u8(4).raw("acc1").u8(2).raw("pw");
    // 9 is the size with all texts empty: head 2, Result 1, the error's length 4, and one byte
    // each for the lengths of account and password.
    ASSERT_EQ(registered.size(), 9 + 3 + 4 + 2);
    ASSERT_EQ(Read(registered), 1);
    const tagGMMergeRegisterPlayerResult& r = Got<tagGMMergeRegisterPlayerResult>();
    EXPECT_EQ(r.Result, 2);
    EXPECT_EQ(r.ErrorMsgLen, 3u);
    EXPECT_EQ(r.ErrorMsg, "bad");
    EXPECT_EQ(r.AccountLen, 4);
    EXPECT_EQ(r.Account, "acc1");
    EXPECT_EQ(r.PwdLen, 2);
    EXPECT_EQ(r.Pwd, "pw");

    Bytes account;
    // The packet ends with the password's length of 0. That byte has to be there even when no
    // password follows.
    account.u8(9).u8(2).u8(1).u8(3).raw("abc").u8(0);
    ASSERT_EQ(Read(account), 1);
    EXPECT_EQ(Got<tagGMMergeQueryNewAccountResult>().Account, "abc");
    EXPECT_TRUE(Got<tagGMMergeQueryNewAccountResult>().Pwd.empty());

    // The merge path builds the answers itself and dispatches their bytes.
    tagGMMergeQueryNewAccountResult query;
    query.Result = 7;
    // Only the account is set; the length bytes expected below come from the record, as the test
    // never fills them in.
    query.SetAccount("abc");
    // 2 + 1 + 1 + 3 + 1 = 8: the password that was not set still takes its length byte.
    EXPECT_EQ(query.GetLength(), 8);
    // The group and type at the front are also the record's own work. These are the bytes that the
    // reader takes above, apart from Result.
    EXPECT_EQ(query.GetBuffer(), Bytes().u8(9).u8(2).u8(7).u8(3).raw("abc").u8(0).b);

    tagGMMergeRegisterPlayerResult reg;
    reg.Result = 1;
    // The 0 belongs to the message, so its written length must be 2; measured up to the first 0 it
    // would be 1.
    reg.SetErrorMsg(std::string("e\0", 2));
    reg.SetAccount("me");
    reg.SetPwd("secret");
    EXPECT_EQ(reg.GetLength(), 9 + 2 + 2 + 6);
    // The whole buffer is compared, so the order of the texts and the widths of their lengths are
    // fixed here: four bytes for the message, one each for account and password.
    EXPECT_EQ(reg.GetBuffer(),
              Bytes().u8(9).u8(1).u8(1).u32(2).raw(std::string("e\0", 2)).u8(2).raw("me").u8(6).raw("secret").b);
}
