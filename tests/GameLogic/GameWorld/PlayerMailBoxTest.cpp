// A player's mail: the requests to the database server and the GameServer,
// the mail shown to the client, byte by byte, over an item table of our own
// (2002 wears in thousandths, 2004 by whole points).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "GameLogic/GameWorld/Player/PlayerMailBox.h"
#include "OnlinePlayer.h"
#include "TestGameTables.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// The two rows differ in EndureReduceType, 1 against 7, so one opened mail can show both ways of
// writing durability.
std::string SwordAndArrows()
{
    return TableTexts::Entry("Item.txt", TableTexts::Table({"ItemTypeID", "Name", "EndureReduceType"},
                                                           {{"2002", "Sword", "1"}, {"2004", "Arrow", "7"}}));
}

class PlayerMailBoxTest : public OnlinePlayerTest
{
protected:
    // Bytes and destination are compared together by the defaulted equality, so a test can check a
    // whole run of sends, their order included, with one EXPECT_EQ.
    struct Sent
    {
        std::string Bytes;
        int Destination;
        bool operator==(const Sent&) const = default;
    };
    // Hands over what was sent since the previous call and empties the recorder, so a test reads
    // its sends step by step. A packet with an Option other than 0 fails the test here.
    std::vector<Sent> Packets()
    {
        std::vector<Sent> out;
        for (const SightRecorder::Packet& p : m_Sent.Packets)
        {
            EXPECT_EQ(p.Option, 0);
            out.push_back({p.Bytes, p.Destination});
        }
        m_Sent.Packets.clear();
        return out;
    }
    PlayerMailBox& Box() { return m_Player->GetMailBox(); }
    PlayerMailList& Mails() { return m_Player->GetPlayerMail(); }
    // The list files the mail under its ID and returns it, so tests fill in the remaining fields
    // afterwards. Type 3 marks a GM mail in these tests.
    PlayerMail* AddMail(const std::string& id, BYTE type)
    {
        PlayerMail* mail = Mails().AddMail(id);
        mail->SetMailType(type);
        return mail;
    }
    // What the player waits for from the database: 1 after a list request, 2 after a detail
    // request, 0 when nothing is awaited.
    int Waiting() { return m_Player->GetServerReplies().WaitingForDBMailType; }

    // Lives as long as the fixture, so a check on the error lines also covers the calls made
    // earlier in the same test.
    LogCapture m_Log;
};

// Record 16 changes one thing about a mail. Its seven tail bytes are a flag and a value for the
// type, a flag and a value for the letter type, then one flag each for money, items and return,
// which makes 1 + 40 + 7 = 48 bytes.
Bytes Change(const std::string& id, std::vector<uint8_t> tail)
{
    Bytes b;
    b.u8(16).text(id, 40);
    for (uint8_t v : tail)
        b.u8(v);
    return b;
}
} // namespace

TEST_F(PlayerMailBoxTest, DatabaseRequestsAreTheirBytesOnDestinationTwo)
{
    const std::string id40(40, 'M');
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; the mail ID reaches them
        // as an argument.
        void (*run)(PlayerMailBox&, const std::string&);
        std::string bytes;
    };
    const Case cases[] = {
        {"list", [](PlayerMailBox& b, const std::string&) { b.DataServer_GetMailListReq(); },
         Bytes().u8(14).u32(0).u32(kPlayerID)},
        {"state", [](PlayerMailBox& b, const std::string&) { b.DataServer_GetPlayerMailState(); },
         Bytes().u8(18).u32(0).u32(kPlayerID)},
        {"detail", [](PlayerMailBox& b, const std::string& id) { b.DataServer_GetMailDetailReq(id); },
         Bytes().u8(15).text("m-1", 40)},
        {"delete", [](PlayerMailBox& b, const std::string& id) { b.DataServer_DeleteMail(id); },
         Bytes().u8(17).text("m-1", 40)},
        {"type", [](PlayerMailBox& b, const std::string& id) { b.DataServer_SetMailType(id, 0xAB); },
         Change("m-1", {1, 0xAB, 0, 0, 0, 0, 0})},
        {"letter type", [](PlayerMailBox& b, const std::string& id) { b.DataServer_SetMailLetterType(id, 0xCD); },
         Change("m-1", {0, 0, 1, 0xCD, 0, 0, 0})},
        {"money", [](PlayerMailBox& b, const std::string& id) { b.DataServer_ClearMailMoney(id); },
         Change("m-1", {0, 0, 0, 0, 1, 0, 0})},
        {"items", [](PlayerMailBox& b, const std::string& id) { b.DataServer_ClearMailItem(id); },
         Change("m-1", {0, 0, 0, 0, 0, 1, 0})},
        {"return", [](PlayerMailBox& b, const std::string& id) { b.DataServer_ReturnLetter(id); },
         Change("m-1", {0, 0, 0, 0, 0, 0, 1})},
    };
    for (const Case& c : cases)
    {
        // All cases run on the same player. Packets() empties the recorder after each, so a
        // request that sent a second packet would fail under its own name.
        c.run(Box(), "m-1");
        EXPECT_EQ(Packets(), (std::vector<Sent>{{c.bytes, 2}})) << c.what;
    }
    // An ID of 40 characters fills its field without a terminator; a longer one is cut.
    Box().DataServer_DeleteMail(id40 + "overflow");
    // The 48 characters handed in leave 40 in the record, which is 1 + 40 = 41 bytes long.
    EXPECT_EQ(Packets(), (std::vector<Sent>{{Bytes().u8(17).raw(id40), 2}}));
}

