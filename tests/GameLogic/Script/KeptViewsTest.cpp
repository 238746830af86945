// Views a script keeps past their object's life: a player's and its parts'
// across a logout and the next login in the same pooled object, an item's once
// the factory took it back, a summon's, a truck's and a map item's once their
// object stands for the next one. Every member of every kept view is called
// from the script side (py/kept_views.py): each is refused the boundary's usual
// way, and nothing reaches the next occupant, its client or its save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "PlayerAndWolfWorld.h"
#include "ScriptTestEnv.h"

namespace
{
class KeptViews : public PlayerAndWolfWorld
{
protected:
    void SetUp() override
    {
        PlayerAndWolfWorld::SetUp();
        Name(m_Player, "Ann");
        // Player 8 stands beside player 7 and sees it.
        Login(8, "Eve", 12, 10);
        m_Recorder.Reset();
    }

    std::string Run(const char* func) { return RunScriptTest("kept_views", func); }

    static void Name(Player* player, const char* name)
    {
        tagDBPlayer& data = player->GetPlayerData();
        std::strcpy(data.PlayerName, name);
        std::strcpy(data.AccID, (std::string("acc-") + name).c_str());
    }

    Player* Login(int id, const char* name, int x, int y)
    {
        Player* player = AddPlayer(id, x, y);
        Name(player, name);
        m_Manager->GetPlayerManager()->RegistPlayer(player);
        m_World->GetMapCopyPlayerManager()->AddPlayer(player);
        return player;
    }

    // The save that a logout of the player would send now.
    static std::string Save(Player* player) { return player->GetPackSaveData(1, 80); }
};
} // namespace

TEST_F(KeptViews, APlayersViewsAreRefusedOnceAnotherPlayerLogsInToItsObject)
{
    ASSERT_EQ(Run("keep_a_player_and_its_parts"), "");
    Player* ann = m_Player;
    PlayerSave::DoDisconnect(*ann);
    Player* bob = Login(9, "Bob", 10, 10);
    ASSERT_EQ(bob, ann) << "the pool hands the next player the same object";
    ASSERT_EQ(Run("take_a_snapshot_of_the_next_player"), "");
    // What the next player is sent is seen here.
    m_Recorder.Reset();
    bob->PushSend("x", 1, 0, 1);
    ASSERT_EQ(m_Recorder.Packets.size(), 1u);
    m_Recorder.Reset();
    m_Log.Clear();
    const std::string save = Save(bob);

    EXPECT_EQ(Run("every_kept_player_view_is_refused"), "");
    EXPECT_TRUE(m_Recorder.Packets.empty()) << m_Recorder.Packets.size() << " packets sent";
    EXPECT_EQ(Save(bob), save);
    // Refused at the boundary: no method ran, so nothing is asserted.
    EXPECT_TRUE(Fatal().empty());
}

namespace
{
// One pooled object a script keeps the views of: the script function that
// keeps them and ends the object (the next object then takes its place), and
// the one that calls every member of the kept views.
struct PooledCase
{
    const char* Name;
    const char* KeepAndEnd;
    const char* CallKept;
};

class KeptViewsOfPooledObjects : public KeptViews, public ::testing::WithParamInterface<PooledCase>
{
};

const PooledCase kPooledCases[] = {
    {"Item", "keep_an_item_and_end_it", "every_kept_item_view_is_refused"},
    {"Summon", "keep_a_summon_and_end_it", "every_kept_summon_view_is_refused"},
    {"Truck", "keep_a_truck_and_end_it", "every_kept_truck_view_is_refused"},
    {"MapItem", "keep_a_map_item_and_end_it", "every_kept_map_item_view_is_refused"},
};
} // namespace

TEST_P(KeptViewsOfPooledObjects, AreRefusedOnceTheObjectStandsForTheNextOne)
{
    const PooledCase& row = GetParam();
    ASSERT_EQ(Run(row.KeepAndEnd), "");
    m_Recorder.Reset();
    m_Log.Clear();
    EXPECT_EQ(Run(row.CallKept), "");
    EXPECT_TRUE(m_Recorder.Packets.empty()) << m_Recorder.Packets.size() << " packets sent";
    EXPECT_TRUE(Fatal().empty());
}

INSTANTIATE_TEST_SUITE_P(Pooled, KeptViewsOfPooledObjects, ::testing::ValuesIn(kPooledCases),
                         [](const ::testing::TestParamInfo<PooledCase>& info) { return info.param.Name; });
