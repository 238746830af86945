// The database side's answers about one player, as the special-packet
// dispatch hands them over: the mail list and a mail's detail, account
// prizes, the counts of what is waiting, and item and pet compensations. Every
// answer is written out byte by byte here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameLogic/Controlers/PlayerServerAnswers.h"
#include "GameLogic/GameWorld/Items/Expiation.h"
#include "GameLogic/GameWorld/Mail/MailItem.h"
#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "GameLogic/GameWorld/NPC/PetExpiation.h"
#include "GameLogic/GameWorld/DBRequests/PlayerDBRequests.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/DateTime.h"
#include "foundation/ILogger.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// The player under test. The number comes back as the receiver in the mail record, in the packet
// filter of ClientPackets() and in the expected log lines, so the literal 77 in those texts must
// change along with it.
constexpr int kID = 77;
// Answer() passes this as the current tick, and Ask() expects to find it again as the value of the
// queued script call, which shows that the tick is handed through unchanged.
constexpr DWORD kNow = 4321;
constexpr double kPresent = 46000.5; // a fixed present for the prizes' time

// A free function because its address is handed to SetDateTimeSource(). It freezes the clock, so a
// prize's time and the formatted dates in the log can be compared exactly.
double Present()
{
    return kPresent;
}

// One 98-byte entry of a mail list.
Bytes MailInfo(const std::string& id, BYTE mailType, const std::string& sender, const std::string& title,
               BYTE exist)
{
    // The widths add up to 40 + 1 + 1 + 33 + 21 + 1 + 1 = 98. The letter type 2 and the title flag
    // 1 are fixed here, and AListedMailHoldsTheEntrysFieldsAndIsNotLoaded expects exactly those
    // two values.
    return Bytes().text(id, 40).u8(mailType).u8(2).text(sender, 33).text(title, 21).u8(1).u8(exist);
}

// A mail record of 113 bytes and its content.
Bytes MailRecord(const std::string& id, const std::string& content)
{
    // 111 bytes stand before the content and 2 after it. The 16-bit length ahead of the content is
    // therefore what tells a reader where the last two bytes lie; with "Dear friend" they sit at
    // offsets 122 and 123.
    return Bytes()
        .u32(500)
        .u32(kID)
        .text(id, 40)
        .u8(3)
        .text("Sender", 33)
        .text("Hello", 21)
        .u32(1200)
        .u8(4)
        .u8(9)
        .u16(WORD(content.size()))
        .raw(content)
        .u8(1)
        .u8(0);
}

// One 160-byte attachment and its user data.
Bytes MailItemRecord(const std::string& mailID, BYTE index, DWORD itemID, WORD count, const std::string& userData)
{
    // The fixed part is 156 bytes plus the 32-bit length of the user data, 160 in all. The GUID is
    // made from the index, so index 0 gives "guid-0".
    Bytes b;
    b.text(mailID, 40).u8(index).text("guid-" + std::to_string(index), 40).u32(itemID).u16(count).u8(1).u8(2)
        .u32(30).u32(40).u8(3).u8(4).u16(5).u32(6).text("Maker", 33);
    // Nine 16-bit stones numbered 10 to 18. Different values let a test see that a given slot was
    // read from its own place: slot 8 must give 18.
    for (int i = 0; i < 9; ++i)
        b.u16(WORD(10 + i));
    // The length is written from the real size, so a record built here is consistent. Tests that
    // need a broken one cut bytes off the finished string, which leaves the length claiming more
    // than is there.
    return b.u32(DWORD(userData.size())).raw(userData);
}

// A whole mail detail answer: the type byte 10, then the mail and its attachments as two blocks,
// each behind its own 32-bit length. With an empty content the mail block is 113 bytes, so the
// length of the attachment block starts at offset 1 + 4 + 113 = 118.
Bytes Detail(const std::string& mail, const std::string& items)
{
    return Bytes().u8(10).u32(DWORD(mail.size())).raw(mail).u32(DWORD(items.size())).raw(items);
}

// One item compensation of 562 bytes and its user data.
Bytes ExpiationRecord(DWORD index, const std::string& accID, double time, DWORD itemTypeID, WORD count,
                      const std::string& userData)
{
    // 558 bytes of fields and the 32-bit user data length make the 562. The order and widths must
    // match what GetData().Write() produces, because ItemCompensationsAreAddedAsTheyCame compares
    // the two strings byte for byte.
    Bytes b;
    b.u32(index).text(accID, 65).f64(time).u32(1).u32(2).u32(3).u32(4).u32(itemTypeID).u16(count).u8(0).u8(1).u16(2)
        .u8(1).u8(5).u8(6).u32(7).u32(8).u8(9).u8(10).u16(11).u32(12).text("Smith", 33);
    for (int i = 0; i < 9; ++i)
        b.u32(DWORD(100 + i));
    b.u16(13).text("2026-12-14", 30).u8(1).u8(0).u8(20).u8(2).u16(14).u32(15).u32(16).text("skills", 300).u32(17)
        .u32(18).u32(19).u32(20).u8(3).u32(21);
    return b.u32(DWORD(userData.size())).raw(userData);
}

