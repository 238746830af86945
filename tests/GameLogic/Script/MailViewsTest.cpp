// The mail views of _IPY_PlayerMail and _IPY_Mail, the player view's mail
// rows and the world view's GetMail. The script side is in py/mail_views.py,
// run in the embedded interpreter for player 10 of the current copy; the
// packets, log lines and trace points are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Mail/PlayerMailList.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
class MailViews : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(10, 10, 10);
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_Recorder.Reset();
        // The proxy classes register themselves as their module is imported.
        ASSERT_EQ(RunPython("import IPY_GameObj, IPY_GameWorld1, IPY_Mail, IPY_PlayerMail\n"), "");
    }
    void TearDown() override
    {
        RunPython("import gc\ngc.collect()\n");
        SightWorld::TearDown();
    }

    std::string Run(const char* func) { return RunScriptTest("mail_views", func); }

    // The packets the player sent, as (destination, bytes).
    std::vector<std::pair<int, std::string>> Sent()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const SightRecorder::Packet& p : m_Recorder.Packets)
            out.emplace_back(p.Destination, p.Bytes);
        return out;
    }

    Player* m_Player = nullptr;
    LogCapture m_Log;
};
} // namespace

TEST_F(MailViews, TheModulesAreRegisteredInTheScriptsOrder)
{
    EXPECT_EQ(RunPython("names = ['_IPY_GameWorld1', '_IPY_Mail', '_IPY_PlayerDefine', '_IPY_PlayerMail', '_IPY_RoleItem']\n"
                        "assert [n for n in registered_order if n in names] == names, registered_order\n"),
              "");
}

TEST_F(MailViews, TheListAddsFindsCountsAndDeletes)
{
    EXPECT_EQ(Run("test_the_list_adds_finds_counts_and_deletes"), "");
    PlayerMailList& mails = m_Player->GetPlayerMail();
    ASSERT_EQ(mails.Count(), 1);
    EXPECT_EQ(mails.At(0)->GetMailID(), "a");
}

TEST_F(MailViews, AMailAndItsAttachments)
{
    EXPECT_EQ(Run("test_a_mail_and_its_attachments"), "");
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetPlayerEditMail");
}

TEST_F(MailViews, UserDataKeepsItsZeroBytes)
{
    EXPECT_EQ(Run("test_user_data_keeps_its_zero_bytes"), "");
    PlayerMail& mail = m_Player->GetPlayerEditMail();
    ASSERT_EQ(mail.GetMailItemCount(), 1);
    EXPECT_EQ(mail.GetMailItem(0)->GetUserData(), std::string("ab\0cd", 5));
    EXPECT_EQ(mail.GetMailItem(0)->GetUserDataLen(), 5);
}

// An id of 40 bytes or more is cut to 39 in the mail, so that the record's
// 40-byte field ends in a zero; the list still files it under the whole id.
TEST_F(MailViews, ALongMailIDKeepsItsZero)
{
    EXPECT_EQ(Run("test_a_long_mail_id_keeps_its_zero"), "");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, std::string(Bytes().u8(7).u8(2).u32(10).u32(0).text(std::string(39, 'y'), 40)
                                              .text("", 33).text("", 21).u16(0).u8(0).u8(0).u32(0).u8(0).u8(0)
                                              .u8(0)));
    PlayerMail* mail = m_Player->GetPlayerMail().FindMail(std::string(45, 'y'));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->GetMailID(), std::string(39, 'y'));
}

TEST_F(MailViews, RequestsAndTheMailShownToTheClient)
{
    EXPECT_EQ(Run("test_requests_and_sync"), "");
    const std::string letter = Bytes().u8(18).u8(1).u8(1).text("m1", 40).u8(0).u8(0).u8(0).u8(2).raw("Hi").u8(30).u8(0);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {2, Bytes().u8(14).u32(0).u32(10)},
                          {1, letter},
                          {2, Bytes().u8(16).text("m1", 40).u8(0).u8(0).u8(0).u8(0).u8(0).u8(1).u8(0)},
                      }));
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Player::Sync_CurrentMail mailID = nope not found!"});
}

TEST_F(MailViews, SendingMail)
{
    EXPECT_EQ(Run("test_send_mail"), "");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "None and an unbound mail send nothing";
    EXPECT_EQ(sent[0].first, 6);
    EXPECT_EQ(sent[0].second, std::string(Bytes().u8(7).u8(2).u32(10).u32(0).text("E", 40).text("", 33).text("", 21)
                                              .u16(0).u8(0).u8(0).u32(0).u8(0).u8(0).u8(0)));
    EXPECT_EQ(m_Log.Count("assert fail: (curMail)"), 1);
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"Player::GameServer_SendMail curMail == NULL"});
}

TEST_F(MailViews, TheSystemMail)
{
    EXPECT_EQ(Run("test_system_mail"), "");
    EXPECT_EQ(m_Log.Count("assert fail: (curMail)"), 1);
    EXPECT_EQ(m_Log.Count("assert fail: (m_Instance)"), 2);
    EXPECT_EQ(m_Log.Lines("Mail::GameServer_SendMail"), std::vector<std::string>{"Mail::GameServer_SendMail curMail == NULL"});
    EXPECT_TRUE(Sent().empty());
}
