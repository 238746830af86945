// The game-logic pass: what one call does and returns, where the received
// packets go, the world-update rule of a copy, the shedding of script work
// under a long receive queue, the settings and the console title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogicWorld.h"
#include "GameLogic/Controlers/DataSaveControler.h"
#include "GameLogic/Controlers/GameControler.h"
#include "GameLogic/Controlers/MapItemControler.h"
#include "GameLogic/Controlers/NPCControler.h"
#include "GameLogic/Controlers/PlayerControler.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "ShareDefine/MapServerSetting.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IThreadManager.h"
#include "tests/common/TempDir.h"

namespace
{
const auto* const g_OwnDataRoot = ::testing::AddGlobalTestEnvironment(new OwnDataRoot);

// A database save result: a record of the GameServer that only logs.
const std::string kSaveResult = Bytes().u8(81).u8(0).b;

using Update = CGameLogic::WorldUpdate;

class GameLogicPass : public LogicWorld
{
};

// The three outcomes of a call, by the time since the last full pass; the
// packet that waits is moved by every call that is not idle, and handled by
// a full one.
TEST_F(GameLogicPass, OneCallIsIdleFramePendingOrFull)
{
    struct Case
    {
        const char* What;
        bool LoggedIn;
        DWORD After;
        int32_t Result;
    };
    const Case cases[] = {
        {"idle, 300 ms after the last full pass", false, 300, 500},
        {"idle, the idle interval after it", false, 1000, 500},
        {"no login yet, 1001 ms after it", false, 1001, 0},
        {"after a login, 10 ms after it", true, 10, 1},
        {"after a login, the frame interval after it", true, 33, 1},
        {"after a login, 34 ms after it", true, 34, 0},
    };
    DWORD start = 10000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        Manager()->SetHavePlayerLogin(false);
        ASSERT_EQ(PassAt(start), CGameLogic::kFullPass);
        Manager()->SetHavePlayerLogin(c.LoggedIn);
        Arrive(RawFrame(kSaveResult), 1);
        m_Log.Clear();

        EXPECT_EQ(PassAt(start + c.After), c.Result);
        const bool idle = c.Result == 500;
        const bool full = c.Result == CGameLogic::kFullPass;
        EXPECT_EQ(Proxy()->GetRecvPacketCount(), idle ? 1 : 0) << "moved on every call that is not idle";
        EXPECT_EQ(Proxy()->GetServerPacketCount(), idle || full ? 0 : 1) << "handled by a full pass only";
        EXPECT_EQ(m_Log.Count("DbSaveServer is not oepn"), full ? 1 : 0);
        EXPECT_EQ(Logic()->GetLastPassTime(), full ? start + c.After : start);
        start += 10000;
    }
}

// A login comes without a player: it reaches the server queue and the login
// branch of the special dispatch in the same pass.
TEST_F(GameLogicPass, ALoginReachesTheLoginBranchInTheSamePass)
{
    Arrive(PacketFrame(77, 7, 4, Bytes().u32(7).u32(77).b), 1);
    EXPECT_EQ(PassAt(1001), CGameLogic::kFullPass);
    EXPECT_EQ(Proxy()->GetRecvPacketCount(), 0);
    EXPECT_EQ(Proxy()->GetServerPacketCount(), 0);
    EXPECT_EQ(m_Log.Count("Error in tagMapServerPlayerLogin"), 1) << "the login branch reads the packet and refuses it";
}

