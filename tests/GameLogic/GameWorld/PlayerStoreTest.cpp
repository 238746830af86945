// A player's warehouse (its values, windows and money), its stall (the data
// and the packets it shows), the lists the scripts build for its client and
// its three identify result holders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "SightWorld.h"
#include "TestGameTables.h"
#include "tagRoleItem.h"
#include "GameLogic/GameWorld/Store/PlayerStoreList.h"
#include "tests/common/ByteBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/common/TempDir.h"

namespace
{
// Three players for the warehouse and stall tests: the owner with ID 1, a viewer next to it with
// ID 2, and a far one with ID 3 that is out of sight. A packet sent to the surroundings should
// reach the first two.
class PlayerStoreTest : public SightWorld
{
protected:
    void SetUp() override
    {
        // The base class sets up the world first, since AddPlayer needs it.
        SightWorld::SetUp();
        m_Owner = AddPlayer(1, 10, 10);
        m_Viewer = AddPlayer(2, 11, 10);
        m_Far = AddPlayer(3, 60, 60);
        // The views are refreshed after all three have been placed; a player refreshed earlier
        // could not have found those added later.
        m_Owner->RefreshView();
        m_Viewer->RefreshView();
        m_Far->RefreshView();
        m_Recorder.Reset();
    }

    // (receiver, bytes) of each packet since the last call; every one on
    // destination 1 with flag 0.
    std::vector<std::pair<int, std::string>> Sent()
    {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : m_Recorder.Packets)
        {
            // The destination and the option are checked here for every packet, so the tests
            // compare just receivers and bytes.
            EXPECT_EQ(p.Destination, 1);
            EXPECT_EQ(p.Option, 0);
            out.emplace_back(p.Player, p.Bytes);
        }
        m_Recorder.Reset();
        return out;
    }

    Player* m_Owner = nullptr;
    Player* m_Viewer = nullptr;
    Player* m_Far = nullptr;
};
} // namespace

TEST_F(PlayerStoreTest, WarehouseWindowsAndMoneyGoToTheOwnClient)
{
    PlayerWarehouse& w = m_Owner->GetWarehouse();
    // This level and the lock set below are the last two bytes of the packet that opens the
    // warehouse.
    m_Owner->GetPlayerData().WarehouseLV = 7;
    w.SetWarehouseLocked(1);
    struct Case
    {
        const char* Name;
        std::function<void()> Call;
        std::string Bytes;
    };
    // The three password windows share one packet and differ in its last byte: 1 to enter, 2 to
    // change, 3 to set. A negative amount of silver is stored and sent as it is, while
    // SetGoldPaper of PlayerStateAccess turns one into 0.
    const Case cases[] = {
        {"open", [&] { w.Frm_OpenWarehouse(); }, Bytes().u8(12).u8(1).u8(7).u8(1).b},
        {"input password", [&] { w.Frm_InputWarehousePsw(); }, Bytes().u8(12).u8(2).u8(1).b},
        {"change password", [&] { w.Frm_ChangeWarehousePsw(); }, Bytes().u8(12).u8(2).u8(2).b},
        {"set password", [&] { w.Frm_SetWarehousePsw(); }, Bytes().u8(12).u8(2).u8(3).b},
        {"message", [&] { w.Frm_WarehouseMsg(0xFF); }, Bytes().u8(12).u8(3).u8(0xFF).b},
        {"gold", [&] { w.SetWarehouseGold(1000); }, Bytes().u8(12).u8(4).u32(1000).b},
        {"silver", [&] { w.SetWarehouseSilver(-2); }, Bytes().u8(12).u8(5).i32(-2).b},
    };
    for (const Case& c : cases)
    {
        c.Call();
        // The list must hold exactly one packet, so this also shows that the viewer standing next
        // to the owner gets none.
        EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, c.Bytes}})) << c.Name;
    }
    EXPECT_EQ(w.GetWarehouseGold(), 1000);
    EXPECT_EQ(w.GetWarehouseSilver(), -2);
    EXPECT_EQ(w.GetWarehouseLocked(), 1);
}

