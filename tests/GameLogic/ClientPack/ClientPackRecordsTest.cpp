// The client packet records of every group, read through the scripts' decoder
// from bytes written out here, field by field: fixed records, fixed texts
// whose last byte is forced to 0, texts and lists whose length is a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/ClientPack/ClientPackCatalogue.h"
#include "GameLogic/ClientPack/ClientPackRecords.h"
#include "ShareDefine/PythonPacketParse.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// Each test writes a packet by hand, decodes it and compares the fields. Neighbouring fields
// mostly get different values, so a wrong width, order or sign in a record shows up as a wrong
// number.
class ClientPackRecords : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientPackCatalogue::RegisterReaders(); }

    // Decodes a packet held in a buffer of exactly its size, so that a read
    // past its end is caught by the sanitizers.
    static BYTE Decode(const Bytes& packet)
    {
        std::vector<BYTE> exact(packet.data(), packet.data() + packet.size());
        // The parser lives for this one call. What it decoded stays behind in the catalogue's
        // static record, where Got finds it.
        PythonPacketParse parse;
        return parse.OnRecvPacket(9, exact.data(), static_cast<int32_t>(exact.size()));
    }

    // Returns a reference to the one static instance of the record. The next packet of the same
    // type overwrites it, so a reference kept in a test must be used before that packet is
    // decoded.
    template <typename Record>
    static const Record& Got()
    {
        return ClientPackCatalogue::Static<Record>();
    }
};

// Fills a text field to its last byte with no zero in it, the case in which the reader has to
// force the terminator.
std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}
} // namespace

TEST_F(ClientPackRecords, Group1LoginRolesAndAccount)
{
    Bytes login;
    // The closing text is built with an explicit length of 5; from the bare literal, std::string
    // would stop at the zero inside and hold just "ex".
    login.u8(1).u8(1).u8(2).text("account", 65).text("secret", 33).u32(0x80000001).u8(3).text("00-11", 18)
        .text("app", 20).u32(77).text("2027", 20).u8(1).u32(4000000000u).u8(1).u16(5).raw(std::string("ex\0tr", 5));
    // Checks the hand-written bytes before the decoder sees them: 176 up to and including the
    // text's length, then five of text. A slip in the packet then fails here and not as a puzzling
    // field value.
    ASSERT_EQ(login.size(), 181);
    ASSERT_EQ(Decode(login), 1);
    const tagCPlayerLogin& l = Got<tagCPlayerLogin>();
    EXPECT_EQ(l.IDType, 2);
    EXPECT_STREQ(l.AccID, "account");
    EXPECT_STREQ(l.Password, "secret");
    // The top bit is set, so a field read as signed would come out negative. The ServerID below,
    // above 2147483647, tests the same.
    EXPECT_EQ(l.Version, 0x80000001u);
    EXPECT_EQ(l.LineNO, 3);
    EXPECT_STREQ(l.AppID, "app");
    EXPECT_EQ(l.AccountID, 77u);
    EXPECT_EQ(l.ServerID, 4000000000u);
    EXPECT_EQ(l.ExtraLen, 5);
    EXPECT_EQ(l.Extra, std::string("ex\0tr", 5));

    // 65 letters: the last one is the forced terminator.
    Bytes longName = login;
    // The account name starts at offset 3, behind the two head bytes and the ID type. Replacing 65
    // bytes with 65 leaves the later fields where they were.
    longName.b.replace(3, 65, Repeat('a', 65));
    ASSERT_EQ(Decode(longName), 1);
    EXPECT_EQ(std::string(Got<tagCPlayerLogin>().AccID), Repeat('a', 64));

    Bytes choose;
    choose.u8(1).u8(2).i32(-5);
    ASSERT_EQ(Decode(choose), 1);
    EXPECT_EQ(Got<tagCChooseRole>().PlayerID, -5);

    Bytes password;
    // Nothing but zeros follows the head. The packet is still whole, and its texts come out empty.
    password.u8(1).u8(20).u8(0).u8(0).u8(0);
    ASSERT_EQ(Decode(password), 1);
    EXPECT_TRUE(Got<tagCChangePassword>().OldPsw.empty());
    EXPECT_TRUE(Got<tagCChangePassword>().PswLV2.empty());

    Bytes access;
    access.u8(1).u8(36).text("token", 256).text("mac", 18).u32(9).u8(4);
    // 2 for the head, 256 for the token, 18, 4 and 1 make 281.
    ASSERT_EQ(access.size(), 281);
    ASSERT_EQ(Decode(access), 1);
    EXPECT_STREQ(Got<tagCAccessLogin>().AccessToken, "token");
    EXPECT_EQ(Got<tagCAccessLogin>().LineNO, 4);

    Bytes note;
    // The data begins with a zero byte. Read as a C string it would be empty; taken by its length
    // it keeps all three bytes.
    note.u8(1).u8(33).u32(0xFFFFFFFF).u16(3).raw(std::string("\0a\0", 3));
    ASSERT_EQ(Decode(note), 1);
    EXPECT_EQ(Got<tagCClientUserNote>().Key, 0xFFFFFFFFu);
    EXPECT_EQ(Got<tagCClientUserNote>().Data, std::string("\0a\0", 3));
}

