// The player view's action, preparation, game-event ticks and battle state.
// The script side is in py/player_action_state.py, run on a copy with player
// 7 and the wolf beside it; the packets it leaves are checked here against
// bytes written out field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerAndWolfWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "foundation/GameDefine.h"
#include "tests/common/ByteBuilder.h"

namespace
{
// Each test runs one named script function on a freshly built world and expects the empty string
// back, then checks in C++ what the script left behind: recorded packets, fatal log lines, the
// trace point and the player's own state. The base SetUp clears the recorder and the log last, so
// what is read back begins with the script's doing. Packet lists are compared whole, so a surplus,
// a lacking or a reordered packet fails the test.
class PlayerActionStateView : public PlayerAndWolfWorld
{
protected:
    void SetUp() override
    {
        PlayerAndWolfWorld::SetUp();
        // Set after the base world exists, since the manager is its work. The value is not zero,
        // so a stamped tick can be told from an untouched one; the preparation test reads the same
        // 5000 back.
        m_Manager->SetTick(5000);
    }

    std::string Run(const char* func) { return RunScriptTest("player_action_state", func); }
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(PlayerActionStateView, UnboundRowsFailTheirFrame)
{
    EXPECT_EQ(Run("test_unbound_rows_fail_their_frame"), "");
    // Three equal lines are expected, so a further fatal line or a differently worded one fails
    // here too.
    EXPECT_EQ(Fatal(), Texts(3, "assert fail: (m_Instance)"));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetAngryNPCByIndex");
}

TEST_F(PlayerActionStateView, PlainValuesAreStoredAndSendNothing)
{
    EXPECT_EQ(Run("test_plain_values_are_stored_and_read_back"), "");
    EXPECT_TRUE(Fatal().empty());
    EXPECT_TRUE(Sent().empty());
    // The cast wraps -70012 to 4294897284 (2^32 - 70012), so the negative count is compared by its
    // 32 bits.
    EXPECT_EQ(m_Player->GetPlayerData().DayProcessGameEventCount, DWORD(-70012));
    EXPECT_EQ(m_Player->GetActionState().PlayerActionTick, 1234);
    EXPECT_EQ(m_Player->GetActionState().Action, paNull) << "setting the tick changes no action";
}

TEST_F(PlayerActionStateView, APreparationIsShownAndEndedWithItsLastState)
{
    EXPECT_EQ(Run("test_a_preparation_shown_and_ended"), "");
    EXPECT_EQ(Sent(), (Texts{
                          Bytes().u8(0x08).u8(0x12).u32(7).u8(44).u32(3000).u32(9).b,
                          Bytes().u8(0x08).u8(0x13).u32(7).u8(2).b,
                      }));
    EXPECT_EQ(m_Player->GetActionState().LastAction, paPreparing);
    // This is the tick from SetUp, which shows that the preparation stamps the pass's tick.
    EXPECT_EQ(m_Player->GetActionState().PlayerActionTick, 5000);
}

TEST_F(PlayerActionStateView, LeavingAGameEventShowsItsEndAndIdleLetsThePlayerMove)
{
    EXPECT_EQ(Run("test_leaving_a_game_event_and_going_idle"), "");
    EXPECT_EQ(Sent(), (Texts{Bytes().u8(0x04).u8(0x21).u32(7).u8(0).b}));
    EXPECT_EQ(m_Player->GetActionState().LastAction, paGameEvent);
}

TEST_F(PlayerActionStateView, AngryNPCsCountAsBattle)
{
    // The wolf is added and removed from C++ around two script runs on the same player, so both
    // answers come from one world. ASSERT stops the test here because the first script needs the
    // wolf on the list.
    ASSERT_TRUE(m_Player->AddAngryNPC(m_Wolf));
    EXPECT_EQ(Run("test_one_angry_npc"), "");
    m_Player->DeleteAngryNPC(m_Wolf);
    EXPECT_EQ(Run("test_no_angry_npc"), "");
    EXPECT_TRUE(Fatal().empty());
}
