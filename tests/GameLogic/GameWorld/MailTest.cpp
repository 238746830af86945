// A mail with its attachments, and the send-mail packet to the GameServer,
// checked against bytes written out here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameLogic/GameWorld/Mail/PlayerMail.h"
#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "GameLogic/GameWorld/Mail/SendMailPack.h"
#include "GameLogic/GameWorld/Mail/tagDBMailInfo.h"
#include "GameLogic/GameWorld/Mail/tagGSendMail.h"
#include "tests/common/ByteBuilder.h"

// The fixed part adds up as 2 head bytes, two 4-byte words (10), the texts of 40, 33 and 21 bytes
// (104), the 2-byte content length (106), then 1 + 1 + 4 + 1 + 1 + 1 bytes for the flags, money,
// letter type and the closing zeros, which gives 115. The second argument of MakeSendMailPack
// lands in the first 4-byte word: 0 here, 17 further down.
TEST(MakeSendMailPack, AMailWithoutAttachmentsIs115BytesPlusItsContent)
{
    PlayerMail mail;
    mail.SetReceverID(4242);
    mail.SetMailID("MAIL-1");
    mail.SetSenderName("system");
    mail.SetTitle("hello");
    mail.SetMoney(300);
    mail.SetLetterType(2);
    mail.SetTitleUseSysMessage(1);
    mail.SetContentUseSysMessage(0);
    mail.SetMailType(9);     // not on the wire
    mail.SetExistTime(3);    // not on the wire
    const std::string empty = MakeSendMailPack(mail, 0);
    Bytes expected;
    expected.u8(7).u8(2).u32(0).u32(4242).text("MAIL-1", 40).text("system", 33).text("hello", 21).u16(0);
    expected.u8(1).u8(0).u32(300).u8(2).u8(0).u8(0);
    EXPECT_EQ(empty.size(), 115u);
    EXPECT_EQ(empty, expected.b);

    // The mail keeps all 7 bytes, yet the pack carries 3 with a length word of 3. The stored size
    // and the sent size therefore differ as soon as the content holds a zero byte.
    mail.SetContent(std::string("abc\0def", 7));
    EXPECT_EQ(mail.GetContent().size(), 7u);
    const std::string withContent = MakeSendMailPack(mail, 17);
    Bytes expected2;
    expected2.u8(7).u8(2).u32(17).u32(4242).text("MAIL-1", 40).text("system", 33).text("hello", 21).u16(3).raw("abc");
    expected2.u8(1).u8(0).u32(300).u8(2).u8(0).u8(0);
    EXPECT_EQ(withContent, expected2.b) << "the content goes up to its first zero byte";
}

// An attachment takes 161 fixed bytes plus its user data, so 10 bytes of user data make 171. It
// begins with the same two head bytes as the mail and repeats the mail's ID, whatever ID the item
// itself was given.
TEST(MakeSendMailPack, EachAttachmentFollowsWithItsOwnHead)
{
    PlayerMail mail;
    mail.SetMailID(std::string(40, 'I'));   // fills the field without a terminator
    MailItem* item = mail.AddMailItem();
    item->SetMailID("ignored: the mail's own ID is sent");
    item->SetItemIndex(3);                  // not on the wire
    item->SetItemID(5005);
    item->SetItemGUID("G-1");
    item->SetCount(2);
    item->SetItemStarLV(4);
    item->SetIdentifyPar(5);
    item->SetCurDurg(1500);
    item->SetMaxDurg(2000);
    item->SetCanPlaceStoneCount(3);
    item->SetItemProperty(6);
    item->SetSoulProperty(700);
    item->SetMaker(88);
    item->SetMakerName("smith");
    for (int i = 0; i < 9; ++i)
        item->SetStone(i, static_cast<WORD>(10 + i));
    // The holes run from 0 to 8. A write to hole 9 must be dropped, and reads outside the range
    // give 0, or the nine words that close the fixed part would not stay 10 to 18.
    item->SetStone(9, 99);                  // no such hole
    item->SetUserData("0123456789", 10);
    EXPECT_EQ(item->GetStone(9), 0);
    EXPECT_EQ(item->GetStone(-1), 0);
    EXPECT_EQ(item->GetStoneCount(), 9);
    EXPECT_EQ(item->GetUserDataLen(), 10);

    const std::string pack = MakeSendMailPack(mail, 1);
    ASSERT_EQ(pack.size(), 115u + 171u);
    // The mail ID starts at offset 10, behind the two head bytes and the two 4-byte words.
    EXPECT_EQ(pack.substr(10, 40), std::string(40, 'I'));
    // The attachment count is the last byte of the mail part. It sits at 114 here because the
    // content is empty; content goes in front of it and would push it back by its own length.
    EXPECT_EQ(static_cast<uint8_t>(pack[114]), 1) << "MailItemCount";
    Bytes att;
    att.u8(7).u8(2).text(std::string(40, 'I'), 40).u32(5005).text("G-1", 40).u16(2).u8(4).u8(5).u32(1500).u32(2000);
    att.u8(3).u8(6).u16(700).u32(88).text("smith", 33);
    for (int i = 0; i < 9; ++i)
        att.u16(static_cast<uint16_t>(10 + i));
    // The user data length is a 4-byte word, unlike the mail's content length, which takes 2
    // bytes.
    att.u32(10).raw("0123456789");
    EXPECT_EQ(pack.substr(115), att.b);
}