// Where a received packet goes, by its kind and what its index names.
TEST_F(GameLogicPass, EveryReceivedPacketGoesToItsPlayerTheServerQueueOrBack)
{
    Player* live = LivePlayer(5, 1001);
    // The pool grew by 20: the slot after the live player's holds no one.
    const WORD empty = static_cast<WORD>(live->GetIndex() + 1);
    ASSERT_NE(Players()->GetPlayerByIndex(empty), nullptr);
    ASSERT_TRUE(Players()->GetPlayerByIndex(empty)->IsEmpty());
    const WORD none = 500;
    ASSERT_EQ(Players()->GetPlayerByIndex(none), nullptr);
    const WORD liveIndex = static_cast<WORD>(live->GetIndex());

    enum Where
    {
        OnPlayer,
        ServerQueue,
        Freed,
    };
    struct Case
    {
        const char* What;
        BYTE Kind;
        WORD Index;
        Where To;
    };
    const Case cases[] = {
        {"a client packet of a live player", 1, liveIndex, OnPlayer},
        {"a GameServer packet of a live player", 6, liveIndex, OnPlayer},
        {"a client packet for an empty slot", 1, empty, Freed},
        {"a client packet for no slot", 1, none, Freed},
        {"a login for no slot", 4, none, ServerQueue},
        {"a login whose index names an empty slot", 4, empty, ServerQueue},
        {"a GameServer packet for an empty slot", 6, empty, ServerQueue},
    };
    Manager()->SetHavePlayerLogin(true);
    ASSERT_EQ(PassAt(5000), CGameLogic::kFullPass);
    DWORD now = 5001;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        Arrive(PacketFrame(5, c.Index, c.Kind, Bytes().u8(3).u8(1).u8(9).b), 1);
        ASSERT_EQ(PassAt(now++), CGameLogic::kFramePending);
        EXPECT_EQ(Proxy()->GetRecvPacketCount(), 0);
        EXPECT_EQ(live->GetConnection().GetRecvPacketCount(), c.To == OnPlayer ? 1 : 0);
        EXPECT_EQ(Proxy()->GetServerPacketCount(), c.To == ServerQueue ? 1 : 0);
        MMORPG::MMORPGPacket taken;
        while (live->GetConnection().PopRecvPacket(taken) || Proxy()->PopServerPacket(taken))
        {
        }
    }
}