TEST_F(ClientPackRecords, Group2ChatAndLetters)
{
    Bytes mi;
    // The name's length is one byte and the content's is two: 2 + 1 + 1 + 3 + 2 + 10 = 19. Mixing
    // up the two widths would shift everything behind them.
    mi.u8(2).u8(6).u8(1).u8(3).raw("bob").u16(10).raw("0123456789");
    ASSERT_EQ(mi.size(), 19);
    ASSERT_EQ(Decode(mi), 1);
    const tagCTalkMi& t = Got<tagCTalkMi>();
    EXPECT_EQ(t.TalkType, 1);
    EXPECT_EQ(t.TargetName, "bob");
    EXPECT_EQ(t.Len, 10);
    EXPECT_EQ(t.Content, "0123456789");

    Bytes group;
    group.u8(2).u8(12).text("to all", 60);
    ASSERT_EQ(Decode(group), 1);
    EXPECT_STREQ(Got<tagCGroupLetter>().Content, "to all");
}

TEST_F(ClientPackRecords, Groups4And5ObjectsAndMovement)
{
    Bytes move;
    // The four coordinates are 1 to 4 in packet order. Checking the first, the last and the signed
    // tick behind them shows that none was skipped or widened.
    move.u8(5).u8(1).u16(1).u16(2).u16(3).u16(4).i32(-100);
    ASSERT_EQ(Decode(move), 1);
    const tagCPlayerMove& m = Got<tagCPlayerMove>();
    EXPECT_EQ(m.StartX, 1);
    EXPECT_EQ(m.DestY, 4);
    EXPECT_EQ(m.WorldTick, -100);

    Bytes transfer;
    transfer.u8(4).u8(5).u8(1).i32(10001).u16(30).u16(40).u8(2);
    ASSERT_EQ(Decode(transfer), 1);
    EXPECT_EQ(Got<tagCWorldTransfer>().MapID, 10001);
    // This is the packet's last byte, so it is right only if the fields before it were read at
    // their proper widths.
    EXPECT_EQ(Got<tagCWorldTransfer>().ExtField1, 2);
}

TEST_F(ClientPackRecords, Groups24And50GeneralPackAndGMCommand)
{
    Bytes general;
    general.u8(24).u8(1).u16(4).raw(std::string("\0\1\0\2", 4));
    ASSERT_EQ(Decode(general), 1);
    EXPECT_EQ(Got<tagCGameServerGeneralPack>().Data, std::string("\0\1\0\2", 4));

    Bytes gm;
    gm.u8(50).u8(12).u8(10).raw("makeitem 1");
    ASSERT_EQ(Decode(gm), 1);
    // Cmd is the command text in this record, whereas in tagCChooseRole the same name holds the
    // head's first byte.
    EXPECT_EQ(Got<tagCGMCMD>().Cmd, "makeitem 1");
    Bytes gmShort = gm;
    // The length still says 10 while nine characters remain, so the packet is refused and not cut
    // short.
    gmShort.b.pop_back();
    EXPECT_EQ(Decode(gmShort), 0);
}

