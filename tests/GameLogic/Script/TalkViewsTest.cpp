// The talk message view and the player view's talk windows, driven from
// py/talk_views.py; the packets they leave are checked here against bytes
// written out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameObjViewWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"

namespace
{
class TalkViews : public GameObjViewWorld
{
protected:
    void SetUp() override
    {
        GameObjViewWorld::SetUp();
        m_Players[0]->GetActionControl().SetActionObj(AddNPC(11, 11, 1002));
        m_Recorder.Reset();
    }

    std::string Run(const char* func) { return RunScriptTest("talk_views", func); }
};

using Texts = std::vector<std::string>;

// The window's head up to the message: kind and value.
Bytes Head(BYTE kind, DWORD value)
{
    return Bytes().u8(8).u8(1).u8(kind).u32(value);
}
} // namespace

// Clear empties the message and the answers; the parameters stay until the
// script clears them.
TEST_F(TalkViews, TheMessageAScriptFills)
{
    EXPECT_EQ(Run("test_the_message_a_script_fills"), "");
    const std::string pars = Bytes().u8(2).u32(7).u8(0).u32(0).u8(2).raw("ab").b;
    EXPECT_EQ(Sent(1, 1), (Texts{Head(2, 5).u16(0).raw(pars).u32(1002).u8(0).u8(0).b,
                                 Head(2, 5).u16(0).u8(0).u32(1002).u8(0).u8(0).b}));
}

// The four kinds differ in their kind byte only; the texts go out as they
// are, a None answer as an empty one.
TEST_F(TalkViews, EachKindOfWindow)
{
    EXPECT_EQ(Run("test_each_kind_of_window"), "");
    Texts want;
    for (BYTE kind : {2, 1, 3, 4})
        want.push_back(Head(kind, 0xFFFFFFFF)
                           .u16(4)
                           .raw("%s%n")
                           .u8(2)
                           .u32(7)
                           .u8(0)
                           .u32(0)
                           .u8(2)
                           .raw("ab")
                           .u32(1002)
                           .u8(4)
                           .raw("Gate")
                           .u8(3)
                           .u16(3)
                           .raw("yes")
                           .u16(0)
                           .u16(2)
                           .raw("no")
                           .b);
    EXPECT_EQ(Sent(1, 1), want);
}

TEST_F(TalkViews, ATalkWithoutAMessageIsRefused)
{
    EXPECT_EQ(Run("test_a_talk_without_a_message_is_refused"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(m_Log.Texts(lsFatal), Texts(4, "assert fail: (msg)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::TalkInfo");
}

// The parameter list a message hands out goes with the message: a proxy the
// script kept is refused, never written through. The live message's list
// still serves its talk.
TEST_F(TalkViews, AKeptParameterListGoesWithItsMessage)
{
    EXPECT_EQ(Run("test_a_kept_parameter_list_goes_with_its_message"), "");
    EXPECT_EQ(Sent(1, 1), Texts{Head(2, 5).u16(0).u8(1).u32(4).u8(0).u32(1002).u8(0).u8(0).b});
}

// The message text is the message's: releasing it prints nothing (the
// binding reports a release of an object it owns but cannot destroy).
TEST_F(TalkViews, TheMessageTextIsNotTheScripts)
{
    ::testing::internal::CaptureStdout();
    const std::string error = Run("test_the_message_text_is_not_the_scripts");
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "");
    EXPECT_EQ(printed, "");
}