TEST_F(PlayerStoreTest, WarehousePasswordKeepsFifteenBytesAndIsNeverLogged)
{
    PlayerWarehouse& w = m_Owner->GetWarehouse();
    // The capture starts before the first password is set, so it covers every call below.
    LogCapture log;
    w.SetWarehousePsw("abcdefghijklmnopqrst");
    // Twenty letters are given and the first fifteen, a to o, are kept; the rest is cut without an
    // error.
    EXPECT_EQ(w.GetWarehousePsw(), "abcdefghijklmno");
    w.SetHaveWarehousePsw(1);
    EXPECT_EQ(w.GetHaveWarehousePsw(), 1);
    // An empty password replaces the old one completely, and no byte of the longer text may
    // remain.
    w.SetWarehousePsw("");
    EXPECT_EQ(w.GetWarehousePsw(), "");
    w.SetWarehousePsw("s3cret");
    EXPECT_EQ(w.GetWarehousePsw(), "s3cret");
    // Nothing of it reaches the client or the log.
    EXPECT_TRUE(Sent().empty());
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.second.find("s3cret"), std::string::npos) << line.second;
}

TEST_F(PlayerStoreTest, WarehouseLevelKeepsEightBitsWhileTheRefreshCarriesTheValue)
{
    // 300 is 256 + 44. The stored level keeps the low byte, 44, while the refresh below carries
    // the full 300 in its 32 bits.
    m_Owner->GetStateAccess().SetWarehouseLV(300);
    EXPECT_EQ(m_Owner->GetStateAccess().GetWarehouseLV(), 44);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, Bytes().u8(4).u8(0x18).u32(1).u8(1).u16(99).u32(300).u32(0).b);
}

TEST_F(PlayerStoreTest, TheNextPlayerOfTheObjectStartsWithoutTheWarehouseValuesAndTheStall)
{
    m_Owner->GetWarehouse().SetWarehouseGold(5);
    m_Owner->GetWarehouse().SetWarehousePsw("pw");
    m_Owner->GetScriptValues().OpenWarehouseCount = 3;
    m_Owner->GetScriptValues().WarehouseState = 2;
    // The stall belongs to the Player object and not to the player using it, so this pointer is
    // still good after Leave.
    PlayerShop* shop = m_Owner->GetPlayerShop();
    shop->SetShopName("s");
    shop->AddSellItem(1, 2, 3, 4, 5);
    shop->AddWatchPlayer(m_Viewer);
    m_Owner->GetListRecords().AddScreenDirection(1, 2);
    m_Owner->GetListRecords().AddFBEventInfo(1, 2, 3);
    m_Owner->GetIdentifyManager()->SetResult(4);
    m_Owner->GetGamblingManager()->SetIdentifyCount(5);
    m_Owner->GetStoneBreakManager()->SetCanContinue(6);
    // Everything set above is given up here. The checks below read the same object again, now
    // without a player.
    Leave(m_Owner);
    EXPECT_EQ(m_Owner->GetWarehouse().GetWarehouseGold(), 0);
    EXPECT_EQ(m_Owner->GetWarehouse().GetWarehousePsw(), "");
    EXPECT_EQ(m_Owner->GetScriptValues().OpenWarehouseCount, 0);
    EXPECT_EQ(m_Owner->GetScriptValues().WarehouseState, 0);
    EXPECT_EQ(shop->GetShopName(), "");
    EXPECT_EQ(shop->GetSellCount(), 0);
    EXPECT_EQ(shop->GetWatchPlayersCount(), 0);
    EXPECT_EQ(m_Owner->GetListRecords().GetScreenDirectionCount(), 0);
    EXPECT_EQ(m_Owner->GetListRecords().GetFBEventCount(), 1) << "the scripts clear the event list";
    // The result starts at -1, so it can be told from a real result of 0. The two other holders
    // start at 0.
    EXPECT_EQ(m_Owner->GetIdentifyManager()->GetResult(), -1);
    EXPECT_EQ(m_Owner->GetGamblingManager()->GetIdentifyCount(), 0);
    EXPECT_EQ(m_Owner->GetStoneBreakManager()->GetCanContinue(), 0);
    // Each holder must be an object of its own, or a value set in one would show up in another.
    EXPECT_NE(m_Owner->GetIdentifyManager(), m_Owner->GetGamblingManager());
    EXPECT_NE(m_Owner->GetGamblingManager(), m_Owner->GetStoneBreakManager());
}