// One pet compensation of 405 bytes.
Bytes PetRecord(DWORD resultFlag)
{
    // The result flag is the last field, and it decides whether the record counts as a pet at all:
    // 1 adds one, 0 gives the notice that none is waiting. The index 9 is the same for each call,
    // so two records made here pass for the same compensation.
    return Bytes()
        .u32(9)
        .text("acc77", 65)
        .f64(kPresent)
        .u32(1003)
        .u16(12)
        .u32(3400)
        .u16(50)
        .u8(1)
        .u8(2)
        .text("5001|5002", 300)
        .u16(1)
        .u16(2)
        .u16(3)
        .u16(4)
        .u16(5)
        .u32(resultFlag);
}

// The notice of a message key and its integer parameters, to the client.
std::string Notice(const std::string& key, const std::vector<DWORD>& params = {})
{
    // The key length and the parameter count take one byte each, so a key may have at most 255
    // characters. "System_Recoup_NoItem" without parameters makes 2 + 1 + 20 + 1 = 24 bytes.
    Bytes b;
    b.u8(0x02).u8(0x12).u8(BYTE(key.size())).raw(key).u8(BYTE(params.size()));
    // A parameter takes five bytes: its 32-bit value and a zero byte after it.
    for (DWORD v : params)
        b.u32(v).u8(0);
    return b;
}

// A world with one player, to whom a test feeds raw answers. The usual course is Request() where
// the answer needs one, a reset of the recorder and log, Answer(), and then a look at the player's
// state, the queued scripts, the client packets and the log.
class AnswerTest : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        std::string ini;
        // Registers one script for each of the two mail classes. For DataServer_MailList the
        // function name becomes OnDataServer_MailList, the name Ask() builds again for the
        // comparison.
        for (const char* name : {"DataServer_MailList", "DataServer_MailDetail"})
            ini += std::string("[") + name + "]\nScriptName=Mail.py\nRegType=1\nClassName=" + name + "\nFuncName=On" +
                   name + "\n";
        ASSERT_TRUE(GetClientScriptLoader()->Load(m_ProgramDir.Path(), m_Dir.Write("Script.ini", ini),
                                                  m_ProgramDir.Path() + "/"));
        // The script loader is reached through a global getter, so its queue may hold calls from
        // before this test. They are taken off here, or the exact comparisons of Asks() would see
        // them.
        Asks();
        m_Player = AddPlayer(kID, 10, 12);
        // Compensations carry an account name that is checked against this one. Records for
        // "acc77" are accepted for this player, and the one for "acc78" is left out.
        SetFixedText(m_Player->GetPlayerData().AccID, 65, "acc77", 64);
        // Drops whatever was recorded while the player was added, so that ClientPackets() starts
        // out empty.
        m_Recorder.Reset();
        SetDateTimeSource(&Present);
    }
    void TearDown() override
    {
        // The clock and the script queue outlive the fixture, so both are put back: the date
        // source is returned to its default and leftover calls are removed before the next test
        // starts.
        SetDateTimeSource(nullptr);
        Asks();
        SightWorld::TearDown();
    }

    // The request whose answer the test then sends: only an answer asked
    // for is applied.
    void Request(BYTE answerType)
    {
        // Answer types 9 and 10 have no case here, since the mail tests get their answers applied
        // without a request made through this helper. One call covers one answer: a second answer
        // to the same request is dropped.
        PlayerDBRequests& r = m_Player->GetDBRequests();
        switch (answerType)
        {
        case 14: r.DataServer_GetPrize(); break;
        case 16: r.DataServer_CheckPrizeItem(); break;
        case 17: r.DataServer_GetExpiationCount(); break;
        case 18: r.DataServer_GetExpiation(5); break;
        case 111: r.DataServer_GetPetExpiation(); break;
        case 112: r.DataServer_GetPetExpiationCount(); break;
        // FAIL() leaves this helper but not the test that called it; the test is marked as failed
        // and runs on.
        default: FAIL() << "no request is answered by " << int(answerType);
        }
    }
    bool Answer(BYTE type, const std::string& bytes)
    {
        // The result says whether the type is one handled here, not whether the answer was
        // applied. A dropped or malformed answer of a known type still gives true, so tests must
        // look at the player, the packets or the log to learn what happened.
        return PlayerServerAnswers::OnAnswer(m_Player, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                             int32_t(bytes.size()), kNow);
    }
    // The player-message scripts queued, as "function index value", taken off.
    std::vector<std::string> Asks()
    {
        // Reading empties the queue, so a second call returns nothing new. Tests use this both to
        // check the calls and to throw away earlier ones.
        std::vector<std::string> out;
        tagScriptAsk ask;
        while (GetClientScriptLoader()->m_PlayerMessageQueue.PacketPop(&ask))
            out.push_back(ask.Function + " " + std::to_string(ask.Object) + " " + std::to_string(ask.Value));
        return out;
    }
    // The class script's function as the registry names it: "On" and the class.
    std::string Ask(const char* className) const
    {
        return std::string("On") + className + " " + std::to_string(m_Player->GetIndex()) + " " + std::to_string(kNow);
    }
    // What the player's client was sent.
    std::vector<std::string> ClientPackets() const
    {
        std::vector<std::string> out;
        // The recorder holds packets for other receivers too, so they are picked by player and
        // destination, in the order they were sent.
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == kID && p.Destination == 1)
                out.push_back(p.Bytes);
        return out;
    }
    // The head of a line about the player in the object form.
    std::string ObjectHead() const
    {
        char head[32];
        std::snprintf(head, sizeof head, "0x%x\t%d\t", m_Player->GetSessionID(), kID);
        return head;
    }
    PlayerMailList& Mails() { return m_Player->GetPlayerMail(); }
    std::vector<std::string> MailIDs()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Mails().Count(); ++i)
            out.push_back(Mails().At(i)->GetMailID());
        return out;
    }
    void ListMails(const std::vector<std::string>& ids)
    {
        // Goes through a real type 9 answer instead of filling the list directly, so the mails are
        // in the state a later detail would find them in. As that answer replaces the list, a test
        // may call this again to start afresh.
        Bytes list;
        list.u8(9).u16(WORD(ids.size()));
        for (const std::string& id : ids)
            list.raw(MailInfo(id, 1, "s", "t", 7));
        ASSERT_TRUE(Answer(9, list));
        // The list answer queues its own script call. It is taken off so that the test sees just
        // the calls caused by what it sends next.
        Asks();
    }

    TempDir m_ProgramDir;
    Player* m_Player = nullptr;
    LogCapture m_Log;
};

