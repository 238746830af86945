// The short-lived state the scripts keep on a player and the small packets
// some of it sends: to the client, to the viewers and the player, to the
// GameServer, or built for the player's team.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SelfAndViewerWorld.h"
#include "tests/common/ByteBuilder.h"
#include "GameLogic/GameWorld/NPC/Truck.h"
#include "foundation/GameDefine.h"

namespace
{
// Reduces the recorded packets to their roads, so that receivers, destinations and their order can
// be checked in one comparison and the bytes in another.
class PlayerStateAccessTest : public SelfAndViewerWorld
{
protected:
    // (receiver, destination) of each packet, in order.
    std::vector<std::pair<int, int>> Roads() const
    {
        std::vector<std::pair<int, int>> roads;
        for (const auto& p : m_Recorder.Packets)
            roads.emplace_back(p.Player, p.Destination);
        return roads;
    }
};

const std::vector<std::pair<int, int>> kClient{{1, 1}};
// The viewer, ID 2, comes before the player itself, ID 1. Vectors are compared in order, so a
// change in the sending order fails the tests.
const std::vector<std::pair<int, int>> kSightAndSelf{{2, 1}, {1, 1}};
const std::vector<std::pair<int, int>> kNobody{};
} // namespace

TEST_F(PlayerStateAccessTest, SettersThatRefreshAndTheirRoads)
{
    PlayerStateAccess& s = m_Self->GetStateAccess();
    // One setter call with what it should send. Set runs in the loop below and not when the table
    // is built, so each call starts from the state the rows before it have left.
    struct Case
    {
        const char* Name;
        std::function<void()> Set;
        std::vector<std::pair<int, int>> Roads;
        std::string Bytes;
    };
    // The order of the rows matters for the getters after the loop: the team ID goes 77 then 78
    // and the team level 2 then 3. A negative amount of gold paper becomes 0 both in the packet
    // and in the stored value.
    const Case cases[] = {
        {"SetBackpackLV", [&] { s.SetBackpackLV(3); }, kClient, Refresh(92, 3)},
        {"SetWarehouseLV", [&] { s.SetWarehouseLV(4); }, kClient, Refresh(99, 4)},
        {"SetTeamID quiet", [&] { s.SetTeamID(77, false); }, kNobody, ""},
        {"SetTeamID notify", [&] { s.SetTeamID(78, true); }, kSightAndSelf, Refresh(81, 78)},
        {"SetTeamLV quiet", [&] { s.SetTeamLV(2, false); }, kNobody, ""},
        {"SetTeamLV notify", [&] { s.SetTeamLV(3, true); }, kClient, Refresh(82, 3, 1)},
        {"SetPickupDist", [&] { s.SetPickupDist(5); }, kClient, Refresh(73, 5)},
        {"SetPlayerNameColor", [&] { s.SetPlayerNameColor(6); }, kSightAndSelf, Refresh(69, 6)},
        {"SetGoldPaper negative", [&] { s.SetGoldPaper(-5); }, kClient, Refresh(19, 0)},
        {"SetSilverPaper", [&] { s.SetSilverPaper(9); }, kClient, Refresh(21, 9)},
    };
    for (const Case& c : cases)
    {
        // Without this reset the packets of the earlier rows would be counted as this row's.
        m_Recorder.Reset();
        c.Set();
        EXPECT_EQ(Roads(), c.Roads) << c.Name;
        // A quiet setter leaves no packet, so there are no bytes to compare.
        if (!c.Roads.empty())
        {
            // The last packet is the one looked at. For a row that goes to the viewer and the
            // player, that is the player's own copy.
            EXPECT_EQ(m_Recorder.Packets.back().Bytes, c.Bytes) << c.Name;
        }
    }
    EXPECT_EQ(s.GetBackpackLV(), 3);
    EXPECT_EQ(s.GetTeamID(), 78);
    EXPECT_EQ(s.GetTeamLV(), 3);
    EXPECT_EQ(s.GetGoldPaper(), 0);
    EXPECT_EQ(s.GetSilverPaper(), 9);

    m_Recorder.Reset();
    // Inside the batch the setters still store their value, as the last check shows, but the
    // refresh is dropped.
    m_Self->BeginRefreshState();
    s.SetBackpackLV(8);
    s.SetPlayerNameColor(1);
    m_Self->EndRefreshState();
    EXPECT_TRUE(m_Recorder.Packets.empty());
    EXPECT_EQ(s.GetBackpackLV(), 8);
}