TEST(WorldUpdateRule, TheFirstRuleThatAppliesDecides)
{
    struct Case
    {
        const char* What;
        bool InitOK, FirstOpen, Open, InitRequest, ClosedFire, Fire;
        Update Expected;
    };
    const Case cases[] = {
        {"a first opening updates in every pass", true, true, false, false, false, false, Update::Update},
        {"a closed copy when its tick fired", true, false, false, false, true, false, Update::Update},
        {"a closed copy whose tick did not fire", true, false, false, false, false, true, Update::SkipCopy},
        {"a closed copy while the copies are initialised", true, false, false, true, false, true, Update::Update},
        {"the same when the world tick did not fire", true, false, false, true, false, false, Update::NoUpdate},
        {"an open copy when the world tick fired", true, false, true, false, false, true, Update::Update},
        {"an open copy when only the closed tick fired", true, false, true, false, true, false, Update::NoUpdate},
        {"before the map is initialised a first opening counts for nothing", false, true, false, false, false, false,
         Update::NoUpdate},
        {"before it a closed copy follows the world tick", false, false, false, false, false, true, Update::Update},
        {"before it the closed tick counts for nothing", false, false, false, false, true, false, Update::NoUpdate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameLogic::DecideWorldUpdate(c.InitOK, c.FirstOpen, c.Open, c.InitRequest, c.ClosedFire, c.Fire),
                  c.Expected)
            << c.What;
}

// A closed copy gets nothing in a pass in which the closed-copy tick did not
// fire: no packet routing, no controllers, no script work. When it fires,
// every closed copy has its turn in that pass, not only the first.
TEST_F(GameLogicPass, AClosedCopyWaitsForItsTickAndEveryClosedCopyHasItsTurn)
{
    Manager()->SetInitOK(true);
    Manager()->SetHavePlayerLogin(true);
    GameWorld* second = Manager()->GetGameWorldByIndex(1);
    SetProfileEnabled(true);
    struct Step
    {
        const char* What;
        DWORD Now;
        BYTE SecondOpen;
        int Copies;
    };
    const Step steps[] = {
        {"both closed, the closed tick not up", 1000, 0, 0},
        {"the second copy open", 1100, 1, 1},
        {"both closed, the closed tick up", 2100, 0, 2},
        {"both closed, the tick just taken", 2200, 0, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.What);
        second->SetOpenState(s.SecondOpen);
        const int routed = StepCount("GameLogicThread::ProcessPacket");
        const int controled = StepCount("GameLogicThread::ProcessGameWorld");
        const int scripted = StepCount("GameLogicThread::ProcessWorldPythonLogic");
        ASSERT_EQ(PassAt(s.Now), CGameLogic::kFullPass);
        EXPECT_EQ(StepCount("GameLogicThread::ProcessPacket") - routed, s.Copies);
        EXPECT_EQ(StepCount("GameLogicThread::ProcessGameWorld") - controled, s.Copies);
        EXPECT_EQ(StepCount("GameLogicThread::ProcessWorldPythonLogic") - scripted, s.Copies);
    }
    EXPECT_EQ(Manager()->GetCurGameWorldIndex(), -1) << "no copy is current after the pass";
}

// Under a long receive queue the NPC background scripts are shed first, then
// the players' state scripts; the copy's packets and controllers still run.
TEST_F(GameLogicPass, ALongReceiveQueueShedsTheNPCThenThePlayerScripts)
{
    Manager()->SetHavePlayerLogin(true);
    Player* player = LivePlayer(5, 1001);
    GameWorld* world = Manager()->GetGameWorldByIndex(0);
    auto* npc = new GameNPC(world);
    world->GetNPCManager()->AddNPC(npc);
    Logic()->SetNoNPCPackCount(3);
    Logic()->SetNoPlayerStatePackCount(4);
    SetProfileEnabled(true);
    struct Case
    {
        int Waiting;
        bool PlayerScripts;
        bool NPCScripts;
    };
    const Case cases[] = {{2, true, true}, {3, true, false}, {4, false, false}};
    DWORD now = 5000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Waiting);
        // A pass that lets every controller tick fire, then one too soon for
        // any of them: the active lists stay as set here.
        ASSERT_EQ(PassAt(now), CGameLogic::kFullPass);
        world->GetMapCopyPlayerManager()->ClearActivePlayers();
        world->GetMapCopyPlayerManager()->AddActivePlayer(player);
        world->GetNPCManager()->ClearActiveNPC();
        world->GetNPCManager()->AddActiveNPC(npc);
        // Packets that the pass hands back to their player land in the
        // receive queue after it was drained: they wait while the copy runs.
        for (int i = 0; i < c.Waiting; ++i)
        {
            MMORPG::MMORPGPacket* packet = Proxy()->NewPacket();
            packet->SetSessionID(5);
            packet->SetIndexInGameServer(static_cast<WORD>(player->GetIndex()));
            packet->ReadData("\x30\x01", 2);
            Proxy()->PushServerPacket(packet);
        }
        const int routed = StepCount("GameLogicThread::ProcessPacket");
        const int controled = StepCount("GameLogicThread::ProcessGameWorld");
        const int playerScripts = StepCount("ProcessPlayerState");
        const int npcScripts = StepCount("ProcessNPCBackground");
        ASSERT_EQ(PassAt(now + 34), CGameLogic::kFullPass);
        EXPECT_EQ(Proxy()->GetRecvPacketCount(), c.Waiting);
        EXPECT_EQ(StepCount("GameLogicThread::ProcessPacket") - routed, 2) << "both copies route their packets";
        EXPECT_EQ(StepCount("GameLogicThread::ProcessGameWorld") - controled, 2) << "and run their controllers";
        // Copy 0 alone has work: both script loaders run it once each.
        EXPECT_EQ(StepCount("ProcessPlayerState") - playerScripts, c.PlayerScripts ? 2 : 0);
        EXPECT_EQ(StepCount("ProcessNPCBackground") - npcScripts, c.NPCScripts ? 2 : 0);
        now += 10000;
    }
}

