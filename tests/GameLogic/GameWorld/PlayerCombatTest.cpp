// The player's combat side as the scripts drive it: the item cooldown table,
// the attack and skill views with their targets, the pickup announcement,
// summons and the escort truck, and the settings the scripts keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OnlinePlayer.h"
#include "WorldFixture.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "GameLogic/GameWorld/Player/Player.h"

namespace
{
using PlayerItemCDTest = OnlinePlayerTest;
} // namespace

TEST_F(PlayerItemCDTest, KeysKeepTheirStartTimesAndASecondSetOverwrites)
{
    EXPECT_EQ(m_Player->GetItemCDStartTime(7), 0);
    m_Player->SetItemCD(7, 1000);
    m_Player->SetItemCD(3, 2000);
    m_Player->SetItemCD(7, 3000);
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 2);
    EXPECT_EQ(m_Player->GetItemCDStartTime(7), 3000);
    EXPECT_EQ(m_Player->GetItemCDStartTime(3), 2000);
    EXPECT_EQ(m_Player->GetItemCDStartTime(4), 0);
    // The whole unsigned range is a key.
    m_Player->SetItemCD(PlayerItemCD::MaxKey, -5);
    EXPECT_EQ(m_Player->GetItemCDStartTime(PlayerItemCD::MaxKey), -5);
    m_Player->SetItemCD(0, 9);
    EXPECT_EQ(m_Player->GetItemCDStartTime(0), 9);
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 4);
}

TEST_F(PlayerItemCDTest, KeysOutOfRangeAreRefusedWithALine)
{
    m_Player->SetItemCD(1, 77);
    LogCapture log;
    for (int64_t key : {int64_t(-1), PlayerItemCD::MaxKey + 1, int64_t(INT64_MIN)})
    {
        SCOPED_TRACE(key);
        m_Player->SetItemCD(key, 5);
        EXPECT_EQ(m_Player->GetItemCDStartTime(key), 0);
    }
    EXPECT_EQ(log.Count("Player::SetItemCD player id = 42 key = "), 3);
    EXPECT_EQ(log.Count("Player::GetItemCDStartTime player id = 42 key = "), 3);
    EXPECT_EQ(log.Lines("out of range")[0], "Player::SetItemCD player id = 42 key = -1 out of range");
    // Neither a wrapped key nor anything else was stored.
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 1);
    EXPECT_EQ(m_Player->GetItemCDStartTime(0xFFFFFFFF), 0);
    EXPECT_EQ(m_Player->GetItemCDStartTime(0), 0);
}

TEST_F(PlayerItemCDTest, ClearEmptiesTheTableForTheNextPlayer)
{
    m_Player->SetItemCD(5, 100);
    m_Player->Clear();
    EXPECT_EQ(m_Player->GetItemCD().GetCount(), 0);
    m_Player->SetID(kPlayerID);
    EXPECT_EQ(m_Player->GetItemCDStartTime(5), 0);
}