// ---------------------------------------------------------------------------
// Which answers are handled here

TEST_F(AnswerTest, OnlyTheMailPrizeAndCompensationAnswersAreTaken)
{
    // The body is the type byte alone, too short for a full answer. The result must still be true,
    // because it depends on the type and not on the content.
    for (BYTE type : {9, 10, 14, 16, 17, 18, 111, 112})
        EXPECT_TRUE(Answer(type, std::string(1, char(type)))) << int(type);
    for (BYTE type : {0, 1, 6, 11, 13, 15, 113, 115, 116, 255})
        EXPECT_FALSE(Answer(type, std::string(1, char(type)))) << int(type);
}

// ---------------------------------------------------------------------------
// Mail list

TEST_F(AnswerTest, AMailListReplacesTheListWithItsMailsFirstOfEachIDKept)
{
    // A mail from an earlier list. None of the cases expects "old", so it must be gone after the
    // first answer, which shows that the list is replaced and not added to.
    ListMails({"old"});
    struct Case
    {
        const char* what;
        Bytes answer;
        std::vector<std::string> ids;
        // How the expected error lines begin, not their full text.
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"two mails", Bytes().u8(9).u16(2).raw(MailInfo("m1", 1, "Ann", "Hi", 7)).raw(MailInfo("m2", 2, "Bob", "Yo", 8)),
         {"m1", "m2"}, {}},
        {"none: the list is emptied", Bytes().u8(9).u16(0), {}, {}},
        {"the same ID twice", Bytes().u8(9).u16(2).raw(MailInfo("m1", 1, "Ann", "Hi", 7)).raw(MailInfo("m1", 5, "X", "Y", 1)),
         {"m1"}, {}},
        {"cut in its second mail: the whole one kept",
         Bytes().u8(9).u16(2).raw(MailInfo("m1", 1, "Ann", "Hi", 7)).raw(std::string(MailInfo("m2", 1, "B", "C", 1)).substr(0, 50)),
         {"m1"}, {}},
        {"a byte over: logged, the mail kept", Bytes().u8(9).u16(1).raw(MailInfo("m1", 1, "Ann", "Hi", 7)).u8(0xEE), {"m1"},
         {"Error in tagDBGetPlayerMail : 09 01 00 " + std::string()}},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        // Set to a non-zero value before each case, so that the zero checked below can only come
        // from the answer. It is cleared even when the list is empty or cut short.
        m_Player->GetServerReplies().WaitingForDBMailType = 2;
        ASSERT_TRUE(Answer(9, c.answer)) << c.what;
        EXPECT_EQ(MailIDs(), c.ids) << c.what;
        EXPECT_EQ(m_Player->GetServerReplies().WaitingForDBMailType, 0) << c.what;
        // Exactly one call of the list script is expected for each case, the empty and the damaged
        // list included.
        EXPECT_EQ(Asks(), std::vector<std::string>{Ask("DataServer_MailList")}) << c.what;
        const std::vector<std::string> errors = m_Log.Texts(lsError);
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what;
        // rfind() with position 0 can match only at the start of the line, so this is a prefix
        // test: 0 means the line begins with the expected text.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << c.what << ": " << errors[i];
    }
}