TEST_F(PlayerStateAccessTest, StoredValuesReadBackAndGoWithTheNextPlayer)
{
    PlayerStateAccess& s = m_Self->GetStateAccess();
    s.SetOfflineMinutes(120);
    s.SetAttackMode(2);
    // The highest 16-bit value must read back as 65535. A signed 16-bit field on the way would
    // turn it into -1.
    s.SetRebornMapID(0xFFFF);
    s.SetRebornPosX(3);
    s.SetRebornPosY(4);
    s.SetPrepareTime(5);
    s.SetPrepareID(6);
    s.SetProficiencyRate(70);
    s.SetPlayerVehicle(2);
    s.SetGameEventTick(9);
    s.SetHaveGameBuff(1);
    // Forty characters are cut to thirty. They fill the field completely and leave no room for a
    // closing zero, so the getter has to stop at the field's size.
    s.SetLogoffTime(std::string(40, 't'));
    EXPECT_EQ(s.GetOfflineMinutes(), 120);
    EXPECT_EQ(s.GetAttackMode(), 2);
    EXPECT_EQ(s.GetRebornMapID(), 0xFFFF);
    EXPECT_EQ(s.GetRebornPosY(), 4);
    EXPECT_EQ(s.GetPrepareID(), 6);
    EXPECT_EQ(s.GetProficiencyRate(), 70);
    EXPECT_EQ(s.GetPlayerVehicle(), 2);
    EXPECT_EQ(s.GetGameEventTick(), 9);
    EXPECT_EQ(s.GetHaveGameBuff(), 1);
    EXPECT_EQ(s.GetLogoffTime(), std::string(30, 't')) << "the whole 30-byte field";
    // None of the setters above tells a client anything, unlike those in the previous test.
    EXPECT_TRUE(m_Recorder.Packets.empty());

    GameNPC* npc = AddNPC(12, 12);
    s.SetCarryerNPC(npc);
    EXPECT_EQ(s.GetCarryerNPC(), npc);

    // The reference s stays usable after this call: the Player object lives on, and just its
    // values are reset for the next player.
    Leave(m_Self);
    EXPECT_EQ(s.GetCarryerNPC(), nullptr);
    // The rate starts at 100 and not at 0, so clearing the whole state to zero bytes would be
    // wrong.
    EXPECT_EQ(s.GetProficiencyRate(), 100);
    EXPECT_EQ(s.GetOfflineMinutes(), 0);
    EXPECT_EQ(s.GetLogoffTime(), "");
}

