// The player and map-item controllers against the objects of a copy: which
// players reach the player script, how often sight is refreshed and what it
// costs, and when the map-item script is queued.
#include <gtest/gtest.h>

#include "ControlerWorld.h"
#include "GameLogic/Controlers/MapItemControler.h"
#include "GameLogic/Controlers/PlayerControler.h"
#include "GameLogic/GameWorld/Items/ItemFactory.h"
#include "GameLogic/GameWorld/Items/MapItemManager.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/Player/tagMGPlayerRemap.h"
#include "GameLogic/GameWorld/Sight/SightAnnouncer.h"
#include "GameLogic/GameWorld/World/DBMapServerInfo.h"
#include "GameLogic/GameWorld/World/DBMapServerInfoManager.h"

namespace
{
class PlayerControlerTest : public ControlerWorld
{
protected:
    void SetUp() override
    {
        ControlerWorld::SetUp();
        m_Control = m_Controls.GetGameControler(0)->GetPlayerControler();
        m_Copy = m_World->GetMapCopyPlayerManager();
    }
    void TearDown() override
    {
        PlayerControler::SetChangeMapInitHook(nullptr);
        ControlerWorld::TearDown();
    }

    // A player of the copy, named after its ID.
    Player* CopyPlayer(int id, int x, int y)
    {
        Player* player = AddPlayer(id, x, y);
        SetFixedText(player->GetPlayerData().PlayerName, 33, "P" + std::to_string(id));
        m_Copy->AddPlayer(player);
        return player;
    }
    std::vector<Player*> Active() const
    {
        std::vector<Player*> out;
        for (int i = 0; i < m_Copy->GetActivePlayerCount(); ++i)
            out.push_back(m_Copy->GetActivePlayerByIndex(i));
        return out;
    }
    DWORD SightCost()
    {
        return m_Manager->GetDBMapServerInfoManager()
            ->GetDBMapServerInfo(m_Manager->GetRealMapID(), "PlayerSightRefresh")
            ->GetValue();
    }

    PlayerControler* m_Control = nullptr;
    MapCopyPlayerManager* m_Copy = nullptr;
};
} // namespace

// A player that asks for processing is taken on every firing; an idle one
// once per idle interval (5000 ms); the script is queued only for a list
// that is not empty.
TEST_F(PlayerControlerTest, OnlyThePlayersDueReachThePlayerScript)
{
    Player* busy = CopyPlayer(1, 5, 5);
    Player* idle = CopyPlayer(2, 6, 6);
    busy->GetActionControl().SetIsNeedProcess(1);

    struct Step
    {
        DWORD now;
        std::vector<Player*> active;
    };
    const Step steps[] = {
        {201, {busy}},        // the idle one was processed at 0
        {402, {busy}},
        {5002, {busy, idle}}, // more than 5000 ms since its last processing
        {5203, {busy}},
    };
    for (const Step& s : steps)
    {
        m_Control->OnProcess(s.now);
        EXPECT_EQ(Active(), s.active) << "at " << s.now;
        EXPECT_EQ(Drain(Loader()->m_PlayerBackgroundQueue),
                  (std::vector<std::pair<std::string, int>>{{"OnPlayerControler", int(s.now)}}))
            << "at " << s.now;
    }

    busy->GetActionControl().SetIsNeedProcess(0);
    m_Control->OnProcess(5404);
    EXPECT_TRUE(Active().empty());
    EXPECT_TRUE(Drain(Loader()->m_PlayerBackgroundQueue).empty()) << "an empty list queues nothing";
}

// Tick 1 every 1000 ms, tick 4 every 500 ms: sight is refreshed at most once
// a second, the after-change-of-map step runs with it for a marked player
// only, and the refresh's cost adds up in the map's record.
TEST_F(PlayerControlerTest, SightIsRefreshedAtMostOnceASecondAndItsCostAddsUp)
{
    Player* arriving = CopyPlayer(1, 5, 5);
    CopyPlayer(2, 6, 6);
    arriving->GetLifeState().ChangeMapNeedInit = 1;
    m_Control->SetSynIntervals(500, 1000, 200);
    std::vector<std::pair<int, DWORD>> inits;
    PlayerControler::SetChangeMapInitHook([&](Player& p) {
        inits.emplace_back(int(p.GetID()), SysClock::GetTick());
        // The refresh takes 7 ms of the clock.
        m_Clock.SetTick(SysClock::GetTick() + 7);
    });

    for (DWORD now = 0; now <= 3000; now += 100)
    {
        m_Clock.SetTick(now);
        m_Control->OnProcess(now);
    }
    EXPECT_EQ(inits, (std::vector<std::pair<int, DWORD>>{{1, 1100}, {1, 2200}}));
    EXPECT_EQ(SightCost(), 14u);
}