TEST_F(AnswerTest, AListedMailHoldsTheEntrysFieldsAndIsNotLoaded)
{
    // 45 characters are more than the 40-byte ID field can hold, which is how the test reaches the
    // limit: 39 of them come back.
    ASSERT_TRUE(Answer(9, Bytes().u8(9).u16(1).raw(MailInfo(std::string(45, 'x'), 4, "Ann", "Greetings", 6))));
    ASSERT_EQ(Mails().Count(), 1);
    const PlayerMail* mail = Mails().At(0);
    EXPECT_EQ(mail->GetMailID(), std::string(39, 'x')); // its last byte forced to 0
    EXPECT_EQ(mail->GetMailType(), 4);
    EXPECT_EQ(mail->GetLetterType(), 2);
    EXPECT_EQ(mail->GetSenderName(), "Ann");
    EXPECT_EQ(mail->GetTitle(), "Greetings");
    EXPECT_EQ(mail->GetTitleUseSysMessage(), 1);
    EXPECT_EQ(mail->GetExistTime(), 6);
    EXPECT_EQ(mail->GetIsLoaded(), 0);
}

// ---------------------------------------------------------------------------
// Mail detail

TEST_F(AnswerTest, ADetailFillsTheMailAndAddsItsAttachments)
{
    // Two mails are listed and the detail names the second, so the mail has to be found by its ID.
    // The first must stay unloaded.
    ListMails({"m1", "m2"});
    m_Player->GetServerReplies().WaitingForDBMailType = 3;
    const std::string items = Bytes()
                                  .u32(2)
                                  .raw(MailItemRecord("m2", 0, 5001, 3, "ab"))
                                  .raw(MailItemRecord("m2", 1, 5002, 1, ""));
    ASSERT_TRUE(Answer(10, Detail(MailRecord("m2", "Dear friend"), items)));

    PlayerMail* mail = Mails().FindMail("m2");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->GetSenderID(), 500u);
    EXPECT_EQ(mail->GetReceverID(), DWORD(kID));
    // The list gave this mail type 1, sender "s" and title "t". The detail brings type 3, "Sender"
    // and "Hello", so these checks show that it overwrites what the list had set.
    EXPECT_EQ(mail->GetMailType(), 3);
    EXPECT_EQ(mail->GetSenderName(), "Sender");
    EXPECT_EQ(mail->GetTitle(), "Hello");
    EXPECT_EQ(mail->GetMoney(), 1200u);
    EXPECT_EQ(mail->GetLetterType(), 4);
    EXPECT_EQ(mail->GetExistTime(), 9);
    EXPECT_EQ(mail->GetContent(), "Dear friend");
    EXPECT_EQ(mail->GetTitleUseSysMessage(), 1);
    EXPECT_EQ(mail->GetIsLoaded(), 1);
    EXPECT_EQ(Mails().GetCurrentMailFromDataServer(), mail);
    ASSERT_EQ(mail->GetMailItemCount(), 2);
    const MailItem* first = mail->GetMailItem(0);
    EXPECT_EQ(first->GetItemID(), 5001u);
    EXPECT_EQ(first->GetCount(), 3);
    EXPECT_EQ(first->GetItemGUID(), "guid-0");
    // The last of the nine stones, written as 10 + 8. A shift anywhere earlier in the record would
    // change it.
    EXPECT_EQ(first->GetStone(8), 18);
    EXPECT_EQ(first->GetUserData(), "ab");
    EXPECT_EQ(mail->GetMailItem(1)->GetItemID(), 5002u);
    EXPECT_EQ(Mails().FindMail("m1")->GetIsLoaded(), 0);
    EXPECT_EQ(m_Player->GetServerReplies().WaitingForDBMailType, 0);
    EXPECT_EQ(Asks(), std::vector<std::string>{Ask("DataServer_MailDetail")});
    EXPECT_TRUE(m_Log.Texts(lsError).empty());
}