// The settings of the logic object and of every copy's controllers; a key
// that does not convert leaves its own target as it was.
TEST_F(GameLogicPass, TheSettingsReachTheLogicAndEveryCopysControlers)
{
    TempDir dir;
    auto apply = [&](const std::vector<std::pair<std::string, std::string>>& values) {
        std::string header = "MapName";
        std::string row = "Test";
        for (const auto& [key, value] : values)
        {
            header += "\t" + key;
            row += "\t" + value;
        }
        ASSERT_TRUE(Manager()->GetConfigEx()->LoadFromFile(dir.Write("MapServerSetting.txt", header + "\n" + row + "\n")));
        ASSERT_TRUE(Manager()->GetConfigEx()->SelectConfig("Test"));
        Manager()->ApplySetting();
    };
    apply({{"edtGameWorldProcessTick", "700"},
           {"edtNoNPCPackCount", "11"},
           {"edtNoPlayerStatePackCount", "12"},
           {"labProcessFPS", "20"},
           {"labIdleDefaultProcessInterval", "1500"},
           {"edtPlayerTick", "101"},
           {"labPlayerSyn", "102"},
           {"labPlayerNPCSyn", "103"},
           {"labPlayerWalkInterval", "104"},
           {"edtNPCBackgroundInterval", "201"},
           {"labNPCBossProcess", "202"},
           {"labNormalNPCSyn", "203"},
           {"labNPCBossSyn", "204"},
           {"labNormalNPCWalkInterval", "205"},
           {"labBossWalkInterval", "206"},
           {"edtRefreshTick", "207"},
           {"labMapItemProcessCount", "301"}});
    EXPECT_EQ(Logic()->GetTickManager()->GetTick(CGameLogic::tkWorldProcess)->GetInterval(), 700u);
    EXPECT_EQ(Logic()->GetTickManager()->GetTick(CGameLogic::tkClosedWorldProcess)->GetInterval(), 2000u);
    EXPECT_EQ(Logic()->GetNoNPCPackCount(), 11);
    EXPECT_EQ(Logic()->GetNoPlayerStatePackCount(), 12);
    EXPECT_EQ(Logic()->GetFrameInterval(), 50u);
    EXPECT_EQ(Logic()->GetIdleInterval(), 1500u);
    auto interval = [](IGameControler* controler, int tick) {
        return static_cast<int>(controler->GetTickManager().GetTick(tick)->GetInterval());
    };
    GameControlerManager* controls = Logic()->GetGameControlerManager();
    ASSERT_EQ(controls->GetGameControlerCount(), 2);
    for (int copy = 0; copy < 2; ++copy)
    {
        SCOPED_TRACE(copy);
        GameControler* holder = controls->GetGameControler(copy);
        PlayerControler* player = holder->GetPlayerControler();
        EXPECT_EQ(interval(player, PlayerControler::tkPlayerState), 101);
        EXPECT_EQ(interval(player, PlayerControler::tkRefreshView), 102);
        EXPECT_EQ(interval(player, PlayerControler::tkSightStep), 103);
        EXPECT_EQ(interval(player, PlayerControler::tkWalk), 104);
        NPCControler* npc = holder->GetNPCControler();
        for (int tick = 0; tick <= 6; ++tick)
            EXPECT_EQ(interval(npc, tick), 201 + tick) << tick;
        EXPECT_EQ(holder->GetMapItemControler()->GetInterval(), 301);
    }

    // Frames per second of 0 keep the frame interval; the player's three
    // intervals go in one call, in which a bad value keeps its own.
    apply({{"labProcessFPS", "0"}, {"labPlayerSyn", "110"}, {"labPlayerNPCSyn", "x"}, {"labPlayerWalkInterval", "y"}});
    EXPECT_EQ(Logic()->GetFrameInterval(), 50u);
    PlayerControler* player = controls->GetGameControler(1)->GetPlayerControler();
    EXPECT_EQ(interval(player, PlayerControler::tkRefreshView), 110);
    EXPECT_EQ(interval(player, PlayerControler::tkSightStep), 103);
    EXPECT_EQ(interval(player, PlayerControler::tkWalk), 104);
}

