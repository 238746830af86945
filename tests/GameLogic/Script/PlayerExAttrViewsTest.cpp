// The player view's extra attributes, battle values and record values. The
// script side is in py/player_exattr_views.py, run on the copy of
// GameObjViewWorld (players 1 and 2 see each other); the records each call
// sends, to whom, and the lines it logs are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameObjViewWorld.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/common/ByteBuilder.h"

namespace
{
class PlayerExAttrViews : public GameObjViewWorld
{
protected:
    void SetUp() override
    {
        GameObjViewWorld::SetUp();
        m_Players[0]->RefreshView();
        m_Players[1]->RefreshView();
        m_Recorder.Reset();
    }
    std::string Run(const char* func) { return RunScriptTest("player_exattr_views", func); }
    // A GameServer refresh state of a kind and value (11 bytes).
    static std::string State(int kind, int value) { return Bytes().u8(1).u8(2).u8(BYTE(kind)).u32(DWORD(value)).u32(0).b; }
    using Texts = std::vector<std::string>;
};
} // namespace

TEST_F(PlayerExAttrViews, ExtraAttributesReachTheReceiversTheirFlagsName)
{
    EXPECT_EQ(Run("test_extra_attribute_flags"), "");
    EXPECT_EQ(Sent(1, 1), (Texts{Refresh(1, 104, 5), Refresh(1, 104, 6), Refresh(1, 115, 7)}));
    EXPECT_EQ(Sent(2, 1), (Texts{Refresh(1, 104, 6), Refresh(1, 115, 7)})) << "only the broadcasts reach the viewer";
    EXPECT_EQ(Sent(1, 6), (Texts{State(104, 6)}));
    EXPECT_EQ(GetTracePoint(), "IPY_Player::GetExAttr16");
}

TEST_F(PlayerExAttrViews, ExtraAttributesKeepTheirThirtyTwoBitsAndRefuseTheRest)
{
    EXPECT_EQ(Run("test_extra_attribute_widths"), "");
    EXPECT_EQ(Sent(1, 1), (Texts{Refresh(1, 102, -1)}));
    EXPECT_EQ(Sent(2, 1), Texts{});
    EXPECT_EQ(Sent(1, 6), Texts{});
}

// Each value read back as set, and the refreshes of those that are shown:
// to the player alone, or to the viewer too; the official rank, the labels
// and the operate info also to the GameServer, after the refresh.
TEST_F(PlayerExAttrViews, RecordValuesAreStoredAndShown)
{
    EXPECT_EQ(Run("test_record_values"), "");
    EXPECT_EQ(Sent(1, 1), (Texts{
                              Refresh(1, 91, -3),
                              Refresh(1, 100, 5),
                              Refresh(1, 101, 65535),
                              Refresh(1, 107, 1),
                              Refresh(1, 108, 6),
                              Refresh(1, 109, 255),
                              Refresh(1, 110, 1),
                              Refresh(1, 111, 255),
                              Refresh(1, 119, -1),
                              Refresh(1, 145, 10),
                              Bytes().u8(3).u8(0x2D).u32(11).b,
                          }));
    EXPECT_EQ(Sent(2, 1), (Texts{Refresh(1, 100, 5), Refresh(1, 107, 1), Refresh(1, 108, 6), Refresh(1, 109, 255),
                                 Refresh(1, 119, -1)}));
    EXPECT_EQ(Sent(1, 6), (Texts{State(109, 255), State(110, 1), State(111, 255), State(145, 10)}));
}

TEST_F(PlayerExAttrViews, AValueTooWideForTheRecordIsRefusedWithALine)
{
    ASSERT_EQ(Run("test_record_values"), "");
    m_Recorder.Reset();
    m_Log.Clear();
    EXPECT_EQ(Run("test_values_too_wide_for_the_record"), "");
    EXPECT_EQ(m_Recorder.Packets.size(), 0u);
    EXPECT_EQ(m_Log.Count("Player::SetLuckValue refused 70000 for player 1", lsWarning), 1);
    EXPECT_EQ(m_Log.Count("Player::SetFaction refused 257 for player 1", lsWarning), 1);
    EXPECT_EQ(m_Log.Count("Player::SetOfficialRank refused -1 for player 1", lsWarning), 1);
}

TEST_F(PlayerExAttrViews, SalaryEnergyAndBattleValues)
{
    EXPECT_EQ(Run("test_salary_and_battle_values"), "");
    EXPECT_EQ(Sent(1, 1), (Texts{
                              Refresh(1, 98, 20),
                              Bytes().u8(3).u8(0x2F).u16(1).u16(2).u16(3).u16(4464).u16(0xFFFF).b,
                              Bytes().u8(3).u8(0x2D).u32(21).b,
                              Refresh(1, 125, 22),
                              Refresh(1, 135, -23),
                              Refresh(1, 137, 7),
                              Refresh(1, 140, 8),
                          }));
    EXPECT_EQ(Sent(2, 1), (Texts{Refresh(1, 137, 7)})) << "only the broadcast battle value reaches the viewer";
    EXPECT_EQ(Sent(1, 6), Texts{});
}