TEST_F(AnswerTest, ADetailThatComesAgainReplacesTheAttachmentsInsteadOfAddingThemTwice)
{
    ListMails({"m1"});
    const std::string items = Bytes()
                                  .u32(2)
                                  .raw(MailItemRecord("m1", 0, 5001, 3, ""))
                                  .raw(MailItemRecord("m1", 1, 5002, 1, ""));
    const std::string detail = Detail(MailRecord("m1", ""), items);
    ASSERT_TRUE(Answer(10, detail));
    // Leaves only what the second delivery logs. The line expected below gives the count found on
    // arrival, 2, while the mail ends with two attachments and not four.
    m_Log.Clear();
    ASSERT_TRUE(Answer(10, detail));
    PlayerMail* mail = Mails().FindMail("m1");
    ASSERT_EQ(mail->GetMailItemCount(), 2);
    EXPECT_EQ(mail->GetMailItem(0)->GetItemID(), 5001u);
    EXPECT_EQ(mail->GetMailItem(1)->GetItemID(), 5002u);
    EXPECT_EQ(m_Log.Texts(lsError),
              std::vector<std::string>{"GameControlerManager::OnRecvSpecialPacket curPlayerMail->GetMailItemCount() = 2"});
}

TEST_F(AnswerTest, AttachmentsAreReadOnlyWithinTheirBlock)
{
    struct Case
    {
        const char* what;
        std::string items;
        std::vector<DWORD> itemIDs;
        // Whether one error line is expected. A block that ends between two records is read
        // without an error, even if the count promised more; one that ends inside a record is
        // logged, and the records before it are kept.
        bool logged;
    };
    const std::string one = MailItemRecord("m1", 0, 5001, 1, "xyz");
    const std::string two = MailItemRecord("m1", 1, 5002, 1, "");
    const Case cases[] = {
        {"count 0", Bytes().u32(0), {}, false},
        {"no count at all", "", {}, false},
        {"the count says 3, two are there", Bytes().u32(3).raw(one).raw(two), {5001, 5002}, false},
        {"the second cut in its fixed part", Bytes().u32(2).raw(one).raw(two.substr(0, 100)), {5001}, true},
        {"the user data run past the block", Bytes().u32(1).raw(one.substr(0, one.size() - 1)), {}, true},
        {"a count of four billion", Bytes().u32(0xFFFFFFFF).raw(one), {5001}, false},
    };
    for (const Case& c : cases)
    {
        // A fresh list for each case, so that no attachments from the case before are left on the
        // mail.
        ListMails({"m1"});
        m_Log.Clear();
        ASSERT_TRUE(Answer(10, Detail(MailRecord("m1", ""), c.items))) << c.what;
        PlayerMail* mail = Mails().FindMail("m1");
        ASSERT_NE(mail, nullptr) << c.what;
        // Damaged attachments do not hold back the mail itself: it is marked as loaded and its
        // script call is queued in every case.
        EXPECT_EQ(mail->GetIsLoaded(), 1) << c.what;
        std::vector<DWORD> ids;
        for (int i = 0; i < mail->GetMailItemCount(); ++i)
            ids.push_back(mail->GetMailItem(i)->GetItemID());
        EXPECT_EQ(ids, c.itemIDs) << c.what;
        EXPECT_EQ(m_Log.Lines("Error in tagDBMailItemList : ").size(), c.logged ? 1u : 0u) << c.what;
        EXPECT_EQ(Asks(), std::vector<std::string>{Ask("DataServer_MailDetail")}) << c.what;
    }
}

TEST_F(AnswerTest, ADetailOfAMailNotListedOrNotReadableChangesNothing)
{
    ListMails({"m1"});
    // Unlike a detail that is applied, neither of the two answers below may clear this mark, so
    // the 3 must still be there at the end.
    m_Player->GetServerReplies().WaitingForDBMailType = 3;
    ASSERT_TRUE(Answer(10, Detail(MailRecord("m9", ""), Bytes().u32(0))));
    EXPECT_EQ(m_Log.Texts(lsInfo).back(), "Can Not Find Player Mail. PlayerID = 77, mailID = m9");
    // A mail record cut short names no mail.
    ASSERT_TRUE(Answer(10, Detail(std::string(MailRecord("m1", "")).substr(0, 60), Bytes().u32(0))));
    EXPECT_EQ(m_Log.Lines("Error in tagDBMailList : ").size(), 1u);
    EXPECT_EQ(Mails().FindMail("m1")->GetIsLoaded(), 0);
    EXPECT_EQ(Mails().GetCurrentMailFromDataServer(), nullptr);
    EXPECT_EQ(m_Player->GetServerReplies().WaitingForDBMailType, 3);
    EXPECT_TRUE(Asks().empty());
}

// ---------------------------------------------------------------------------
// Prizes and compensations