TEST_F(ClientPackRecords, Group3SettingsStoresAndPlayerInfo)
{
    Bytes buy;
    buy.u8(3).u8(24).u8(1).u8(2).u8(3).u8(4).u8(5).u16(0xFFFF);
    ASSERT_EQ(Decode(buy), 1);
    // 0xFFFF has to read as 65535; a signed field would give -1.
    EXPECT_EQ(Got<tagCBuyStoreItem>().Count, 65535);
    EXPECT_EQ(Got<tagCBuyStoreItem>().ItemInPage, 5);

    Bytes setting;
    setting.u8(3).u8(3).raw(Repeat('s', 100));
    ASSERT_EQ(Decode(setting), 1);
    // All 100 bytes were letters. The last one gives way to the terminator, which leaves 99.
    EXPECT_EQ(std::string(Got<tagCSetShutCutData>().Setting), Repeat('s', 99));

    Bytes info;
    info.u8(3).u8(59).text("name", 15).text("m", 3).u16(30).text("1990", 21).text("qq", 19).text("mail", 41)
        .text("prov", 11).raw(Repeat('c', 11));
    // 2 + 15 + 3 + 2 + 21 + 19 + 41 + 11 + 11 = 125. The city is the last field and fills its 11
    // bytes, so ten letters remain.
    ASSERT_EQ(info.size(), 125);
    ASSERT_EQ(Decode(info), 1);
    EXPECT_STREQ(Got<tagCSetPlayerInfo>().szName, "name");
    EXPECT_EQ(Got<tagCSetPlayerInfo>().Age, 30);
    EXPECT_EQ(std::string(Got<tagCSetPlayerInfo>().City), Repeat('c', 10));

    Bytes impeach;
    // Two texts in a row, with a one-byte and then a two-byte length. Where the second begins
    // depends on the first length, so "yes" comes out right only if "hi" was measured correctly.
    impeach.u8(3).u8(36).i32(42).u8(2).raw("hi").u16(3).raw("yes");
    ASSERT_EQ(Decode(impeach), 1);
    EXPECT_EQ(Got<tagCImpeach>().PlayerID, 42);
    EXPECT_EQ(Got<tagCImpeach>().Msg, "hi");
    EXPECT_EQ(Got<tagCImpeach>().Talk, "yes");

    Bytes fake;
    // An empty message: the four bytes of head and length are a whole packet.
    fake.u8(3).u8(254).u16(0);
    ASSERT_EQ(Decode(fake), 1);
    EXPECT_EQ(Got<tagCFakePack>().MsgLen, 0);
}

TEST_F(ClientPackRecords, Group6FightAndSummons)
{
    Bytes attack;
    attack.u8(6).u8(9).i32(7).u8(2).i32(99).u16(10).u16(11);
    ASSERT_EQ(attack.size(), 15);
    ASSERT_EQ(Decode(attack), 1);
    EXPECT_EQ(Got<tagCSummonAttack>().ObjType, 2);
    EXPECT_EQ(Got<tagCSummonAttack>().ObjID, 99);
    EXPECT_EQ(Got<tagCSummonAttack>().PosY, 11);

    Bytes skill;
    // 300 does not fit in one byte and -2 needs a sign, so both the width and the signedness of
    // the fields are tested.
    skill.u8(6).u8(3).u16(300).u8(1).i32(-2).u16(5).u16(6);
    ASSERT_EQ(Decode(skill), 1);
    EXPECT_EQ(Got<tagCUseSkillTag>().SkillID, 300);
    EXPECT_EQ(Got<tagCUseSkillTag>().TagID, -2);
}