// Clear resets the mail along with its attachments, while Assign replaces just the fields that the
// database record carries. The two are not interchangeable when a mail object is filled again.
TEST(PlayerMail, ClearAndAssign)
{
    PlayerMail mail;
    mail.AddMailItem();
    mail.AddMailItem();
    mail.SetSendTick(5);
    mail.SetTagName("tag");
    mail.SetIsLoaded(1);
    mail.SetContent("text");
    EXPECT_EQ(mail.GetMailItemCount(), 2);
    EXPECT_EQ(mail.GetMailItem(2), nullptr);
    EXPECT_EQ(mail.GetMailItem(-1), nullptr);
    mail.Clear();
    EXPECT_EQ(mail.GetMailItemCount(), 0);
    EXPECT_EQ(mail.GetSendTick(), 0u);
    EXPECT_EQ(mail.GetTagName(), "");
    EXPECT_EQ(mail.GetIsLoaded(), 0);
    EXPECT_EQ(mail.GetContent(), "");

    tagDBMailList rec;
    rec.SenderID = 1;
    rec.ReceverID = 2;
    // With no zero byte in the arrays, the copy has to stop by itself. It keeps 39, 32 and 20
    // characters, one less than the 40, 33 and 21 bytes these texts take in the pack.
    std::memset(rec.MailID, 'X', sizeof rec.MailID);          // no terminator at all
    std::memset(rec.SenderName, 'S', sizeof rec.SenderName);
    std::memset(rec.Title, 'T', sizeof rec.Title);
    rec.Money = 10;
    rec.Content = "body";
    rec.ContentLen = 4;
    // Both are set again after Clear and before Assign, as otherwise their survival could not be
    // told from a reset.
    mail.SetIsLoaded(1);
    mail.AddMailItem();
    mail.Assign(rec);
    EXPECT_EQ(mail.GetMailID(), std::string(39, 'X'));
    EXPECT_EQ(mail.GetSenderName(), std::string(32, 'S'));
    EXPECT_EQ(mail.GetTitle(), std::string(20, 'T'));
    EXPECT_EQ(mail.GetContent(), "body");
    EXPECT_EQ(mail.GetData().ContentLen, 4);
    EXPECT_EQ(mail.GetIsLoaded(), 1) << "Assign leaves the loaded flag";
    EXPECT_EQ(mail.GetMailItemCount(), 1) << "and the attachments";

    tagDBMailItemList irec;
    irec.ItemID = 77;
    std::memset(irec.MakerName, 'm', sizeof irec.MakerName);
    // The record is appended behind the attachment already there, and the pointer returned is the
    // new one, so the count goes from 1 to 2.
    MailItem* added = mail.AddDBMailItem(irec);
    EXPECT_EQ(mail.GetMailItemCount(), 2);
    EXPECT_EQ(added->GetItemID(), 77u);
    EXPECT_EQ(added->GetMakerName(), std::string(32, 'm'));
}