TEST_F(AnswerTest, AnAccountPrizeBecomesACompensationOfTypeOne)
{
    struct Case
    {
        const char* what;
        Bytes answer;
        int added;
        std::vector<std::string> sent;
    };
    // A well-formed prize answer has 14 bytes: the type, the item as 32 bits, the count and
    // another field as 16 bits each, the notice number as 32 bits and the bind flag. The last two
    // cases have 13 and 15 bytes, and neither grants anything nor shows a notice.
    const Case cases[] = {
        {"item 5001, no notice", Bytes().u8(14).u32(5001).u16(3).u16(0).u32(0).u8(1), 1, {}},
        {"with notice 7", Bytes().u8(14).u32(5001).u16(3).u16(0).u32(7).u8(1), 1,
         {Notice("Rgn_VirtualPrize_NoDraw", {7})}},
        {"nothing granted", Bytes().u8(14).u32(0).u16(3).u16(0).u32(7).u8(1), 0, {Notice("Receive_Award_Lost")}},
        {"a byte short", Bytes().u8(14).u32(5001).u16(3).u16(0).u32(7), 0, {}},
        {"a byte over", Bytes().u8(14).u32(5001).u16(3).u16(0).u32(7).u8(1).u8(0), 0, {}},
    };
    for (const Case& c : cases)
    {
        m_Player->ClearExpiation();
        m_Recorder.Reset();
        m_Log.Clear();
        Request(14);
        // Reset again after the request, so that only packets caused by the answer are compared.
        m_Recorder.Reset();
        ASSERT_TRUE(Answer(14, c.answer)) << c.what;
        // The request is closed by an answer of the wrong length as well, not just by one that
        // grants something.
        EXPECT_EQ(m_Player->GetServerReplies().PrizeRequestPending, 0) << c.what;
        EXPECT_EQ(ClientPackets(), c.sent) << c.what;
        ASSERT_EQ(m_Player->GetExpiationCount(), c.added) << c.what;
        if (c.added)
        {
            const Expiation* e = m_Player->GetExpiationAt(0);
            EXPECT_EQ(e->GetExpiationType(), 1) << c.what;
            EXPECT_EQ(e->GetItemTypeID(), 5001) << c.what;
            EXPECT_EQ(e->GetCount(), 3) << c.what;
            EXPECT_EQ(e->GetData().IsBind, 1) << c.what;
            // The answer carries neither an account nor a time. The account must come from the
            // player and the time from the date source; 46000.5 has an exact double form, so plain
            // equality is enough.
            EXPECT_EQ(e->GetAccID(), "acc77") << c.what;
            EXPECT_EQ(e->GetData().ExpiationTime, kPresent) << c.what;
            // A granted prize leaves exactly one line at error level, although nothing went wrong.
            // A test that counts errors has to allow for it.
            EXPECT_EQ(m_Log.Texts(lsError),
                      std::vector<std::string>{ObjectHead() + "玩家通过奖励接口获得物品准备接收 ID = 5001"})
                << c.what;
        }
        const bool wrongLength = c.answer.size() != 14;
        EXPECT_EQ(m_Log.Lines("Error in tagDPlayerGetItem : ").size(), wrongLength ? 1u : 0u) << c.what;
    }
    // A prize of nothing says so.
    Request(14);
    m_Log.Clear();
    ASSERT_TRUE(Answer(14, Bytes().u8(14).u32(0).u16(0).u16(0).u32(0).u8(0)));
    EXPECT_EQ(m_Log.Texts(lsInfo),
              std::vector<std::string>{
                  "if(Type == gmAccIDSendPrize), if(curPack.ItemID == 0), curPlayerID = 77, ItemID = 0"});
}

TEST_F(AnswerTest, TheCountsOfWhatIsWaitingAreShownOnlyWhenNotZeroAndOfTheirLength)
{
    struct Case
    {
        BYTE type;
        const char* notice;
    };
    const Case cases[] = {{16, "Rgn_VirtualPrize_NoDraw02"}, {17, "System_Recoup_Item"}, {112, "GeRen_vkq35_650657"}};
    for (const Case& c : cases)
    {
        // Four answers follow and each needs a request of its own, so four are made beforehand.
        for (int i = 0; i < 4; ++i)
            Request(c.type);
        m_Recorder.Reset();
        m_Log.Clear();
        // The right length is 5 bytes, the type and a 32-bit count. Of the four answers only this
        // one shows a notice; the zero is silent, and the ones of 6 and 3 bytes are logged as
        // errors.
        ASSERT_TRUE(Answer(c.type, Bytes().u8(c.type).u32(4)));
        ASSERT_TRUE(Answer(c.type, Bytes().u8(c.type).u32(0)));
        // The wrong length is never taken as a count.
        ASSERT_TRUE(Answer(c.type, Bytes().u8(c.type).u32(9).u8(1)));
        ASSERT_TRUE(Answer(c.type, Bytes().u8(c.type).u16(9)));
        EXPECT_EQ(ClientPackets(), std::vector<std::string>{Notice(c.notice, {4})}) << int(c.type);
        EXPECT_EQ(m_Log.Lines("Error in tagDServerValueType : ").size(), 2u) << int(c.type);
    }
}