// The controllers come with the player's own after-change-of-map step: a
// marked player takes the place its arrival record carried and loses its
// mark in the view pass; an unmarked one is left where it stands.
TEST_F(PlayerControlerTest, TheControllersRunTheArrivalStepOfAMarkedPlayer)
{
    Player* arriving = CopyPlayer(1, 5, 5);
    Player* staying = CopyPlayer(2, 6, 6);
    for (Player* p : {arriving, staying})
    {
        tagMGPlayerRemap remap;
        remap.DestPosX = 9;
        remap.DestPosY = 8;
        p->GetMapArrival().SetPlayerRemap(remap);
    }
    arriving->GetLifeState().ChangeMapNeedInit = 1;

    m_Control->ProcessRefreshView();

    EXPECT_EQ(arriving->GetLifeState().ChangeMapNeedInit, 0);
    EXPECT_EQ(arriving->GetPlayerData().PosX, 9);
    EXPECT_EQ(arriving->GetPlayerData().PosY, 8);
    EXPECT_EQ(staying->GetPlayerData().PosX, 6);
    EXPECT_EQ(m_Log.Count("玩家1切换地图登录", lsError), 1);
    EXPECT_EQ(m_Log.Count("切换地图登录", lsError), 1);
}

// In the view pass a player's appearance is built once for all who see it
// come into sight, yet each is shown the player as it is then: Cid's arrival
// step, run between Ann's refresh and Bob's, moves Cid, and Bob is shown Cid
// where it stands now.
TEST_F(PlayerControlerTest, ViewersAfterAnArrivalStepInThePassSeeWhatItChanged)
{
    GameObj::SetSightAnnouncer(&SightAnnouncer::GetInstance());
    // Refreshed in the order of their IDs.
    Player* ann = CopyPlayer(1, 5, 5);
    Player* cid = CopyPlayer(2, 6, 6);
    Player* bob = CopyPlayer(3, 7, 7);
    tagMGPlayerRemap remap;
    remap.DestPosX = 9;
    remap.DestPosY = 8;
    cid->GetMapArrival().SetPlayerRemap(remap);
    cid->GetLifeState().ChangeMapNeedInit = 1;
    auto appearance = [](Player* p) {
        std::string bytes;
        p->BuildAppearData(bytes);
        return bytes;
    };
    const std::string cidBefore = appearance(cid);

    m_Control->ProcessRefreshView();

    const std::string cidAfter = appearance(cid);
    ASSERT_NE(cidBefore, cidAfter);
    // The appearances of Cid each viewer was sent: its head and Cid's ID.
    const std::string head = cidBefore.substr(0, 6);
    auto cidShownTo = [&](Player* viewer) {
        std::vector<std::string> shown;
        for (const auto& p : m_Recorder.Packets)
            if (p.Player == viewer->GetID() && p.Bytes.compare(0, 6, head) == 0)
                shown.push_back(p.Bytes);
        return shown;
    };
    EXPECT_EQ(cidShownTo(ann), std::vector<std::string>{cidBefore});
    EXPECT_EQ(cidShownTo(bob), std::vector<std::string>{cidAfter});
}

// No item on the ground: a firing is used up and nothing is queued; the first
// item dropped waits for the next firing.
TEST_F(PlayerControlerTest, TheMapItemScriptWaitsForAnItemOnTheGround)
{
    MapItemControler* items = m_Controls.GetGameControler(0)->GetMapItemControler();
    items->SetInterval(1000);

    items->OnProcess(1001);
    EXPECT_TRUE(Drain(Loader()->m_MapItemBackgroundQueue).empty());

    SingleItem* potion = m_Manager->GetItemFactory()->CreateItem(2001);
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(m_World->GetMapItemManager()->AddDropItem(12, 8, potion, 0, ""), nullptr);
    items->OnProcess(1500);
    EXPECT_TRUE(Drain(Loader()->m_MapItemBackgroundQueue).empty()) << "the firing at 1001 was used up";
    items->OnProcess(2002);
    EXPECT_EQ(Drain(Loader()->m_MapItemBackgroundQueue),
              (std::vector<std::pair<std::string, int>>{{"OnMapItemControler", 2002}}));
}