// ---------------------------------------------------------------------------
// The stall

TEST_F(PlayerStoreTest, StallItemsKeepTheirOrderAndTheirPrices)
{
    PlayerShop* shop = m_Owner->GetPlayerShop();
    PlayerShopItem* first = shop->AddSellItem(3, 100, 200, 300, 400);
    EXPECT_EQ(first->GetItemIndex(), 3);
    EXPECT_EQ(first->GetGold(), 100);
    EXPECT_EQ(first->GetGoldPaper(), 200);
    EXPECT_EQ(first->GetSilver(), 300);
    EXPECT_EQ(first->GetSilverPaper(), 400);
    // Ten more items with the indexes 11 to 20, which makes eleven with the first. The last one,
    // at position 10, therefore has index 20.
    for (int i = 1; i < 11; ++i)
        shop->AddSellItem(i + 10, 0, 0, 0, 0);
    ASSERT_EQ(shop->GetSellCount(), 11);
    EXPECT_EQ(shop->GetSellItemAt(10)->GetItemIndex(), 20);
    // Deleting closes the gap: the item with index 11 moves to position 0. The pointer first is
    // not used after this.
    shop->DeleteShopItem(0);
    EXPECT_EQ(shop->GetSellItemAt(0)->GetItemIndex(), 11);
    EXPECT_EQ(shop->GetSellCount(), 10);
    // Ten items are left at the positions 0 to 9, so 10 is one past the end. Bad positions are
    // ignored when deleting and give a null pointer when reading.
    shop->DeleteShopItem(10);
    shop->DeleteShopItem(-1);
    EXPECT_EQ(shop->GetSellCount(), 10);
    EXPECT_EQ(shop->GetSellItemAt(10), nullptr);
    EXPECT_EQ(shop->GetSellItemAt(-1), nullptr);
}

TEST_F(PlayerStoreTest, WatchersAreKeptOnceInIDOrderAndBadOnesAreRefused)
{
    PlayerShop* shop = m_Owner->GetPlayerShop();
    LogCapture log;
    // The player with ID 3 is added before the one with ID 2, yet the list gives them back as 2,
    // 3. Adding the first one again changes nothing and is not logged.
    shop->AddWatchPlayer(m_Far);
    shop->AddWatchPlayer(m_Viewer);
    shop->AddWatchPlayer(m_Far);
    shop->AddWatchPlayer(nullptr);
    // A player that was added but has no ID yet is refused like a null pointer, with a line of its
    // own.
    Player* noID = m_Manager->GetPlayerManager()->AddPlayer(9);
    shop->AddWatchPlayer(noID);
    EXPECT_EQ(shop->GetWatchPlayersCount(), 2);
    EXPECT_EQ(shop->GetWatchPlayersAt(0), m_Viewer);
    EXPECT_EQ(shop->GetWatchPlayersAt(1), m_Far);
    EXPECT_EQ(shop->GetWatchPlayersAt(2), nullptr);
    EXPECT_EQ(log.Lines("PlayerShop::AddWatchPlayer"),
              (std::vector<std::string>{"PlayerShop::AddWatchPlayer player == NULL!",
                                        "PlayerShop::AddWatchPlayer player->GetID() == 0!"}));
    // The argument is a player's ID and not a position in the list: 2 is the viewer, so the far
    // player moves up to position 0.
    shop->DeleteWatchPlayer(2);
    EXPECT_EQ(shop->GetWatchPlayersAt(0), m_Far);
    shop->ClearWatchPlayer();
    EXPECT_EQ(shop->GetWatchPlayersCount(), 0);
}