TEST_F(AnswerTest, ItemCompensationsAreAddedAsTheyCame)
{
    const std::string a = ExpiationRecord(1, "acc77", kPresent, 6001, 2, "ud");
    const std::string b = ExpiationRecord(2, "acc77", kPresent + 1, 6002, 5, "");
    struct Case
    {
        const char* what;
        Bytes answer;
        std::vector<int> itemTypes;
        std::vector<std::string> sent;
    };
    // The count byte is an upper limit: reading stops at the end of the data, and a record that is
    // cut, here 300 of its 562 bytes, is left out while the one before it stays.
    const Case cases[] = {
        {"two", Bytes().u8(18).u8(2).raw(a).raw(b), {6001, 6002}, {}},
        {"three said, two there", Bytes().u8(18).u8(3).raw(a).raw(b), {6001, 6002}, {}},
        {"the second cut short", Bytes().u8(18).u8(2).raw(a).raw(b.substr(0, 300)), {6001}, {}},
        {"none", Bytes().u8(18).u8(0), {}, {Notice("System_Recoup_NoItem")}},
    };
    for (const Case& c : cases)
    {
        m_Player->ClearExpiation();
        // Each case a new delivery: the indexes of the last are forgotten.
        m_Player->GetDBRequests().Clear();
        Request(18);
        m_Recorder.Reset();
        ASSERT_TRUE(Answer(18, c.answer)) << c.what;
        std::vector<int> types;
        for (int i = 0; i < m_Player->GetExpiationCount(); ++i)
        {
            const Expiation* e = m_Player->GetExpiationAt(i);
            types.push_back(e->GetItemTypeID());
            // Type 0 marks a compensation that came as one, while an account prize is stored with
            // type 1.
            EXPECT_EQ(e->GetExpiationType(), 0) << c.what;
        }
        EXPECT_EQ(types, c.itemTypes) << c.what;
        EXPECT_EQ(ClientPackets(), c.sent) << c.what;
    }
    // Every field of a compensation is kept as it came.
    m_Player->ClearExpiation();
    m_Player->GetDBRequests().Clear();
    Request(18);
    m_Log.Clear();
    ASSERT_TRUE(Answer(18, Bytes().u8(18).u8(1).raw(a)));
    ASSERT_EQ(m_Player->GetExpiationCount(), 1);
    std::string written;
    // Writing the stored data back and comparing it with the 564 bytes sent, 562 and the user data
    // "ud", checks the fields together, including those the test reads nowhere else.
    m_Player->GetExpiationAt(0)->GetData().Write(written);
    EXPECT_EQ(written, a);
    const std::string head = ObjectHead();
    // One accepted compensation leaves these three lines at error level, in this order: the count,
    // the date, and the item with its number.
    EXPECT_EQ(m_Log.Texts(lsError), (std::vector<std::string>{
                                          head + "AccID = acc77 GetExpiation Count = 1",
                                          head + "AccID = acc77 GetExpiation date = " + FormatDateTimeStr(kPresent),
                                          head + "GetExpiation  ItemTypeID = 6001,Count = 2",
                                      }));
}

TEST_F(AnswerTest, APetCompensationIsAddedWhenOneWasWaiting)
{
    struct Case
    {
        const char* what;
        std::string pet;
        int added;
        std::vector<std::string> sent;
        // How many errors the record itself logs. Too short a record logs none and counts as no
        // pet; one that is too long logs one and is still used.
        size_t petErrors;
    };
    const Case cases[] = {
        {"waiting", PetRecord(1), 1, {}, 0},
        {"none waiting", PetRecord(0), 0, {Notice("GeRen_vkq35_774478")}, 0},
        {"cut short", std::string(PetRecord(1)).substr(0, 404), 0, {Notice("GeRen_vkq35_774478")}, 0},
        {"two bytes over: cut to the record", std::string(PetRecord(1)) + "zz", 1, {}, 1},
    };
    for (const Case& c : cases)
    {
        m_Player->ClearPetExpiation();
        m_Player->GetDBRequests().Clear();
        Request(111);
        m_Recorder.Reset();
        m_Log.Clear();
        // The pet travels behind a 16-bit length, taken here from the real size of the piece, so
        // the cut record announces 404 and not 405.
        ASSERT_TRUE(Answer(111, Bytes().u8(111).u16(WORD(c.pet.size())).raw(c.pet))) << c.what;
        ASSERT_EQ(m_Player->GetPetExpiationCount(), c.added) << c.what;
        if (c.added)
        {
            const PetExpiation* pet = m_Player->GetPetExpiationAt(0);
            EXPECT_EQ(pet->GetNPCID(), 1003) << c.what;
            EXPECT_EQ(pet->GetSkillIDList(), "5001|5002") << c.what;
            EXPECT_EQ(pet->GetData().ResultFlag, 1u) << c.what;
            EXPECT_EQ(m_Log.Texts(lsWarning),
                      std::vector<std::string>{"AccID = acc77 GetExpiation date = " + FormatDateTimeStr(kPresent)})
                << c.what;
        }
        EXPECT_EQ(ClientPackets(), c.sent) << c.what;
        EXPECT_EQ(m_Log.Lines("Error in tagPetExpiation : ").size(), c.petErrors) << c.what;
    }
}