TEST_F(ClientPackRecords, Group9Teams)
{
    Bytes req;
    req.u8(9).u8(3).i32(123).u8(1).u8(2);
    ASSERT_EQ(Decode(req), 1);
    EXPECT_EQ(Got<tagCTeamReq>().PlayerID, 123);
    EXPECT_EQ(Got<tagCTeamReq>().Type, 2);

    Bytes refresh;
    refresh.u8(9).u8(11);
    EXPECT_EQ(Decode(refresh), 1);
    // Adds a byte to the same packet. A record that is nothing but its head takes exactly two
    // bytes, so three are refused.
    refresh.u8(0);
    EXPECT_EQ(Decode(refresh), 0);
}

TEST_F(ClientPackRecords, Group7ItemsTreasuresAndSpeaker)
{
    Bytes drag;
    drag.u8(7).u8(8).u16(1).u16(2).u16(3);
    ASSERT_EQ(Decode(drag), 1);
    EXPECT_EQ(Got<tagCDragItem>().DestIndex, 2);

    Bytes count;
    count.u8(7).u8(57).u8(1).u32(0xFFFFFFFF);
    ASSERT_EQ(Decode(count), 1);
    EXPECT_EQ(Got<tagCUseItemCount>().Type, 1);
    // The same four bytes that read as 4294967295 in an unsigned field are -1 here, because this
    // count is signed.
    EXPECT_EQ(Got<tagCUseItemCount>().Count, -1);

    Bytes merge;
    merge.u8(7).u8(54).u8(1).u8(2).u16(3).u16(4).u16(5).u8(1);
    ASSERT_EQ(Decode(merge), 1);
    EXPECT_EQ(Got<tagCFaBaoMerge>().Item3Cnt, 5);

    Bytes speaker;
    // The third byte after the head, 3, is the text's length, and the zero in the middle counts as
    // a character.
    speaker.u8(7).u8(22).u8(1).u8(4).u8(3).raw(std::string("a\0b", 3));
    ASSERT_EQ(Decode(speaker), 1);
    EXPECT_EQ(Got<tagCUseSpeaker>().TextLen, 3);
    EXPECT_EQ(Got<tagCUseSpeaker>().Text, std::string("a\0b", 3));

    Bytes backpack;
    backpack.u8(7).u8(58);
    EXPECT_EQ(Decode(backpack), 1);
}

TEST_F(ClientPackRecords, Groups10To14TradeTruckWarehouseAndCompose)
{
    Bytes trade;
    trade.u8(10).u8(3).u8(7);
    ASSERT_EQ(Decode(trade), 1);
    EXPECT_EQ(Got<tagCPutItemTrade>().ItemIndex, 7);

    Bytes truck;
    truck.u8(11).u8(1).u8(2);
    ASSERT_EQ(Decode(truck), 1);
    EXPECT_EQ(Got<tagCSetTruckMode>().Mode, 2);

    Bytes identify;
    identify.u8(14).u8(4).u8(3);
    ASSERT_EQ(Decode(identify), 1);
    // TYPE belongs to the record's body: the head says 14 and 4, and this field gets the 3 that
    // follows.
    EXPECT_EQ(Got<tagCShopIdentifyItem>().TYPE, 3);

    Bytes psw;
    // The first password fills its 15 bytes with no zero. Without the forced terminator, reading
    // it as a C string would run on into "old".
    psw.u8(12).u8(5).raw(Repeat('n', 15)).text("old", 15);
    ASSERT_EQ(Decode(psw), 1);
    EXPECT_EQ(std::string(Got<tagCSetWarehousePsw>().Psw), Repeat('n', 14));
    EXPECT_STREQ(Got<tagCSetWarehousePsw>().OldPsw, "old");

    Bytes compose;
    compose.u8(13).u8(1).u16(1).u16(2).u16(3);
    ASSERT_EQ(Decode(compose), 1);
    EXPECT_EQ(Got<tagCPutItemInComposePack>().MakePackIndex, 2);

    Bytes enhance;
    // The second u16 starts at the odd offset 5, right behind a single byte, so padding between
    // the fields would spoil it. Its two bytes differ, so swapping them would show as well.
    enhance.u8(13).u8(15).u16(0x0102).u8(3).u16(0x0405);
    ASSERT_EQ(Decode(enhance), 1);
    EXPECT_EQ(Got<tagCEquipEnhance>().EquipIndex, 0x0102);
    EXPECT_EQ(Got<tagCEquipEnhance>().MaterialIndex, 0x0405);
}