TEST_F(PlayerStoreTest, OpeningAStallShowsItToEveryoneAroundAndItsItemsToTheOwner)
{
    PlayerShop* shop = m_Owner->GetPlayerShop();
    m_Owner->GetStall().View_StartShop();
    // The owner's ID is followed by the length of the name, the name and the level. With no name
    // and level 0 that is 1 + 1 + 4 + 1 + 1 = 8 bytes.
    const std::string unnamed = Bytes().u8(20).u8(1).u32(1).u8(0).u8(0).b;
    ASSERT_EQ(unnamed.size(), 8u);
    // The viewer gets the packet before the owner does, and the far player gets none.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, unnamed}, {1, unnamed}}));

    shop->SetShopName("ab");
    // The level is sent in one byte: 0x102 arrives as 2.
    shop->SetShopLV(0x102);
    m_Owner->GetStall().View_StartShop();
    const std::string named = Bytes().u8(20).u8(1).u32(1).u8(2).raw("ab").u8(2).b;
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, named}, {1, named}}));

    m_Owner->GetStall().Sync_ShopItem();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes().u8(20).u8(5).u8(0).b}}));
    // The item index is cut to one byte as well, 0x103 to 3, while the prices keep 32 bits, so -1
    // goes out as 0xFFFFFFFF.
    shop->AddSellItem(0x103, 1, 2, 3, -1);
    shop->AddSellItem(7, 10, 20, 30, 40);
    m_Owner->GetStall().Sync_ShopItem();
    // The third byte is the number of items. Each item then takes 17 bytes: one for the index and
    // four for each of the four prices.
    const std::string items = Bytes()
                                  .u8(20).u8(5).u8(2)
                                  .u8(3).u32(1).u32(2).u32(3).u32(0xFFFFFFFF)
                                  .u8(7).u32(10).u32(20).u32(30).u32(40)
                                  .b;
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, items}}));
}

TEST_F(PlayerStoreTest, AStallOfMoreThan255ItemsSendsTheFirst255WithAMatchingCount)
{
    PlayerShop* shop = m_Owner->GetPlayerShop();
    // The count in the packet is a single byte, in which 300 would read as 44 and no longer match
    // the items that follow. The packet therefore stops at 255 items.
    for (int i = 0; i < 300; ++i)
        shop->AddSellItem(i, 0, 0, 0, 0);
    m_Owner->GetStall().Sync_ShopItem();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.size(), 3u + 17u * 255u);
    // The cast is needed where char is signed, since the byte would otherwise compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(sent[0].second[2]), 255);
}

TEST_F(PlayerStoreTest, ClosingAndBuyingTellTheWatchersThatAreStillThere)
{
    PlayerStall& stall = m_Owner->GetStall();
    const std::string close = Bytes().u8(20).u8(2).u32(1).b;
    stall.View_CloseShop();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, close}, {1, close}})) << "no watchers";

    // The far player cannot see the owner, so any packet it gets from here on reaches it as a
    // watcher.
    stall.GetShop().AddWatchPlayer(m_Far);
    stall.GetShop().AddWatchPlayer(m_Viewer);
    // Watchers and owner get the same fields under different second bytes, 4 and 7. The watchers
    // are served in the order of their IDs, not in the order they were added, and the owner comes
    // last.
    stall.View_BuyShopItemToAllShopBuyer(-3, 4, 5);
    const std::string toWatcher = Bytes().u8(20).u8(4).i32(-3).u8(4).u16(5).b;
    const std::string toOwner = Bytes().u8(20).u8(7).i32(-3).u8(4).u16(5).b;
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, toWatcher}, {3, toWatcher}, {1, toOwner}}));

    // Closing sends two packets: first one to the watchers, then one to everybody in sight and the
    // owner. The viewer is both and gets both. The list of watchers is not emptied by this.
    stall.View_CloseShop();
    const std::string closed = Bytes().u8(20).u8(6).u8(0).b;
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, closed}, {3, closed}, {2, close}, {1, close}}));

    // A watcher that left the map is not reached through its old object,
    // even when the object plays someone else now.
    Leave(m_Far);
    // With a new ID and index the object could receive packets again. Without them, a missing
    // packet would prove nothing about the list.
    m_Far->SetID(30);
    m_Far->SetIndexInGameServer(30);
    EXPECT_EQ(stall.GetShop().GetWatchPlayersAt(1), nullptr);
    stall.View_BuyShopItemToAllShopBuyer(1, 2, 3);
    const auto sent = Sent();
    // The watcher that is still there gets its packet, then the owner; the one that left does not
    // hold up the others.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, 2);
    EXPECT_EQ(sent[1].first, 1);
}

TEST_F(PlayerStoreTest, WatchingAStallSendsAnEmptyPacketToTheOwnClient)
{
    // The packet has no bytes but is still sent, and it goes to the player who watches, not to the
    // owner of the stall.
    m_Viewer->GetStall().Sync_WatchShop(m_Owner);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{2, ""}}));
}