TEST_F(PlayerMailBoxTest, TheListAndDetailRequestsSetWhatThePlayerWaitsFor)
{
    Box().DataServer_GetMailListReq();
    EXPECT_EQ(Waiting(), 1);
    // The detail request overwrites the 1 left by the list request. The later requests are then
    // tried on a 2, so one that reset the state to 0 would show as well.
    Box().DataServer_GetMailDetailReq("m");
    EXPECT_EQ(Waiting(), 2);
    Box().DataServer_GetPlayerMailState();
    Box().DataServer_DeleteMail("m");
    EXPECT_EQ(Waiting(), 2) << "the other requests wait for nothing";
}

TEST_F(PlayerMailBoxTest, GameServerRequests)
{
    // Both texts have a fixed width: the first is cut from 45 to 40 bytes, "Bob" is padded to 33,
    // and with the two head bytes the record has 75.
    Box().GameServer_CanSendMailReq(std::string(45, 'a'), "Bob");
    EXPECT_EQ(Packets(), (std::vector<Sent>{{Bytes().u8(7).u8(1).raw(std::string(40, 'a')).text("Bob", 33), 6}}));

    PlayerMail& mail = m_Player->GetPlayerEditMail();
    mail.SetMailID("E-1");
    mail.SetReceverID(0x01020304);
    mail.SetSenderName("Ann");
    mail.SetTitle("Hi");
    // The length 3 must be given, because a string built from the bare literal would end at the
    // first zero. The record below counts one content byte, "a".
    mail.SetContent(std::string("a\0b", 3));   // sent up to its zero byte
    mail.SetMoney(500);
    MailItem* item = mail.AddMailItem();
    item->SetItemID(2002);
    item->SetCount(3);
    // User data go out by their length, 10, and not up to a terminator.
    item->SetUserData("0123456789", 10);
    Box().GameServer_SendMail(&mail);
    // The mail and its item travel in one packet. The item's block starts again with 7, 2 and the
    // mail's ID, and ends with the length of its user data and the data themselves.
    const std::string expected = Bytes()
                                     .u8(7).u8(2).u32(kPlayerID).u32(0x01020304).text("E-1", 40).text("Ann", 33)
                                     .text("Hi", 21).u16(1).raw("a").u8(0).u8(0).u32(500).u8(0).u8(0).u8(1)
                                     .u8(7).u8(2).text("E-1", 40).u32(2002).text("", 40).u16(3).u8(0).u8(0)
                                     .u32(0).u32(0).u8(0).u8(0).u16(0).u32(0).text("", 33)
                                     .raw(std::string(18, '\0')).u32(10).raw("0123456789");
    // The mail takes 115 fixed bytes and 1 of content; the item takes 161 fixed bytes and 10 of
    // user data, together 171. This checks the expected text itself, so a slip in its long chain
    // shows up as a wrong size.
    EXPECT_EQ(expected.size(), 115u + 1 + 171);
    EXPECT_EQ(Packets(), (std::vector<Sent>{{expected, 6}}));

    // A null mail is logged and nothing goes out. The whole error list is compared, so the
    // requests before it must have logged no error.
    Box().GameServer_SendMail(nullptr);
    EXPECT_TRUE(Packets().empty());
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Player::GameServer_SendMail curMail == NULL"});
}

TEST_F(PlayerMailBoxTest, TheSpeakerGoesToTheGameServerCutToItsFields)
{
    // The two texts are written differently. The first has a length byte and its own bytes, so 300
    // characters are cut to 255, the most that byte can say. The second fills a fixed field of
    // 256, padded when short and without a terminator when full. The records are 269 and 519 bytes
    // long.
    Box().GameServer_UseSpeaker(3, "Hello", 0x01020304, "second");
    Box().GameServer_UseSpeaker(1, std::string(300, 'a'), 7, std::string(300, 'b'));
    EXPECT_EQ(Packets(),
              (std::vector<Sent>{{Bytes().u8(2).u8(17).u8(3).u8(5).raw("Hello").u32(0x01020304).text("second", 256), 6},
                                 {Bytes().u8(2).u8(17).u8(1).u8(255).raw(std::string(255, 'a')).u32(7)
                                      .raw(std::string(256, 'b')), 6}}));
}