TEST_F(ClientPackRecords, Group8NPCShopsAndCrafting)
{
    Bytes answer;
    answer.u8(8).u8(2).u8(3).raw("yes");
    ASSERT_EQ(Decode(answer), 1);
    EXPECT_EQ(Got<tagCNPCAnswer>().Answer, "yes");

    Bytes list;
    list.u8(8).u8(3).u32(0x80000000u).u16(2).u16(9);
    ASSERT_EQ(Decode(list), 1);
    EXPECT_EQ(Got<tagCBuyItemList>().NPCID, 0x80000000u);
    // The 9 is a plain number and no list length: the packet ends right here and is accepted.
    EXPECT_EQ(Got<tagCBuyItemList>().BuyCount, 9);

    Bytes build;
    build.u8(8).u8(25).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7).u8(1);
    ASSERT_EQ(build.size(), 31);
    ASSERT_EQ(Decode(build), 1);
    // The seventh of seven numbers, so it also proves the six before it.
    EXPECT_EQ(Got<tagCBuildEquip>().Item6Count, 7);
    EXPECT_EQ(Got<tagCBuildEquip>().BuildMode, 1);
}

TEST_F(ClientPackRecords, Group15FamilyAndKing)
{
    Bytes broadcast;
    broadcast.u8(15).u8(4).text("hello", 200);
    ASSERT_EQ(Decode(broadcast), 1);
    EXPECT_STREQ(Got<tagCFamilyChangeBroadcast>().Msg, "hello");

    Bytes search;
    // A search text of length 0 is valid and leaves Msg empty.
    search.u8(15).u8(13).u8(0);
    ASSERT_EQ(Decode(search), 1);
    EXPECT_TRUE(Got<tagCSearchFamily>().Msg.empty());

    Bytes reply;
    reply.u8(15).u8(8).i32(5).u8(1);
    ASSERT_EQ(Decode(reply), 1);
    EXPECT_EQ(Got<tagAskJoinFamilyReply>().TagPlayerID, 5);
    EXPECT_EQ(Got<tagAskJoinFamilyReply>().IsOK, 1);
}

TEST_F(ClientPackRecords, Groups16To19BillboardFriendsMailAndExam)
{
    Bytes add;
    // The ID stands at offset 35, behind the head and the full 33 bytes of the name, however short
    // the name is.
    add.u8(17).u8(1).text("friend", 33).i32(0x01020304);
    ASSERT_EQ(Decode(add), 1);
    EXPECT_EQ(Got<tagCAddFriend>().TagID, 0x01020304);

    Bytes mail;
    mail.u8(18).u8(2).text("to", 33).text("title", 21).u16(4).raw("body").i32(-3).u8(1).u8(2).u8(200).u8(7);
    // The fixed fields take 64 bytes, the body 4 and the item list 2. The item count stands behind
    // the body, so its place moves with the body's length.
    ASSERT_EQ(mail.size(), 64 + 4 + 2);
    ASSERT_EQ(Decode(mail), 1);
    const tagCSendMail& m = Got<tagCSendMail>();
    EXPECT_STREQ(m.TagName, "to");
    EXPECT_EQ(m.Content, "body");
    EXPECT_EQ(m.Money, -3);
    EXPECT_EQ(m.ItemCount, 2);
    // 200 checks that the entries are unsigned bytes.
    EXPECT_EQ(m.Item, (std::vector<BYTE>{200, 7}));

    Bytes exam;
    exam.u8(19).u8(1).u8(1).u8(2).u8(3);
    ASSERT_EQ(Decode(exam), 1);
    EXPECT_EQ(Got<tagCExamAnswer>().UseDoubleMark, 3);
}