// ---------------------------------------------------------------------------
// The lists the scripts build

TEST_F(PlayerStoreTest, ScreenDirectionsKeepSixteenBitsAndStayAfterSending)
{
    PlayerListRecords& lists = m_Owner->GetListRecords();
    // An empty list is sent too, with the count 0, so the client hears of it.
    lists.Sync_ScreenDirection();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes().u8(3).u8(0x27).u8(0).b}}));
    // Both numbers are cut to 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
    lists.AddScreenDirection(70000, -1);
    lists.AddScreenDirection(1, 2);
    EXPECT_EQ(lists.GetScreenDirectionCount(), 2);
    const std::string record = Bytes().u8(3).u8(0x27).u8(2).u16(4464).u16(65535).u16(1).u16(2).b;
    // Sending does not use up the list, so the second call repeats the same packet. The list has
    // to be cleared explicitly, as below.
    lists.Sync_ScreenDirection();
    lists.Sync_ScreenDirection();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, record}, {1, record}}));
    lists.ClearScreenDirection();
    lists.Sync_ScreenDirection();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes().u8(3).u8(0x27).u8(0).b}}));
}

TEST_F(PlayerStoreTest, DungeonEventsAreSentAsOftenAsAsked)
{
    PlayerListRecords& lists = m_Owner->GetListRecords();
    // Unlike the screen directions, these numbers keep 32 bits and their sign, so -2 arrives as
    // -2.
    lists.AddFBEventInfo(1, -2, 3);
    lists.AddFBEventInfo(4, 5, 6);
    lists.AddFBEventInfo(7, 8, 9);
    const std::string record = Bytes()
                                   .u8(3).u8(0x38).u8(3)
                                   .i32(1).i32(-2).i32(3).i32(4).i32(5).i32(6).i32(7).i32(8).i32(9)
                                   .b;
    lists.Sync_FBEventList();
    lists.Sync_FBEventList();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, record}, {1, record}}));
    // Clearing empties the list and sends nothing itself; the next call then sends the count 0.
    lists.ClearFBEventListPack();
    lists.Sync_FBEventList();
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{{1, Bytes().u8(3).u8(0x38).u8(0).b}}));
}

// A store of the game data by its four keys: its value and its items in
// file order, each value at its width; keys that name no store, and keys
// that match a store only in their low bits, send the keys and nothing else.
TEST_F(PlayerStoreTest, AStoreListShowsTheStoreOfTheFourKeys)
{
    // The first two rows form one store and are not in the order of their IDs, so sorting would be
    // noticed. The third row's last key, 44, is the low byte of 300, and the fourth row is a store
    // whose keys are all 0.
    TestGameTables tables(TableTexts::Entry(
        "DBStoreItem.txt",
        TableTexts::Table({"ItemID", "StoreKey1", "StoreKey2", "StoreKey3", "StoreKey4", "StoreValue", "ItemValue2",
                           "ItemValue3", "ItemValue4", "ItemValue5", "ItemValue6", "ItemValue7"},
                          {{"2002", "1", "2", "3", "300", "9", "255", "65535", "-1", "5", "6", "7"},
                           {"2001", "1", "2", "3", "300", "9", "1", "2", "3", "4", "5", "6"},
                           {"2003", "1", "2", "3", "44", "4", "0", "0", "0", "0", "0", "0"},
                           {"2004", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0"}})));
    ASSERT_TRUE(tables.Loaded());
    PlayerStoreList list(*m_Owner);

    list.Sync_StoreItem(1, 2, 3, 300);
    // The keys are sent in one byte each, so 300 appears as 44. The head is therefore the same for
    // both stores, and the next check uses it again.
    const std::string head = Bytes().u8(7).u8(0x16).u8(1).u8(2).u8(3).u8(44);
    // The head is followed by the store's value 9 and the number of items, 2. An item is its ID in
    // 32 bits and then values of 8, 16 and four times 32 bits, so the -1 of the file becomes
    // 0xFFFFFFFF.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {1, Bytes()
                                  .raw(head).u8(9).u8(2)
                                  .u32(2002).u8(255).u16(65535).u32(0xFFFFFFFF).u32(5).u32(6).u32(7)
                                  .u32(2001).u8(1).u16(2).u32(3).u32(4).u32(5).u32(6)}}));
    // 44 and 300 have the same low byte: the other store is found by the
    // whole key.
    list.Sync_StoreItem(1, 2, 3, 44);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {1, Bytes().raw(head).u8(4).u8(1).u32(2003).u8(0).u16(0).u32(0).u32(0).u32(0).u32(0)}}));
    // Four zeros name a real store here. The next keys name none, and 256 has the low byte 0, so a
    // search by the sent bytes would wrongly find the zero store.
    list.Sync_StoreItem(0, 0, 0, 0);
    list.Sync_StoreItem(1, 2, 3, 4);
    list.Sync_StoreItem(256, 0, 0, 0);
    // Two of the three packets end with value 0 and count 0. The last one repeats the four key
    // bytes of the first, but without its value and item.
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::string>>{
                          {1, Bytes().u8(7).u8(0x16).u8(0).u8(0).u8(0).u8(0).u8(1).u8(1)
                                  .u32(2004).u8(0).u16(0).u32(0).u32(0).u32(0).u32(0)},
                          {1, Bytes().u8(7).u8(0x16).u8(1).u8(2).u8(3).u8(4).u8(0).u8(0)},
                          {1, Bytes().u8(7).u8(0x16).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0)}}));
}