TEST_F(PlayerMailBoxTest, TheMailListShowsEveryMailButTheGMMailsInIDOrder)
{
    // Tried with no mail and then with a GM mail alone: both count as an empty list, and not even
    // a record with count 0 is sent.
    Box().Sync_AllMail();
    AddMail("g", 3);
    Box().Sync_AllMail();
    EXPECT_TRUE(Packets().empty()) << "no letter, no list";

    // Added before the mail whose ID starts with "a", so the expected order can come from the IDs
    // and not from the order of adding.
    PlayerMail* b = AddMail("b", 1);
    b->SetSenderName("Bob");
    b->SetLetterType(1);
    b->SetTitle("Yo");
    b->SetExistTime(30);
    b->SetTitleUseSysMessage(1);
    // An id of 40 is kept as 39 and its zero, filed under all 40.
    PlayerMail* a = AddMail(std::string(40, 'a'), 0);
    a->SetTitle("T");
    Box().Sync_AllMail();
    // The count is 2 because the GM mail "g" is left out. The byte after the title falls as the
    // exist time rises: "b" was set to 30 and shows 0, the other mail was left unset and shows 30.
    const std::string expected = Bytes()
                                     .u8(18).u8(1).u8(2)
                                     .text(std::string(39, 'a'), 40).u8(0).u8(0).u8(0).u8(1).raw("T").u8(30).u8(0)
                                     .text("b", 40).u8(3).raw("Bob").u8(1).u8(1).u8(2).raw("Yo").u8(0).u8(1);
    EXPECT_EQ(Packets(), (std::vector<Sent>{{expected, 1}}));
}

TEST_F(PlayerMailBoxTest, AnOpenedMailCarriesItsAttachmentsAsTheClientShowsThem)
{
    // The tables must be in place before the mail is shown, as the durabilities depend on the
    // item's row. They last until the end of this test.
    TestGameTables tables(SwordAndArrows());
    ASSERT_TRUE(tables.Loaded());
    PlayerMail* mail = AddMail("m1", 1);
    mail->SetSenderName("Ann");
    mail->SetTitle("Gift");
    mail->SetContent("Take it");
    mail->SetTitleUseSysMessage(1);
    mail->SetContentUseSysMessage(0);
    mail->SetMoney(0x01020304);
    mail->SetLetterType(1);
    MailItem* sword = mail->AddMailItem();
    sword->SetItemID(2002);
    sword->SetCount(1);
    sword->SetItemStarLV(2);
    sword->SetCurDurg(1500);
    sword->SetMaxDurg(3000);
    // The stone count decides how many stones are written: the sword's 2 is followed by 77 and 88,
    // while the arrows' 0 is followed directly by the next field.
    sword->SetCanPlaceStoneCount(2);
    sword->SetStone(0, 77);
    sword->SetStone(1, 88);
    sword->SetItemProperty(5);
    sword->SetSoulProperty(0x0102);
    sword->SetMaker(9);
    sword->SetMakerName("Smith");
    sword->SetUserData("ud", 2);
    MailItem* arrows = mail->AddMailItem();
    arrows->SetItemID(2004);
    arrows->SetCount(200);
    arrows->SetCurDurg(1500);
    arrows->SetMaxDurg(1500);
    arrows->SetMakerName("nobody");   // no maker: no name
    Box().Sync_CurrentMail("m1");
    // The sword's 1500 and 3000 become 2 and 3, so one and a half is not cut down to 1, while the
    // arrows' 1500 stays 1500. Maker name and user data carry their own lengths, one byte and four
    // bytes, and are a bare 0 when there is nothing to show.
    const std::string expected = Bytes()
                                     .u8(18).u8(2).text("m1", 40).u8(3).raw("Ann").u8(4).raw("Gift")
                                     .u16(7).raw("Take it").u8(1).u8(0).u32(0x01020304).u8(1).u8(2)
                                     .u32(2002).u16(1).u8(2).u32(2).u32(3).u8(2).u32(77).u32(88).u8(5)
                                     .u16(0x0102).u32(9).u8(5).raw("Smith").u32(2).raw("ud")
                                     .u32(2004).u16(200).u8(0).u32(1500).u32(1500).u8(0).u8(0).u16(0).u32(0)
                                     .u8(0).u32(0);
    EXPECT_EQ(Packets(), (std::vector<Sent>{{expected, 1}}));
    // Checked before the bad item type is set, so the lines found later can only come from that.
    EXPECT_TRUE(m_Log.Texts(lsError).empty());

    // An item type the tables lack: durabilities 0, logged, still sent.
    arrows->SetItemID(9999);
    Box().Sync_CurrentMail("m1");
    ASSERT_EQ(Packets().size(), 1u);
    // The same line twice, once for the current and once for the maximum durability, as each is
    // looked up on its own.
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{"GetClientDurgValueByItemID Error itemID = 9999",
                                                               "GetClientDurgValueByItemID Error itemID = 9999"}));
}