// The 35 characters fit within the 39 that Assign and AddMail keep of an ID, so a generated ID is
// not cut.
TEST(PlayerMail, GenerateMailIDGivesANewGuidText)
{
    PlayerMail a, b;
    a.GenerateMailID();
    b.GenerateMailID();
    EXPECT_EQ(a.GetMailID().size(), 35u);
    EXPECT_NE(a.GetMailID(), b.GetMailID());
}

// The mails go in as b, a, c and come out by index as a, b, c. An index can therefore change with
// an insertion, while the pointers handed out earlier still name the same mails.
TEST(PlayerMailList, MailsAreFiledUnderTheirIDsInIDOrder)
{
    PlayerMailList list;
    PlayerMail* b = list.AddMail("b");
    PlayerMail* a = list.AddMail("a");
    PlayerMail* c = list.AddMail("c");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0), a);
    EXPECT_EQ(list.At(1), b);
    EXPECT_EQ(list.At(2), c);
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(b->GetMailID(), "b");
    EXPECT_EQ(b->GetMailItemCount(), 0);

    EXPECT_EQ(list.AddMail("b"), b) << "an ID already there gives its mail and makes none";
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.FindMail("B"), nullptr) << "IDs are matched exactly";
    EXPECT_EQ(list.FindMail("c"), c);

    // The list remembers one current mail by pointer. Deleting that mail has to reset the pointer
    // to null, or it would go on naming a mail that has left the list.
    list.SetCurrentMailFromDataServer(b);
    list.DeleteMail("zz");
    EXPECT_EQ(list.Count(), 3);
    list.DeleteMail("b");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindMail("b"), nullptr);
    EXPECT_EQ(list.GetCurrentMailFromDataServer(), nullptr);
    list.SetCurrentMailFromDataServer(a);
    list.DeleteMail("c");
    EXPECT_EQ(list.GetCurrentMailFromDataServer(), a) << "another mail's deletion leaves the current one";
}

TEST(PlayerMailList, CountsByMailType)
{
    PlayerMailList list;
    const BYTE types[] = {2, 3, 2};
    const char* ids[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        list.AddMail(ids[i])->SetMailType(types[i]);
    EXPECT_EQ(list.GetMailCount(2), 2);
    EXPECT_EQ(list.GetMailCount(3), 1);
    EXPECT_EQ(list.GetMailCount(0), 0);
    // 258 has the low byte 2. Cutting the argument down to a BYTE before comparing would wrongly
    // count the two mails of type 2.
    EXPECT_EQ(list.GetMailCount(2 + 256), 0);
}

TEST(PlayerMailList, AListEntryOfAnIDAlreadyThereIsDiscarded)
{
    PlayerMailList list;
    PlayerMail* first = list.AddMail("m1");
    first->SetTitle("first");
    tagDBMailInfo info;
    // The copies bring no terminator, so the ID reads as "m1" because the rest of the record's
    // field is zero from the start.
    std::memcpy(info.MailID, "m1", 2);
    std::memcpy(info.Title, "second", 6);
    // Null reports the duplicate here, whereas AddMail answers a known ID with the mail already
    // filed.
    EXPECT_EQ(list.AddDBMailInfo(info), nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindMail("m1")->GetTitle(), "first");
}

TEST(PlayerMailList, GenerateMailIDKeepsTheLastNewIDAndChangesNoMail)
{
    PlayerMailList list;
    const std::string first = list.GenerateMailID();
    const std::string second = list.GenerateMailID();
    EXPECT_EQ(first.size(), 35u);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Count(), 0);
}

// The list files the mail under the full 40 characters while the mail itself keeps 39, so a lookup
// needs the ID as it was given to AddMail. SetMailID, in contrast, lets all 40 through to the
// pack.
TEST(PlayerMailList, AFortyCharacterIDAddedKeepsThirtyNineBytesAndItsZero)
{
    PlayerMailList list;
    const std::string id(40, 'Q');
    PlayerMail* mail = list.AddMail(id);
    EXPECT_EQ(mail->GetMailID(), id.substr(0, 39));
    EXPECT_EQ(list.FindMail(id), mail);
    const std::string pack = MakeSendMailPack(*mail, 0);
    EXPECT_EQ(pack.substr(10, 40), id.substr(0, 39) + std::string(1, '\0'));
    EXPECT_EQ(static_cast<uint8_t>(pack[50]), 0) << "the sender name follows at once";
}