TEST_F(PlayerStateAccessTest, SmallPacketsCarryTheirFields)
{
    PlayerStateAccess& s = m_Self->GetStateAccess();
    // The fields are written directly, without the setters, so the packets below must read them
    // from the player's data. The four bytes differ to show their order.
    m_Self->GetPlayerData().OfflineMinutes = 0x01020304;
    m_Self->GetRoleTruck()->SetTruckID(55);
    // The packet for the beginning carries state, time and ID, the one for the end the state
    // alone.
    m_Self->GetScriptValues().PrepareState = 2;
    m_Self->GetScriptValues().PrepareTime = 3000;
    m_Self->GetScriptValues().PrepareID = 9;
    struct Case
    {
        const char* Name;
        std::function<void()> Send;
        std::vector<std::pair<int, int>> Roads;
        std::string Bytes;
    };
    // The packets to the viewers and the player hold the player's ID after the two leading bytes,
    // so a viewer can tell whom they concern. Both horse packets are alike up to the last byte, 1
    // for getting on and 0 for getting off.
    const Case cases[] = {
        {"Syn_OfflineTimeRefresh", [&] { s.Syn_OfflineTimeRefresh(7); }, kClient,
         Bytes().u8(3).u8(41).u32(7).u32(0x01020304).b},
        {"Syn_OfflineTimeQueryResult", [&] { s.Syn_OfflineTimeQueryResult(); }, kClient,
         Bytes().u8(3).u8(42).u32(0x01020304).b},
        {"GameServer_RefreshTruckReq", [&] { s.GameServer_RefreshTruckReq(); }, {{1, 6}},
         Bytes().u8(3).u8(4).u32(55).b},
        {"Sync_ItemCount", [&] { s.Sync_ItemCount(0x1234); }, kClient, Bytes().u8(3).u8(19).u16(0x1234).b},
        {"Sync_PrepareBegin", [&] { s.Sync_PrepareBegin(); }, kSightAndSelf,
         Bytes().u8(8).u8(18).u32(1).u8(2).u32(3000).u32(9).b},
        {"Sync_PrepareEnd", [&] { s.Sync_PrepareEnd(); }, kSightAndSelf, Bytes().u8(8).u8(19).u32(1).u8(2).b},
        {"Sync_RideHorse", [&] { s.Sync_RideHorse(); }, kSightAndSelf, Bytes().u8(4).u8(40).u32(1).u8(1).b},
        {"Sync_GetoffHorse", [&] { s.Sync_GetoffHorse(); }, kSightAndSelf, Bytes().u8(4).u8(40).u32(1).u8(0).b},
        {"View_ShowPlayerFace", [&] { s.View_ShowPlayerFace(5); }, kSightAndSelf, Bytes().u8(4).u8(32).u32(1).u8(5).b},
        {"View_StartGameEvent", [&] { s.View_StartGameEvent(6); }, kSightAndSelf,
         Bytes().u8(4).u8(33).u32(1).u8(6).b},
        {"Sync_GetOnTruck without truck", [&] { s.Sync_GetOnTruck(1); }, kNobody, ""},
        {"Sync_TruckMsg", [&] { s.Sync_TruckMsg(4); }, kClient, Bytes().u8(11).u8(4).u8(4).b},
    };
    for (const Case& c : cases)
    {
        m_Recorder.Reset();
        c.Send();
        EXPECT_EQ(Roads(), c.Roads) << c.Name;
        if (!c.Roads.empty())
        {
            EXPECT_EQ(m_Recorder.Packets.back().Bytes, c.Bytes) << c.Name;
        }
    }

    Truck* truck = m_World->GetNPCManager()->AddPlayerTruck(1);
    ASSERT_NE(truck, nullptr);
    // In the table Sync_GetOnTruck sent nothing, because the player had no truck. With one set,
    // the same call goes out and names the player, the truck and the given value.
    s.SetTruck(truck);
    ASSERT_EQ(s.GetTruck(), truck);
    m_Recorder.Reset();
    s.Sync_GetOnTruck(3);
    EXPECT_EQ(Roads(), kSightAndSelf);
    EXPECT_EQ(m_Recorder.Packets.back().Bytes, Bytes().u8(11).u8(2).u32(1).u32(uint32_t(truck->GetID())).u8(3).b);
}

TEST_F(PlayerStateAccessTest, TheTeamsMemberPackets)
{
    tagDBPlayer& data = m_Self->GetPlayerData();
    // 0x10005 is 65541, one bit more than the packet's 16-bit field can hold; the low 16 bits are
    // 5.
    data.LV = 0x10005;
    data.HP = 100;
    data.HPEx = 1;
    data.MP = 30;
    // The maximum has two parts like the HP itself. All the numbers differ, so two fields in the
    // wrong order cannot go unnoticed.
    m_Self->SetMaxHP(200, 2);
    m_Self->SetMaxMP(40);
    PlayerStateAccess& s = m_Self->GetStateAccess();
    EXPECT_EQ(s.BuildTeamMemberHPMP(),
              Bytes().u8(9).u8(17).u32(1).u16(5).u32(100).u32(1).u32(200).u32(2).u32(30).u32(40).b)
        << "the level keeps its low 16 bits";
    EXPECT_EQ(s.BuildTeamMemberPos(), Bytes().u8(9).u8(16).u32(1).u16(10).u16(10).b);

    // A player without an ID gives an empty string and not a packet filled with zeros.
    Player empty;
    EXPECT_EQ(empty.GetStateAccess().BuildTeamMemberHPMP(), "");
}