TEST_F(PlayerStoreTest, AFullListRefusesTheNextEntryWithAWarning)
{
    PlayerListRecords& lists = m_Owner->GetListRecords();
    LogCapture log;
    // One round more than fits: the entries 0 to 254 fill each list, and entry 255 is refused.
    for (int i = 0; i < 256; ++i)
    {
        lists.AddScreenDirection(i, i);
        lists.AddFBEventInfo(i, i, i);
    }
    EXPECT_EQ(lists.GetScreenDirectionCount(), 255);
    EXPECT_EQ(lists.GetFBEventCount(), 255);
    // One warning from each list, both from the last round.
    EXPECT_EQ(log.Lines("list full").size(), 2u);
    lists.Sync_ScreenDirection();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Three bytes come before the entries, and each entry takes two 16-bit numbers: 3 + 4 * 255 =
    // 1023 bytes.
    EXPECT_EQ(sent[0].second.size(), 3u + 4u * 255u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0].second[2]), 255);
}

// ---------------------------------------------------------------------------
// The warehouse's items

using PlayerWarehouseItemsTest = PackFixture;

TEST_F(PlayerWarehouseItemsTest, TheWarehousePackIsSentWhole)
{
    // The pack has ten slots and no item in them. The packet is just five bytes long, so empty
    // slots add nothing to it.
    Pack(rptWarehouse)->SetCount(10);
    m_Player->GetWarehouse().Sync_WarehouseItem();
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes().u8(7).u8(37).u8(5).u16(0).b});
}

TEST(PlayerWarehouseItems, WithFewerThanSixPackTypesNothingIsSent)
{
    WorldFixture world;
    TempDir dir;
    // Three pack types are numbered 0 to 2, so type 5, the warehouse, does not exist. The
    // configuration is read before the player is made, because its packs follow from it.
    ASSERT_TRUE(world.Manager()->InitPackConfig(
        dir.Write("MapServerConfig.ini", "[RolePackConfig]\nPackTypeCnt=3\nPackCnt00=5\nPackCnt01=5\nPackCnt02=5\n")));
    LogCapture log;
    Player player;
    player.SetID(5);
    ASSERT_EQ(player.GetItemManager()->GetPackCount(), 3);
    player.GetWarehouse().Sync_WarehouseItem();
    // The missing pack is logged once, and the call returns without using it.
    EXPECT_EQ(log.Lines("Sync_WarehouseItem"),
              std::vector<std::string>{"Player::Sync_WarehouseItem pack type = 5 not found!"});
}

