// The controller framework: which controllers a map gets and in what order,
// which of a copy's controllers a pass runs, the fixed lines of what is
// missing, and the ordered stop.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "ControlerWorld.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/Controlers/LoginControler.h"
#include "GameLogic/Controlers/MapItemControler.h"
#include "GameLogic/Controlers/MapServerLoginControler.h"
#include "GameLogic/Controlers/NPCControler.h"
#include "GameLogic/Controlers/PlayerControler.h"
#include "GameLogic/GameWorld/NPC/SummonNPC.h"
#include "foundation/ILogger.h"

namespace
{
using GameControlerManagerTest = ControlerWorld;

// Each controller's class, name and copy, in list order, and the timers its
// constructor sets (tick: interval ms).
struct Expected
{
    // A reference is enough, because type_info objects live until the program ends.
    const std::type_info& type;
    const char* name;
    // Index of the copy the controller serves, or -1 for a server-wide controller that belongs to
    // no copy.
    int copy;
    // Only the ticks listed here are checked, so a timer missing from the list goes unnoticed;
    // LoginControler, with an empty list, has none checked.
    std::vector<std::pair<int, DWORD>> ticks;
};

// Ticks 0 to 6 follow the order of the NPC setters in the interval test below: background, boss
// process, normal syn, boss syn, normal walk, boss walk, refresh.
const std::vector<std::pair<int, DWORD>> kNPCTicks = {{0, 1000}, {1, 500}, {2, 500}, {3, 200},
                                                      {4, 300},  {5, 75},  {6, 3000}};
// Tick 2 is left out, so the test says nothing about it.
const std::vector<std::pair<int, DWORD>> kPlayerTicks = {{0, 200}, {1, 500}, {3, 75}, {4, 500}};
const std::vector<std::pair<int, DWORD>> kMapItemTicks = {{0, 60000}};
} // namespace

// Positions are pinned as well as contents: the three server-wide controllers come first, then
// NPC, player and map-item controller for each copy. A copy's group therefore starts at entry 3 +
// 3 * copy, and adding or reordering a controller shifts the indexes used below.
TEST_F(GameControlerManagerTest, ThreeCopiesGiveTwelveControlersInTheirOrder)
{
    m_Manager->CreateGameWorlds(3);
    m_World = nullptr;
    // The fixture's own manager built its list in SetUp, before the map was given three copies, so
    // a new one is set up here to see all three.
    GameControlerManager controls;
    controls.Init();
    controls.InitGameControlers();

    std::vector<Expected> expected = {
        {typeid(MapServerLoginControler), "", -1, {{0, 5000}, {1, 90000}}},
        {typeid(LoginControler), "", -1, {}},
        {typeid(DataSaveControler), "", -1, {{0, 18000000}, {1, 60000000}}},
    };
    for (int copy = 0; copy < 3; ++copy)
    {
        expected.push_back({typeid(NPCControler), "NPCControler", copy, kNPCTicks});
        expected.push_back({typeid(PlayerControler), "PlayerControler", copy, kPlayerTicks});
        expected.push_back({typeid(MapItemControler), "MapItemControler", copy, kMapItemTicks});
    }
    // Three server-wide controllers plus 3 copies of 3 make 12. The check is fatal because the
    // loop reads entries 0 to 11 without looking at the count again.
    ASSERT_EQ(controls.GetControlerCount(), 12);
    for (int i = 0; i < 12; ++i)
    {
        IGameControler* c = controls.GetControlerAt(i);
        const Expected& e = expected[static_cast<size_t>(i)];
        // typeid of the dereferenced pointer gives the class of the object itself, not of the
        // interface, and comparing names keeps a failure readable.
        EXPECT_EQ(std::string(typeid(*c).name()), e.type.name()) << "entry " << i;
        EXPECT_EQ(c->GetName(), e.name) << "entry " << i;
        EXPECT_EQ(c->GetGameWorldIndex(), e.copy) << "entry " << i;
        for (const auto& [tick, interval] : e.ticks)
        {
            TickObj* t = c->GetTickManager().GetTick(tick);
            ASSERT_NE(t, nullptr) << "entry " << i << " tick " << tick;
            EXPECT_EQ(t->GetInterval(), interval) << "entry " << i << " tick " << tick;
        }
    }
    // The typed getters must return the very objects in the list, so pointers are compared, not
    // classes.
    EXPECT_EQ(controls.GetMapServerLoginControler(), controls.GetControlerAt(0));
    EXPECT_EQ(controls.GetLoginControler(), controls.GetControlerAt(1));
    EXPECT_EQ(controls.GetDataSaveControler(), controls.GetControlerAt(2));

    ASSERT_EQ(controls.GetGameControlerCount(), 3);
    for (int copy = 0; copy < 3; ++copy)
    {
        GameControler* holder = controls.GetGameControler(copy);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetGameWorldIndex(), copy);
        // For copy 2 the three getters must match entries 9, 10 and 11.
        EXPECT_EQ(holder->GetNPCControler(), controls.GetControlerAt(3 + 3 * copy));
        EXPECT_EQ(holder->GetPlayerControler(), controls.GetControlerAt(4 + 3 * copy));
        EXPECT_EQ(holder->GetMapItemControler(), controls.GetControlerAt(5 + 3 * copy));
        EXPECT_EQ(holder->GetNPCControler()->GetGameWorld(), m_Manager->GetGameWorldByIndex(copy));
    }
    // One below and one above the valid indexes 0 to 2: both give null.
    EXPECT_EQ(controls.GetGameControler(-1), nullptr);
    EXPECT_EQ(controls.GetGameControler(3), nullptr);
    EXPECT_EQ(controls.GetMapServerLoginControler()->GetGameWorld(), nullptr) << "server-wide: no copy";
}