TEST_F(ClientPackRecords, Groups20And21StallsAndTasks)
{
    Bytes shop;
    shop.u8(20).u8(1).text("my stall", 51).u8(3).u8(2);
    shop.u8(1).u32(10).u32(20).u32(30).u32(40);
    shop.u8(2).u32(0xFFFFFFFF).u32(0).u32(0).u32(1);
    // 55 bytes up to and including the count, then two entries of 17 bytes each.
    ASSERT_EQ(shop.size(), 55 + 34);
    ASSERT_EQ(Decode(shop), 1);
    const tagCBeginShop& s = Got<tagCBeginShop>();
    EXPECT_STREQ(s.ShopName, "my stall");
    EXPECT_EQ(s.SellCount, 2);
    ASSERT_EQ(s.SellItemIndex.size(), 2u);
    EXPECT_EQ(s.SellItemIndex[0].SilverPaper, 40u);
    // The second entry starts at offset 72. An entry read one byte too long or too short would put
    // another value here.
    EXPECT_EQ(s.SellItemIndex[1].ItemIndex, 2);
    EXPECT_EQ(s.SellItemIndex[1].Gold, 0xFFFFFFFFu);

    Bytes task;
    task.u8(21).u8(1).i32(1001);
    ASSERT_EQ(Decode(task), 1);
    EXPECT_EQ(Got<tagCAcceptTask>().TaskID, 1001);
}

TEST_F(ClientPackRecords, Group22Pets)
{
    Bytes rename;
    // The name has a one-byte length and no terminator; it ends with the packet.
    rename.u8(22).u8(5).i32(8).u8(4).raw("Fido");
    ASSERT_EQ(Decode(rename), 1);
    EXPECT_EQ(Got<tagCRenamePet>().PetID, 8);
    EXPECT_EQ(Got<tagCRenamePet>().Name, "Fido");

    Bytes skill;
    skill.u8(22).u8(10).i32(1).i32(2).u8(3).i32(4);
    ASSERT_EQ(Decode(skill), 1);
    EXPECT_EQ(Got<tagCPetUseSkill>().TagObjType, 3);
    EXPECT_EQ(Got<tagCPetUseSkill>().TagObjID, 4);
}

TEST_F(ClientPackRecords, Groups23And25GoldAndLabels)
{
    Bytes gold;
    gold.u8(23).u8(1).u16(5).i32(250);
    ASSERT_EQ(Decode(gold), 1);
    EXPECT_EQ(Got<tagCBuyGold>().NumberOfGroup, 5);
    EXPECT_EQ(Got<tagCBuyGold>().UnitPrice, 250);

    Bytes find;
    // The 3 counts entries, not bytes: twelve bytes follow. -1 needs the sign and 70000 needs more
    // than 16 bits.
    find.u8(25).u8(9).u8(3).i32(1).i32(-1).i32(70000);
    ASSERT_EQ(Decode(find), 1);
    EXPECT_EQ(Got<tagCFindPlayerByLabel>().LabelList, (std::vector<int32_t>{1, -1, 70000}));

    Bytes cancel;
    cancel.u8(23).u8(5);
    EXPECT_EQ(Decode(cancel), 1);
}

TEST_F(ClientPackRecords, Groups26And27VersusRoomsAndBourse)
{
    Bytes room;
    // The password fills all seven bytes, so six letters remain after the terminator is forced.
    room.u8(26).u8(1).text("room", 15).u8(1).u8(2).u8(3).raw(Repeat('p', 7));
    ASSERT_EQ(Decode(room), 1);
    EXPECT_STREQ(Got<tagCCreateRoom>().RoomName, "room");
    EXPECT_EQ(std::string(Got<tagCCreateRoom>().Pws), Repeat('p', 6));

    Bytes chat;
    chat.u8(26).u8(6).u8(2).raw("gg");
    ASSERT_EQ(Decode(chat), 1);
    EXPECT_EQ(Got<tagCChatVsRoom>().Content, "gg");

    Bytes sell;
    // The price starts at offset 6, behind fields of one, two and one bytes, and is too large for
    // a signed number.
    sell.u8(27).u8(2).u8(1).u16(2).u8(3).u32(4000000000u);
    ASSERT_EQ(Decode(sell), 1);
    EXPECT_EQ(Got<tagCMPlayerSellBourseItem>().PriceCount, 4000000000u);
}