// An item taken from the warehouse is in the pack or still in the warehouse,
// never in both and never in neither, whatever comes between: a full pack, a
// slot taken, the player leaving (its items go back to the factory once) or
// changing map (its save lists the item once).
TEST_F(PlayerWarehouseItemsTest, AnItemTakenFromTheWarehouseIsInExactlyOnePlace)
{
    // What happens to the player once the take has been tried.
    enum class Then
    {
        Stay,
        Leave,
        ChangeMap
    };
    // One situation for the take. In these cases the item moves exactly when the pack was not
    // filled beforehand.
    struct Case
    {
        const char* Name;
        bool FillPack;   // every slot of the pack holds an item
        bool Moves;      // the take moves the item
        Then After;
    };
    const Case cases[] = {
        {"room in the pack", false, true, Then::Stay},
        {"a full pack", true, false, Then::Stay},
        {"room, then the link is lost", false, true, Then::Leave},
        {"a full pack, then the link is lost", true, false, Then::Leave},
        {"room, then a change of map", false, true, Then::ChangeMap},
        {"a full pack, then a change of map", true, false, Then::ChangeMap},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The packs are shared by all the cases, so what the case before has left must be gone
        // first.
        Items()->ClearAll();
        RolePack* items = Pack(rptItem);
        RolePack* warehouse = Pack(rptWarehouse);
        // The sword has type 2002 and the items that fill the pack have 2001, so it can be found
        // by its type in the save.
        SingleItem* sword = NewItem(2002, 1);
        warehouse->GetAt(3)->AssignItem(sword, false);
        if (c.FillPack)
            for (int i = 0; i < items->GetMaxCount(); ++i)
                items->GetAt(i)->AssignItem(NewItem(2001, 1), false);
        // Counted after the pack has been filled, so the comparison below sees the effect of the
        // take alone.
        const int used = Used();

        // The scripts' take: into the first empty slot of the pack, if any.
        bool moved = false;
        // The loop ends with the first slot that accepts the item. In a full pack no slot is
        // empty, so PutIn is never called and moved stays false.
        for (int i = 0; i < items->GetMaxCount() && !moved; ++i)
            if (items->GetAt(i)->IsEmpty())
                moved = items->GetAt(i)->PutIn(warehouse->GetAt(3));
        EXPECT_EQ(moved, c.Moves);
        // Counts the slots that point to this very object: 0 would mean the item was lost, 2 that
        // it is in both packs.
        int places = 0;
        for (RolePack* pack : {items, warehouse})
            for (int i = 0; i < pack->GetMaxCount(); ++i)
                places += pack->GetAt(i)->GetItem() == sword;
        EXPECT_EQ(places, 1);
        // The slot in the warehouse is empty if the item moved and still filled if it did not, so
        // a refused take must leave it untouched.
        EXPECT_EQ(warehouse->GetAt(3)->IsEmpty(), c.Moves);
        EXPECT_EQ(Used(), used) << "no item made or lost by the take";

        if (c.After == Then::ChangeMap)
        {
            // The save that goes with the player lists the sword once, in
            // the pack it is in.
            const std::string section = Items()->GetSaveData();
            const auto* data = reinterpret_cast<const BYTE*>(section.data());
            const int size = static_cast<int>(section.size());
            // The count takes four bytes, so a shorter section must end the test before they are
            // read.
            ASSERT_GE(size, 4);
            // The count is put together byte by byte with the lowest first, for example 2, 1, 0, 0
            // gives 258. This needs no particular alignment of the data.
            const DWORD count = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
            int swords = 0;
            int pos = 4;
            for (DWORD i = 0; i < count; ++i)
            {
                tagRoleItem record;
                // ReadData gets the bytes that are left and returns how many it used. A result of
                // 0 or less ends the test, since the next position would be wrong.
                const int read = record.ReadData(data + pos, 0, size - pos);
                ASSERT_GT(read, 0);
                pos += read;
                swords += record.ItemTypeID == 2002;
            }
            // The records must use up the section exactly; bytes left over would mean that the
            // count and the records disagree.
            EXPECT_EQ(pos, size);
            EXPECT_EQ(swords, 1);
        }
        if (c.After == Then::Leave)
        {
            // Clearing the packs stands for the player leaving, and it has to return the items of
            // both packs, whichever one holds the sword.
            Items()->ClearAll();
            EXPECT_EQ(Used(), 0) << "every item back in the factory, once";
        }
    }
    // The last case does not empty the packs itself, so its items are given back here.
    Items()->ClearAll();
}
