// The player view's warehouse, stall, identify-holder and list methods and
// the stall views, through the script-side proxy (py/player_store.py). The
// packets and log lines each script function leaves are checked here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "ScriptTestEnv.h"
#include "ShareDefine/ServerCommon.h"
#include "tests/GameLogic/GameWorld/SightWorld.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"

namespace
{
// Drives the player view's store and stall methods from Python and compares the packets and log
// lines they leave. Three registered players stand on one map: the owner 77, player 78 one step
// beside it, and player 30 far off at (60, 60). Their positions let a test tell a packet sent to
// those in sight from one sent to a chosen receiver. Sent() empties the recorder as it reads, so
// several scripts can run in one test and be checked one after another.
class PlayerStoreView : public SightWorld
{
protected:
    void SetUp() override
    {
        SightWorld::SetUp();
        const std::string list = m_Dir.Write("MapID.txt", "MapID\tMapName\tDataMapID\tCopyCount\tMaxFbCount\tFirstLineID\n"
                                                          "101\tSampleMap\t101\t1\t0\t0\n");
        m_Manager->LoadMapList(list, 0);
        m_Manager->SetMapID(101);
        m_Manager->SetCurGameWorldIndex(0);
        m_Owner = AddPlayer(77, 10, 12);
        Player* beside = AddPlayer(78, 11, 12);
        Player* far = AddPlayer(30, 60, 60);
        // All three players are added before this loop, so even the first RefreshView runs with
        // the others already in the world.
        for (Player* p : {m_Owner, beside, far})
        {
            // Registered under a name and an account of its own.
            const std::string name = "P" + std::to_string(p->GetID());
            SetFixedText(p->GetPlayerData().PlayerName, sizeof p->GetPlayerData().PlayerName, name);
            SetFixedText(p->GetPlayerData().AccID, sizeof p->GetPlayerData().AccID, name);
            m_Manager->GetPlayerManager()->RegistPlayer(p);
            p->RefreshView();
        }
        // Discards the packets of entering the map and of the refreshes above.
        m_Recorder.Reset();
    }

    std::string Run(const char* func) { return RunScriptTest("player_store", func); }

    // (receiver, destination, bytes) of each packet since the last call.
    std::vector<std::pair<int, std::string>> Sent()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : m_Recorder.Packets)
        {
            // Checks the destination here and then leaves it out of the result, so the tests
            // compare just receiver and bytes.
            EXPECT_EQ(p.Destination, 1);
            out.emplace_back(p.Player, p.Bytes);
        }
        m_Recorder.Reset();
        return out;
    }

    Player* m_Owner = nullptr;
};

using Packets = std::vector<std::pair<int, std::string>>;
} // namespace

TEST_F(PlayerStoreView, WarehouseValuesWindowsAndMoney)
{
    // This world's players have two pack types: no warehouse pack to send.
    LogCapture log;
    EXPECT_EQ(Run("test_warehouse"), "");
    EXPECT_EQ(log.Lines("Sync_WarehouseItem"),
              std::vector<std::string>{"Player::Sync_WarehouseItem pack type = 5 not found!"});
    // The value travels as 32 bits followed by a zero 32-bit word, so 300 arrives whole and not
    // cut to a byte.
    const auto refresh = [](uint16_t code, uint32_t value) {
        return Bytes().u8(4).u8(0x18).u32(77).u8(1).u16(code).u32(value).u32(0).b;
    };
    EXPECT_EQ(Sent(), (Packets{
                          {77, refresh(92, 3)},
                          {77, refresh(99, 300)},
                          {77, Bytes().u8(12).u8(4).u32(1000).b},
                          {77, Bytes().u8(12).u8(5).u32(7).b},
                          {77, Bytes().u8(12).u8(1).u8(44).u8(2).b},
                          {77, Bytes().u8(12).u8(2).u8(2).b},
                          {77, Bytes().u8(12).u8(3).u8(3).b},
                      }));
}

// The script makes all the checks itself; neither packets nor log lines are examined here.
TEST_F(PlayerStoreView, TheThreeIdentifyHoldersAreApart) { EXPECT_EQ(Run("test_identify_holders"), ""); }

TEST_F(PlayerStoreView, StallViewsKeepItemsAndWatchers)
{
    LogCapture log;
    EXPECT_EQ(Run("test_stall_views"), "");
    // One call with no player is refused by the assertion, and the script goes on after it.
    EXPECT_EQ(log.Lines("assert fail: (player)").size(), 1u);
    // This also empties the recorder before the packet script runs.
    EXPECT_TRUE(Sent().empty()) << "the stall views send nothing";
    EXPECT_EQ(Run("test_stall_packets"), "");
    const std::string start = Bytes().u8(20).u8(1).u32(77).u8(2).raw("ab").u8(3).b;
    const std::string items = Bytes().u8(20).u8(5).u8(1).u8(3).u32(0xFFFFFFFF).u32(200).u32(300).u32(400).b;
    // The notices to the watchers and to the owner carry the same data and differ in their second
    // byte alone, 4 against 7.
    const std::string toWatcher = Bytes().u8(20).u8(4).u32(9).u8(2).u16(3).b;
    const std::string toOwner = Bytes().u8(20).u8(7).u32(9).u8(2).u16(3).b;
    const std::string closed = Bytes().u8(20).u8(6).u8(0).b;
    const std::string close = Bytes().u8(20).u8(2).u32(77).b;
    // Opening and closing the stall reach player 78 first and then the owner, but not the distant
    // player 30. The watcher notice and the closed notice do reach 30, so they follow the list of
    // watchers and not the distance. The last entry is an empty packet to the owner.
    EXPECT_EQ(Sent(), (Packets{{78, start}, {77, start}, {77, items}, {30, toWatcher}, {78, toWatcher},
                               {77, toOwner}, {30, closed}, {78, closed}, {78, close}, {77, close}, {77, ""}}));
    // Runs in the same world after the two scripts above, so it must stay last.
    EXPECT_EQ(Run("test_stall_clear"), "");
}

TEST_F(PlayerStoreView, WatchingNoStallIsRefused)
{
    LogCapture log;
    EXPECT_EQ(Run("test_watching_no_stall_is_refused"), "");
    EXPECT_EQ(log.Texts(lsFatal), std::vector<std::string>{"assert fail: (other)"});
    // The trace point names the refused call, which shows that the view method was entered before
    // its assertion failed.
    EXPECT_EQ(GetTracePoint(), "IPY_Player::Sync_WatchShop");
    EXPECT_TRUE(Sent().empty()) << "a refused call sends nothing";
}

TEST_F(PlayerStoreView, ListsForTheClient)
{
    EXPECT_EQ(Run("test_lists"), "");
    // Both lists go to the owner alone, one packet each; player 78 in sight gets nothing. The
    // first carries 16-bit values up to the limit of 65535, the second 32-bit ones.
    EXPECT_EQ(Sent(), (Packets{{77, Bytes().u8(3).u8(0x27).u8(1).u16(4464).u16(65535).b},
                               {77, Bytes().u8(3).u8(0x38).u8(1).u32(1).u32(2).u32(3).b}}));
}
