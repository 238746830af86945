// The player view's change of map, reborn points and truck notices, through
// the script-side proxy (py/player_change_map.py), on a map list of our own:
// map 101 with two copies (lines 0 and 1) and map 102 on data map 101. The
// packets, log lines and values each script function leaves are checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "ScriptTestEnv.h"
#include "foundation/ILogger.h"
#include "foundation/PlayerDefine.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
constexpr int kID = 77;

class PlayerChangeMapView : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t2\t0\t0\n"
                                                          "102\tLineTwo\t101\t1\t0\t2\n");
        m_Manager->LoadMapList(list, 0);
        m_Manager->SetMapID(101);
        m_Manager->SetCurGameWorldIndex(0);
        m_Player = AddPlayer(kID, 10, 12);
        m_Player->GetPlayerData().RealMapID = 101;
        m_Player->SetCopyMapID(1);
        m_Manager->GetPlayerManager()->RegistPlayer(m_Player);
        m_Recorder.Reset();
        m_Log.Clear();
    }

    std::string Run(const char* func) { return RunScriptTest("player_change_map", func); }

    // What the player sent on a destination, in order.
    std::vector<std::string> Sent(int destination) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == kID && p.Destination == destination)
                out.push_back(p.Bytes);
        return out;
    }

    Player* m_Player = nullptr;
    LogCapture m_Log;
};
} // namespace

TEST_F(PlayerChangeMapView, ValuesKeepTheirWidthsAndSendNothing)
{
    EXPECT_EQ(Run("test_values"), "");
    EXPECT_EQ(WORD(m_Player->GetPlayerData().RebornPosX), 4464);
    EXPECT_EQ(m_Player->GetChangeMap().GetChangeMapTakeTruck(), 44);
    EXPECT_TRUE(m_Recorder.Packets.empty());
}

TEST_F(PlayerChangeMapView, TheFromPointIsFixedByItsFirstRead)
{
    EXPECT_EQ(Run("test_from_point"), "");
    const tagDBPlayer& data = m_Player->GetPlayerData();
    EXPECT_EQ(DWORD(data.FromMapID), 201u);
    EXPECT_EQ(WORD(data.FromPosX), 4465);
}

TEST_F(PlayerChangeMapView, TheNPCsTakenAlongAreAListWithDuplicates) { EXPECT_EQ(Run("test_npcs_taken_along"), ""); }

// Without a truck the truck's notices send nothing; a map the list lacks is
// logged; the message, the new place (the data map of map 102, x cut to 16
// bits), the team's dungeon entry and the line of an empty arrival go out.
TEST_F(PlayerChangeMapView, NoticesWithoutATruck)
{
    EXPECT_EQ(Run("test_notices_without_a_truck"), "");
    EXPECT_EQ(Sent(psdClient), (std::vector<std::string>{
                                   Bytes().u8(0x0B).u8(4).u8(44).b,
                                   Bytes().u8(4).u8(1).u32(101).u16(4464).u16(40).b,
                                   Bytes().u8(4).u8(0x18).u32(kID).u8(1).u16(77).u32(1).u32(0).b,
                               }));
    EXPECT_EQ(Sent(psdGameServer), (std::vector<std::string>{Bytes().u8(8).u8(1).u8(2).b}));
    EXPECT_EQ(m_Log.Texts(lsConfigError), std::vector<std::string>{"Player::Sync_SetWorldPos() mapid = 999 not found!"});
}

// With a truck: the boarding to the player and its viewers, the truck's
// place to the player.
TEST_F(PlayerChangeMapView, NoticesWithATruck)
{
    Player* viewer = AddPlayer(78, 12, 12);
    m_Player->RefreshView();
    viewer->RefreshView();
    Truck* truck = m_World->GetNPCManager()->AddPlayerTruck(kID);
    ASSERT_NE(truck, nullptr);
    truck->SetNPCTypeID(1004);
    truck->Reborn(20, 21, false);
    m_Player->GetStateAccess().SetTruck(truck);
    m_Recorder.Reset();

    EXPECT_EQ(Run("test_notices_with_a_truck"), "");
    const std::string board = Bytes().u8(0x0B).u8(2).u32(kID).u32(DWORD(truck->GetID())).u8(2).b;
    EXPECT_EQ(Sent(psdClient), (std::vector<std::string>{board, Bytes().u8(0x0B).u8(5).u32(101).u16(20).u16(21).b}));
    std::vector<std::string> toViewer;
    for (const auto& p : m_Recorder.Packets)
        if (p.Player == 78)
            toViewer.push_back(p.Bytes);
    EXPECT_EQ(toViewer, std::vector<std::string>{board});
}

// The copy's property is set only on a copy that the player's copy index
// names; the player's summons are all gone.
TEST_F(PlayerChangeMapView, CopyPropertyAndSummons)
{
    for (int i = 0; i < 2; ++i)
    {
        SummonNPC* summon = m_World->GetNPCManager()->AddPlayerSummonNPC();
        ASSERT_NE(summon, nullptr);
        summon->SetOwner(m_Player);
        m_Player->AddSummon(summon);
    }
    EXPECT_EQ(Run("test_copy_property_and_summons"), "");
    EXPECT_EQ(m_World->GetPropertyID(), 8);
    EXPECT_EQ(m_Player->GetSummonCount(), 0);
}

TEST_F(PlayerChangeMapView, AnUnboundViewFailsItsFrame)
{
    EXPECT_EQ(Run("test_unbound_view"), "");
    EXPECT_EQ(m_Log.Texts(lsFatal).size(), 5u);
}