// The answers are checked against the requests of this player: one that no
// request asked for is dropped, a compensation for another account is left
// out, and the same compensation delivered again is not handed out twice.
TEST_F(AnswerTest, OnlyAnswersAskedForAreAppliedAndEachCompensationOnce)
{
    const std::string own7 = ExpiationRecord(7, "acc77", kPresent, 6007, 1, "");
    const std::string own8 = ExpiationRecord(8, "acc77", kPresent, 6008, 1, "");
    const std::string other = ExpiationRecord(9, "acc78", kPresent, 6009, 1, "");
    const std::string prize = Bytes().u8(14).u32(5001).u16(3).u16(0).u32(0).u8(1);
    // Builds an item compensation answer: the type 18, a one-byte count that matches the records,
    // and the records one after another.
    auto list = [](const std::vector<std::string>& records) {
        Bytes b;
        b.u8(18).u8(BYTE(records.size()));
        for (const std::string& r : records)
            b.raw(r);
        return std::string(b);
    };
    // One delivery. With Requests at 0 the answer arrives unasked, or as a second answer to a
    // request an earlier step has used up.
    struct Step
    {
        int Requests;   // of the answer's type, before it
        BYTE Type;
        std::string Answer;
    };
    struct Case
    {
        const char* What;
        std::vector<Step> Steps;
        std::vector<int> ItemTypes;   // the compensations held after
        int PetCount;
        int Dropped;                  // answers dropped whole
        int Repeated;                 // compensations left out as delivered already
        int OtherAccount;             // compensations left out as another account's
    };
    const std::vector<Case> cases = {
        {"a list no request asked for", {{0, 18, list({own7})}}, {}, 0, 1, 0, 0},
        {"a list asked for", {{1, 18, list({own7, own8})}}, {6007, 6008}, 0, 0, 0, 0},
        {"one request, the answer twice", {{1, 18, list({own7})}, {0, 18, list({own7})}}, {6007}, 0, 1, 0, 0},
        {"two requests, the same compensation in both answers",
         {{1, 18, list({own7})}, {1, 18, list({own7, own8})}}, {6007, 6008}, 0, 0, 1, 0},
        {"the same compensation twice in one answer", {{1, 18, list({own7, own7})}}, {6007}, 0, 0, 1, 0},
        {"another account's compensation", {{1, 18, list({other, own8})}}, {6008}, 0, 0, 0, 1},
        {"a prize no request asked for", {{0, 14, prize}}, {}, 0, 1, 0, 0},
        {"a prize asked for, answered twice", {{1, 14, prize}, {0, 14, prize}}, {5001}, 0, 1, 0, 0},
        {"a pet compensation asked twice, the same pet twice",
         {{1, 111, Bytes().u8(111).u16(405).raw(PetRecord(1))}, {1, 111, Bytes().u8(111).u16(405).raw(PetRecord(1))}},
         {}, 1, 0, 1, 0},
        {"a count no request asked for", {{0, 17, Bytes().u8(17).u32(3)}}, {}, 0, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // Emptying the two lists is not enough: the request record also remembers open requests
        // and delivered indexes, and the cases use the same indexes again. Without its Clear() a
        // later case would find index 7 already delivered.
        m_Player->ClearExpiation();
        m_Player->ClearPetExpiation();
        m_Player->GetDBRequests().Clear();
        m_Player->GetServerReplies().PrizeRequestPending = 0;
        m_Log.Clear();
        m_Recorder.Reset();
        for (const Step& step : c.Steps)
        {
            for (int i = 0; i < step.Requests; ++i)
                Request(step.Type);
            // A dropped answer still counts as handled, so true is expected for each step; the
            // drop shows in the log counts below.
            EXPECT_TRUE(Answer(step.Type, step.Answer));
        }
        std::vector<int> types;
        for (int i = 0; i < m_Player->GetExpiationCount(); ++i)
            types.push_back(m_Player->GetExpiationAt(i)->GetItemTypeID());
        EXPECT_EQ(types, c.ItemTypes);
        EXPECT_EQ(m_Player->GetPetExpiationCount(), c.PetCount);
        EXPECT_EQ(m_Log.Count("came without a request: dropped", lsError), c.Dropped);
        EXPECT_EQ(m_Log.Count("came again: dropped", lsError), c.Repeated);
        EXPECT_EQ(m_Log.Count("tagExpiation for AccID = acc78 reached AccID = acc77: dropped", lsError),
                  c.OtherAccount);
        // Holds for the cases in which no step was applied. Where one answer was applied and its
        // repeat dropped, the client packets are not checked.
        if (c.Dropped == int(c.Steps.size()))
        {
            EXPECT_TRUE(ClientPackets().empty()) << "nothing is shown for a dropped answer";
        }
    }
}
} // namespace