// The settings reach each copy's timers through these setters.
TEST_F(GameControlerManagerTest, TheIntervalSettersReachTheirTicks)
{
    GameControler* holder = m_Controls.GetGameControler(0);
    NPCControler* npc = holder->GetNPCControler();
    // Each value is 10 plus the tick the setter must reach, so a setter wired to the wrong tick
    // breaks the loop's sum: SetBossWalkInterval(15) has to show up at tick 5.
    npc->SetBackgroundInterval(10);
    npc->SetBossProcessInterval(11);
    npc->SetNormalNPCSynInterval(12);
    npc->SetBossSynInterval(13);
    npc->SetNormalNPCWalkInterval(14);
    npc->SetBossWalkInterval(15);
    npc->SetRefreshTick(16);
    for (int tick = 0; tick <= 6; ++tick)
        EXPECT_EQ(npc->GetTickManager().GetTick(tick)->GetInterval(), DWORD(10 + tick)) << "NPC tick " << tick;

    PlayerControler* player = holder->GetPlayerControler();
    player->SetPlayerTick(250);
    // The arguments do not follow the tick numbers; three different values reveal any two that
    // were swapped.
    player->SetSynIntervals(501, 3001, 201); // ticks 4, 1, 3
    EXPECT_EQ(player->GetTickManager().GetTick(0)->GetInterval(), 250u);
    EXPECT_EQ(player->GetTickManager().GetTick(4)->GetInterval(), 501u);
    EXPECT_EQ(player->GetTickManager().GetTick(1)->GetInterval(), 3001u);
    EXPECT_EQ(player->GetTickManager().GetTick(3)->GetInterval(), 201u);

    MapItemControler* items = holder->GetMapItemControler();
    items->SetInterval(1234);
    EXPECT_EQ(items->GetInterval(), 1234);
    EXPECT_EQ(items->GetTickManager().GetTick(0)->GetInterval(), 1234u);

    struct Backup
    {
        int32_t ms;
        DWORD interval;
    };
    DataSaveControler* save = m_Controls.GetDataSaveControler();
    // The rows run in order on one controller, each starting from what the last one left. 10000 is
    // ignored and the constructor's 60000000 stays, 11000 is taken, then 0 and -5 are ignored and
    // 11000 stays.
    for (const Backup& b : {Backup{10000, 60000000}, Backup{11000, 11000}, Backup{0, 11000}, Backup{-5, 11000}})
    {
        save->SetBackupInterval(b.ms);
        EXPECT_EQ(save->GetBackupInterval(), b.interval) << b.ms << " ms";
    }
}

// An empty copy runs its player controller and its refresh points only; one
// summon there makes it busy, and the NPC controller hands its NPCs on again.
TEST_F(GameControlerManagerTest, AnIdleCopyRunsOnlyItsPlayersAndRefreshPoints)
{
    GameNPC* npc = IdleNPC(5, 5);
    // The NPC asks for processing, so it would be handed on if the NPC controller ran; that makes
    // the zero count below meaningful.
    npc->SetIsNeedProcess(true);
    // ProcessGameWorld serves only the current copy, so one has to be chosen before the pass.
    m_Manager->SetCurGameWorldIndex(0);

    // Just past the 3000 ms of tick 6, counted from 0. The clock and the pass are given the same
    // time.
    m_Clock.SetTick(3001);
    m_Controls.ProcessGameWorld(3001);
    NPCManager* npcs = m_World->GetNPCManager();
    EXPECT_EQ(npcs->GetActiveNPCCount(), 0) << "the NPC controller did not run";
    EXPECT_TRUE(Drain(Loader()->m_NPCBackgroundQueue).empty());
    EXPECT_EQ(Drain(Loader()->m_NPCRefreshBackgroundQueue),
              (std::vector<std::pair<std::string, int>>{{"OnNPCRefreshControler", 3001}}))
        << "refresh points work in an empty copy";

    // The summon must be given its type and be reborn in the copy before the second pass, which
    // then finds the copy busy.
    SummonNPC* summon = npcs->AddPlayerSummonNPC();
    ASSERT_NE(summon, nullptr);
    ASSERT_TRUE(summon->SetNPCTypeID(1002));
    summon->Reborn(8, 8, false);

    // 1001 ms after the first pass: enough for the 1000 ms of NPC tick 0, but far short of the
    // 3000 ms of tick 6, which last fired at 3001.
    m_Clock.SetTick(4002);
    m_Controls.ProcessGameWorld(4002);
    ASSERT_EQ(npcs->GetActiveNPCCount(), 1) << "the waiting normal NPC; the idle summon stays out";
    EXPECT_EQ(npcs->GetActiveNPCByIndex(0), npc);
    EXPECT_EQ(Drain(Loader()->m_NPCBackgroundQueue),
              (std::vector<std::pair<std::string, int>>{{"OnNormalNPCControler", 4002}}));
    EXPECT_EQ(Drain(Loader()->m_BossSummonQueue),
              (std::vector<std::pair<std::string, int>>{{"OnBossSummonNPCControler", 4002}}));
    EXPECT_TRUE(Drain(Loader()->m_NPCRefreshBackgroundQueue).empty()) << "tick 6 fired at 3001 already";
    m_Manager->SetCurGameWorldIndex(-1);
}