// The title shows the map, its ID, the frame rate and the players online
// against the capacity, at most once per five seconds; the multi-map mode
// leaves the title to the process.
TEST_F(GameLogicPass, TheConsoleTitleShowsTheMapAtMostEveryFiveSeconds)
{
    Logic()->UpdateConsoleTitle(5001);
    // Then the build's date and time: "Mmm dd yyyy-hh:mm:ss".
    const std::string head = "SampleMap, ID:" + std::to_string(Manager()->GetRealMapID()) + ", fps:0, 0/2000 (";
    const std::string& title = Logic()->GetConsoleTitle();
    ASSERT_EQ(title.size(), head.size() + 21) << title;
    EXPECT_EQ(title.substr(0, head.size()), head);
    const std::string built = title.substr(head.size());
    EXPECT_EQ(built[11], '-') << built;
    EXPECT_EQ(built[14], ':') << built;
    EXPECT_EQ(built[17], ':') << built;
    EXPECT_EQ(built[20], ')') << built;

    LivePlayer(5, 1001);
    Manager()->SetMapName("Renamed");
    Logic()->UpdateConsoleTitle(10001);
    EXPECT_EQ(Logic()->GetConsoleTitle().rfind("SampleMap", 0), 0u) << "not again within 5000 ms";
    Logic()->UpdateConsoleTitle(10002);
    EXPECT_EQ(Logic()->GetConsoleTitle().rfind("Renamed", 0), 0u);

    Logic()->SetMultiMap(true);
    Manager()->SetMapName("Other");
    Logic()->UpdateConsoleTitle(20000);
    EXPECT_EQ(Logic()->GetConsoleTitle().rfind("Renamed", 0), 0u) << "the multi-map mode leaves it";
}

// The thread "GameLogicThread" runs the pass from the thread manager's start.
TEST_F(GameLogicPass, TheLogicThreadRunsThePass)
{
    m_Clock.SetTick(1001);
    Arrive(RawFrame(Bytes().u8(1).u32(9).b), 1);
    IThreadManager* threads = GetThreadManagerInterface();
    ASSERT_TRUE(StartGameLogicThread(Logic()));
    EXPECT_EQ(Logic()->GetLineID(), -1) << "nothing runs before the start";
    threads->StartAll();
    for (int i = 0; i < 1000 && m_Log.Count("Map Register LineNO:9") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    threads->StopAll();
    threads->FreeAll();
    EXPECT_EQ(Logic()->GetLineID(), 9);
}
} // namespace

// The real-time backup file is the map argument as a file of the backup
// folder; an argument that is no plain file name sets no path at all, not
// even one split at its last '/'.
TEST(GameLogicInit, TheBackupPathIsBuiltOnlyFromACheckedMapArgument)
{
    WorldFixture world;
    TempDir dir;
    struct Case
    {
        const char* mapArg;
        bool taken;
    };
    const Case cases[] = {
        {"Map_1", true}, {"x/Map_1", false}, {"../Map_1", false}, {"../../etc/Map_1", false}, {"Map_1/", false},
        {"..", false},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        CGameLogic logic(world.Manager());
        logic.Init(dir.Path(), c.mapArg);
        const std::string expected = c.taken ? dir.Path() + c.mapArg : "";
        EXPECT_EQ(logic.GetBackupPath(), expected) << c.mapArg;
        EXPECT_EQ(logic.GetGameControlerManager()->GetDataSaveControler()->GetBackupFile(), expected) << c.mapArg;
        EXPECT_EQ(log.Count("DataSaveControler::SetBackupFile refused", lsError), c.taken ? 0 : 1) << c.mapArg;
    }
}