TEST_F(PlayerMailBoxTest, AnUnknownMailIsLoggedAndNothingIsSent)
{
    // An empty packet list also means that the mail is not asked for from the database.
    Box().Sync_CurrentMail("nope");
    EXPECT_TRUE(Packets().empty());
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Player::Sync_CurrentMail mailID = nope not found!"});
}

TEST_F(PlayerMailBoxTest, AShownGMMailIsDeletedHereAndThereAndTheNextOneAskedFor)
{
    PlayerMail* first = AddMail("g1", 3);
    first->SetTitle("GM");
    first->SetContent("Answer");
    AddMail("g2", 3);
    AddMail("a", 1);
    // Made current so that its deletion has a pointer to reset; left alone, it would point to a
    // mail that is no longer in the list.
    Mails().SetCurrentMailFromDataServer(first);
    m_Player->GetServerReplies().WaitingForDBMailType = 2;

    Box().Sync_CurrentMail("g1");
    // The order is part of the check: the client gets the text first, then the database is told to
    // delete the mail, then the next GM mail's details are requested. "a" is an ordinary mail and
    // is passed over.
    EXPECT_EQ(Packets(), (std::vector<Sent>{{Bytes().u8(2).u8(24).u8(2).raw("GM").u8(6).raw("Answer"), 1},
                                            {Bytes().u8(17).text("g1", 40), 2},
                                            {Bytes().u8(15).text("g2", 40), 2}}));
    EXPECT_EQ(Mails().FindMail("g1"), nullptr);
    EXPECT_EQ(Mails().GetCurrentMailFromDataServer(), nullptr) << "the deleted mail is no longer current";
    EXPECT_EQ(Waiting(), 2) << "waiting again, for the next GM mail";

    // "g2" has neither title nor content, so both lengths are 0. With no GM mail left no request
    // follows, and the state drops from 2 to 0, which the first round could not show because its
    // new request set 2 again.
    Box().Sync_CurrentMail("g2");
    EXPECT_EQ(Packets(), (std::vector<Sent>{{Bytes().u8(2).u8(24).u8(0).u8(0), 1}, {Bytes().u8(17).text("g2", 40), 2}}))
        << "the last GM mail asks for nothing more";
    EXPECT_EQ(Waiting(), 0);
    // The ordinary mail "a" is what remains.
    EXPECT_EQ(Mails().Count(), 1);
}

TEST_F(PlayerMailBoxTest, SmallNotices)
{
    // The list is empty here: these notices are built from the ID they are given and need no such
    // mail to exist.
    Box().Sync_RecvMailItem("m");
    Box().Sync_RecvMailMoney("m");
    Box().Sync_MailTypeChange("m", 2);
    Box().Sync_MailDisappear(std::string(41, 'x'));
    EXPECT_EQ(Packets(), (std::vector<Sent>{{Bytes().u8(18).u8(3).text("m", 40), 1},
                                            {Bytes().u8(18).u8(4).text("m", 40), 1},
                                            {Bytes().u8(18).u8(5).text("m", 40).u8(2), 1},
                                            {Bytes().u8(18).u8(6).raw(std::string(40, 'x')), 1}}));
}

TEST_F(PlayerMailBoxTest, ClearingThePlayerEmptiesItsEditMailAndItsMails)
{
    // Read again through this reference after Clear, so the edit mail has to be emptied in place
    // and not replaced by another object.
    PlayerMail& edit = m_Player->GetPlayerEditMail();
    edit.SetTitle("draft");
    edit.AddMailItem();
    // The current mail is set too, because clearing the list must also drop the pointer into it.
    Mails().SetCurrentMailFromDataServer(AddMail("m", 1));
    m_Player->Clear();
    EXPECT_EQ(edit.GetTitle(), "");
    EXPECT_EQ(edit.GetMailItemCount(), 0);
    EXPECT_EQ(Mails().Count(), 0);
    EXPECT_EQ(Mails().GetCurrentMailFromDataServer(), nullptr);
}