// What is missing is named by its fixed line, and the pass goes on.
TEST_F(GameControlerManagerTest, WhatIsMissingIsLoggedWithItsLine)
{
    struct Case
    {
        const char* what;
        // Deferred, so that the log can be cleared right before each case runs.
        std::function<void()> run;
        // Only lines of this severity are compared; a line logged at another one would not fail
        // the case.
        int severity;
        std::vector<std::string> lines;
    };
    // Init is never called on this holder, so it has no controllers, and Process reports the NPC
    // controller.
    GameControler unset;
    NPCControler npcNoCopy;
    PlayerControler playerNoCopy;
    MapItemControler itemsNoCopy;
    // The map has a single copy, index 0, so index 5 finds no game world.
    npcNoCopy.SetGameWorldIndex(5);
    playerNoCopy.SetGameWorldIndex(5);
    itemsNoCopy.SetGameWorldIndex(5);
    GameControler holderNoCopy;
    AList<IGameControler> owner(true);
    // Copy 7 does not exist either, but this holder does have its controllers. Its pass logs the
    // player controller's line first and its own second, which shows that the player controller
    // runs before the holder checks the copy.
    holderNoCopy.Init(7, owner);
    const Case cases[] = {
        {"no holder for the current copy (-1)", [&] { m_Controls.ProcessGameWorld(100); }, lsFatal,
         {"GameControlerManager::ProcessGameWorld curGameWorldControler == NULL"}},
        {"a holder never initialised", [&] { unset.Process(100); }, lsFatal,
         {"GameControler::Process m_NPCControler == NULL"}},
        {"a holder of a copy that is gone", [&] { holderNoCopy.Process(100); }, lsFatal,
         {"PlayerControler::OnProcess curGameWorld == NULL", "GameControler::Process curGameWorld == NULL"}},
        {"NPC controller without its copy", [&] { npcNoCopy.OnProcess(100); }, lsFatal,
         {"NPCControler::OnProcess curGameWorld == NULL"}},
        {"NPC filter without its copy", [&] { npcNoCopy.Filter(100); }, lsError,
         {"NPCControler::Filter curGameWorld == NULL"}},
        {"player controller without its copy", [&] { playerNoCopy.OnProcess(100); }, lsFatal,
         {"PlayerControler::OnProcess curGameWorld == NULL"}},
        {"player filter without its copy", [&] { playerNoCopy.Filter(100); }, lsError,
         {"PlayerControler::Filter curGameWorld == NULL"}},
        {"map-item controller without its copy", [&] { itemsNoCopy.OnProcess(100); }, lsError,
         {"MapItemControler::OnProcess curGameWorld == NULL"}},
    };
    // The first case relies on this: with no current copy there is no holder to find.
    m_Manager->SetCurGameWorldIndex(-1);
    for (const Case& c : cases)
    {
        m_Log.Clear();
        c.run();
        EXPECT_EQ(m_Log.Texts(c.severity), c.lines) << c.what;
    }
    EXPECT_EQ(Loader()->m_PlayerBackgroundQueue.Count() + Loader()->m_NPCBackgroundQueue.Count(), 0);
}

TEST_F(GameControlerManagerTest, TheStopResetsEveryControlerThenClearsTheWorldAndTheData)
{
    m_Manager->CreateGameWorlds(3);
    m_World = nullptr;
    GameControlerManager controls;
    controls.Init();
    controls.InitGameControlers();
    // Without this mark the IsRegistered check at the end would pass even if the stop reset
    // nothing.
    controls.GetMapServerLoginControler()->OnRegistered();

    m_Log.Clear();
    // The controllers are still reachable after the stop, as the check of the login controller
    // below needs.
    controls.DeInit();
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back("Stop GameControlers(" + std::to_string(i) + ")...");
    expected.push_back("Clear GameWorld...");
    expected.push_back("Clear GameData...");
    EXPECT_EQ(m_Log.Texts(lsInfo), expected);
    EXPECT_FALSE(controls.GetMapServerLoginControler()->IsRegistered()) << "its reset clears the mark";
    EXPECT_EQ(m_Manager->GetGameWorldCount(), 0);
}
