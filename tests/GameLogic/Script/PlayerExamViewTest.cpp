// The exam state view (IPY_PlayerExam) of a player and of a copy, and the
// player view's exam packets. The script side is in py/player_exam.py, run on
// a copy with player 7; the packets and log lines it leaves are checked here
// against bytes written out field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/Exam/PlayerExam.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "PlayerAndWolfWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/common/ByteBuilder.h"

namespace
{
class PlayerExamView : public PlayerAndWolfWorld
{
protected:
    void SetUp() override
    {
        PlayerAndWolfWorld::SetUp();
        m_Manager->SetTick(5000);
    }

    std::string Run(const char* func) { return RunScriptTest("player_exam", func); }
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(PlayerExamView, UnboundViewsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_views_fail_their_frame"), "");
    EXPECT_EQ(Fatal(), Texts(5, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::Sync_BeginExam");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerExamView, ValuesAreKeptAsGivenAndClearedTogether)
{
    EXPECT_EQ(Run("test_values_are_kept_as_given"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(GetTracePoint(), "IPY_PlayerExam::GetExamLibName");
    EXPECT_TRUE(Sent().empty()) << "the exam view sends nothing";
}

TEST_F(PlayerExamView, TheQuestionGoesOutAsTheClientReadsIt)
{
    m_Log.Clear();
    EXPECT_EQ(Run("test_the_question_and_its_options"), "");
    EXPECT_EQ(m_Log.Texts(lsError), (Texts{"PlayerExam::GetOption index = -1 out of bound!",
                                           "PlayerExam::GetOption index = 2 out of bound!"}));
    const std::string empty = Bytes().u8(0x13).u8(0x02).u8(0).u8(0).u8(0).b;
    const std::string asked =
        Bytes().u8(0x13).u8(0x02).u8(4).u8(3).raw("abc").u8(2).u8(1).raw("x").u8(1).raw("y").b;
    const std::string optionsGone = Bytes().u8(0x13).u8(0x02).u8(4).u8(3).raw("abc").u8(0).b;
    EXPECT_EQ(Sent(), (Texts{empty, asked, optionsGone}));
    // Stamped with the pass's tick as it went out.
    EXPECT_EQ(m_Player->GetPlayerExam()->GetSendSubjectTick(), 5000u);
}

TEST_F(PlayerExamView, ExamPacketsKeepTheWidthsOfTheirFields)
{
    EXPECT_EQ(Run("test_exam_packets"), "");
    EXPECT_EQ(Sent(), (Texts{
                          Bytes().u8(0x13).u8(0x01).u8(5).u8(1).b,
                          Bytes().u8(0x13).u8(0x01).u8(5).u8(0).b,
                          Bytes().u8(0x13).u8(0x03).u8(44).u32(70000).b,
                          Bytes().u8(0x13).u8(0x05).u8(1).b,
                      }));
}

TEST_F(PlayerExamView, TheCopyKeepsAnExamOfItsOwn)
{
    EXPECT_EQ(Run("test_the_copy_keeps_an_exam_of_its_own"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_EQ(m_World->GetMapCopyPlayerManager()->GetExam()->GetMark(), 40);
    EXPECT_EQ(m_Player->GetPlayerExam()->GetMark(), 7);
}
