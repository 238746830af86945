// The map manager: pack configuration, map load from the sample data, the
// pool of copies, the server state, the disconnect callback and the packets
// it sends to the GameServer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "PeerSocket.h"
#include "WorldFixture.h"
#include "WorldScripts.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/PlayerDefine.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/ScriptLoader.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SharedBlock.h"
#include "tests/common/TempDir.h"

namespace
{
// Matches a part of a line, so a case may give only the telling piece, such as "PackTypeCnt ==0",
// instead of the whole message.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(GameWorldManager, PackConfiguration)
{
    struct Case
    {
        const char* name;
        const char* ini;
        bool ok;
        const char* line;   // the ConfigError line, when it fails
    };
    // The limit on the total is inclusive: 1000 + 900 + 100 = 2000 passes and one more fails. Only
    // a count of exactly 0, which is also what a missing key gives, is refused; -2 passes because
    // no key is read and the total stays 0.
    const Case cases[] = {
        {"no pack types", "[RolePackConfig]\nPackTypeCnt=0\n", false,
         "GameWorldManager::InitPackConfig()  PackTypeCnt ==0 ,Please Check the Config for PackCount"},
        {"missing count", "[RolePackConfig]\nPackCnt00=5\n", false, "PackTypeCnt ==0"},
        {"exactly 2000", "[RolePackConfig]\nPackTypeCnt=3\nPackCnt00=1000\nPackCnt01=900\nPackCnt02=100\n", true, ""},
        {"2001", "[RolePackConfig]\nPackTypeCnt=3\nPackCnt00=1000\nPackCnt01=900\nPackCnt02=101\n", false,
         "GameWorldManager::InitPackConfig() PackTotalCount > Def_PackTotalMaxCount, Please Check the Config for PackCount"},
        {"keys beyond the count are not read", "[RolePackConfig]\nPackTypeCnt=2\nPackCnt00=10\nPackCnt01=10\nPackCnt02=5000\n",
         true, ""},
        {"negative count reads no key", "[RolePackConfig]\nPackTypeCnt=-2\nPackCnt00=5000\n", true, ""},
        {"counts in another section", "[Other]\nPackTypeCnt=3\n", false, "PackTypeCnt ==0"},
    };
    // One manager reads all the files in turn, so each load has to start its total from zero. If
    // totals carried over, the small file that follows the 2001 case would be refused too.
    WorldFixture world;
    TempDir dir;
    for (const Case& c : cases)
    {
        LogCapture log;
        const std::string path = dir.Write("MapServerConfig.ini", c.ini);
        EXPECT_EQ(world.Manager()->InitPackConfig(path), c.ok) << c.name;
        const auto errors = log.Texts(lsConfigError);
        if (c.ok)
            EXPECT_TRUE(errors.empty()) << c.name;
        else
            EXPECT_TRUE(Contains(errors, c.line)) << c.name;
    }
    LogCapture log;
    EXPECT_FALSE(world.Manager()->InitPackConfig(dir.Path() + "absent.ini"));
    EXPECT_TRUE(Contains(log.Texts(lsConfigError),
                         "GameWorldManager::InitPackConfig()  Can't Find File :" + dir.Path() + "absent.ini"));
}

TEST(GameWorldManager, PackConfigurationStaysSelectedForTheItemManagers)
{
    WorldFixture world;
    MemConfig* config = world.Manager()->GetMemConfig();
    // Loading leaves this section selected in the shared MemConfig. The read below names no
    // section and works only because of that, so code that selects another one must not run in
    // between.
    EXPECT_EQ(config->GetSection(), "RolePackConfig");
    EXPECT_GT(config->ReadInteger("PackTypeCnt", 0), 0) << "the configuration beside the program";
}

TEST(GameWorldManager, LoadsTheSampleMap)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    const tagMapListRecord* record = GameData_GetMapFileLoader()->FindByName(SampleMapName());
    ASSERT_NE(record, nullptr);
    // Two IDs are kept apart: the real ID is that of the entry in the map list, the other is that
    // of the map whose data the entry uses. The map table is looked up by the real one.
    EXPECT_EQ(m->GetRealMapID(), record->GetMapID());
    EXPECT_EQ(m->GetMapID(), record->GetDataMapID());
    EXPECT_EQ(m->GetMapName(), SampleMapName());
    IMapCellData* cells = m->GetGameDataPtr()->GetMapCellData();
    EXPECT_GT(cells->GetWidth(), 0) << "the cells of the map were loaded";
    EXPECT_GT(cells->GetHeight(), 0);
    EXPECT_NE(m->GetGameDataPtr()->GetMapTable()->Find(m->GetRealMapID()), nullptr);
}

TEST(GameWorldManager, AMapIDTheListLacksKeepsNoDataMap)
{
    WorldFixture world;
    world.LoadSampleMap();
    LogCapture log;
    // A second manager can use the map list that the fixture has already loaded. A failed lookup
    // still stores the real ID as given, so a real ID other than 0 does not prove that the map was
    // found; the data map ID does, as it stays 0.
    GameWorldManager fresh;
    fresh.SetMapID(987654);
    EXPECT_EQ(fresh.GetRealMapID(), 987654);
    EXPECT_EQ(fresh.GetMapID(), 0);
    EXPECT_TRUE(Contains(log.Texts(lsConfigError), "GameWorldManager::SetMapID mapid = 987654 not found!"));
}

TEST(GameWorldManagerDeathTest, AMapNameTheListLacksStopsTheStart)
{
    // In this style GoogleTest runs the test program again for the child process instead of only
    // forking, which suits a process that may have threads. The child repeats this test from its
    // top, so the set-up below must work a second time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WorldFixture world;
    world.Manager()->LoadMapList(WorldFixture::MapFolder() + "MapID.txt", 0);
    const std::string expected = "No MapID ! mapName = NoSuchMap, filePath = " + WorldFixture::MapFolder();
    // The expected text is matched as a regular expression against what the child wrote to stderr.
    // The list is loaded beforehand so that the name, and not a missing list, is what ends the
    // process.
    EXPECT_EXIT(world.Manager()->LoadMap("NoSuchMap", WorldFixture::MapFolder()), testing::ExitedWithCode(255), expected);
}

TEST(GameWorldManager, TheStartUpsMapLookupLeavesAMissingMapWithoutIDs)
{
    WorldFixture world;
    world.Manager()->LoadMapList(WorldFixture::MapFolder() + "MapID.txt", 0);
    LogCapture log;
    // Unlike LoadMap, InitMapByName reports an unknown name by returning false and the process
    // goes on, so stderr can be captured here without a death test. The same message must reach
    // both stderr and the log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(world.Manager()->InitMapByName("NoSuchMap", WorldFixture::MapFolder()));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string expected = "No MapID ! mapName = NoSuchMap, filePath = " + WorldFixture::MapFolder();
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    EXPECT_TRUE(Contains(log.Texts(lsConfigError), expected));
    EXPECT_EQ(world.Manager()->GetRealMapID(), 0);
    EXPECT_EQ(world.Manager()->GetMapID(), 0);

    // The failed lookup must leave the manager usable: the same object then accepts a known name.
    // The sample map uses its own data, so both IDs are 101.
    EXPECT_TRUE(world.Manager()->InitMapByName(SampleMapName(), WorldFixture::MapFolder()));
    EXPECT_EQ(world.Manager()->GetRealMapID(), 101);
    EXPECT_EQ(world.Manager()->GetMapID(), 101);
}

TEST(GameWorldManager, CopiesAreHandedOutAndTakenBackInThePoolsOrder)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    m->CreateGameWorlds(4);
    ASSERT_EQ(m->GetGameWorldCount(), 4);
    // A copy's index in the pool is also its copy map ID, and its player manager, item manager and
    // map must all carry the same number.
    for (int32_t i = 0; i < 4; ++i)
    {
        GameWorld* w = m->GetGameWorldByIndex(i);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetGameWorldIndex(), i);
        EXPECT_EQ(w->GetCopyMapID(), i);
        EXPECT_EQ(w->GetMapCopyPlayerManager()->GetCopyMapID(), i);
        EXPECT_EQ(w->GetMapItemManager()->GetCopyMapID(), i);
        EXPECT_EQ(w->GetMap()->GetCopyMapID(), i);
        EXPECT_GT(w->GetMap()->GetWidth(), 0) << "the zone grid is built";
    }
    EXPECT_EQ(m->GetGameWorldByIndex(-1), nullptr);
    EXPECT_EQ(m->GetGameWorldByIndex(4), nullptr);
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 4);

    LogCapture log;
    // A fresh pool hands copies out by rising index. The logged count is taken before the copy
    // leaves the pool, so four calls log 4 down to 1, and the fifth, which finds nothing, logs no
    // line.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(i));
    EXPECT_EQ(m->GetEmptyMap(), nullptr);
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 0);
    const auto infos = log.Texts(lsInfo);
    ASSERT_EQ(infos.size(), 4u) << "no line when no copy is free";
    EXPECT_EQ(infos[0], "Create FB, CurEmpty = 4");
    EXPECT_EQ(infos[3], "Create FB, CurEmpty = 1");

    // Three fields are set so that closing can be seen to reset the open state and the property ID
    // but not the first-open mark. Code that reuses a copy cannot count on every field being
    // fresh.
    GameWorld* third = m->GetGameWorldByIndex(2);
    third->SetOpenState(1);
    third->SetPropertyID(77);
    third->SetFBFirstOpen(1);
    log.Clear();
    m->OnCloseFB(2);
    EXPECT_EQ(log.Texts(lsInfo), std::vector<std::string>{"GameWorld fbIndex = 2 index = 2 close"});
    EXPECT_EQ(third->GetOpenState(), 0) << "closing clears the copy";
    EXPECT_EQ(third->GetPropertyID(), 0);
    EXPECT_EQ(third->GetFBFirstOpen(), 1) << "and leaves the rest";
    // Copy 2 was closed first and copy 0 after it, yet 0 comes out first: a returned copy goes
    // ahead of those already waiting.
    m->OnCloseFB(0);
    EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(0)) << "the copy closed last is reused first";
    EXPECT_EQ(m->GetEmptyMap(), third);
    EXPECT_EQ(m->GetEmptyMap(), nullptr);

    log.Clear();
    // There is no copy 9. The close is logged as fatal but touches nothing, so the pool stays
    // empty.
    m->OnCloseFB(9);
    EXPECT_EQ(log.Texts(lsFatal), std::vector<std::string>{"OnCloseFB!gameWorld is null, index = 9"});
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 0) << "nothing changed";
}

TEST(GameWorldManager, ClosingAFreeCopyTwiceNeverHandsItOutTwice)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    m->CreateGameWorlds(2);
    GameWorld* a = m->GetEmptyMap();
    m->OnCloseFB(a->GetGameWorldIndex());
    LogCapture log;
    // Both closes name a copy that is already free. Each is answered with a warning and adds no
    // second entry, as a doubled entry would let two dungeons run in the same copy.
    m->OnCloseFB(a->GetGameWorldIndex());
    m->OnCloseFB(1);   // never taken
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 2);
    GameWorld* first = m->GetEmptyMap();
    GameWorld* second = m->GetEmptyMap();
    EXPECT_NE(first, second);
    EXPECT_EQ(m->GetEmptyMap(), nullptr);
    EXPECT_EQ(log.Texts(lsWarning).size(), 2u);
}

TEST(GameWorldManager, KeepMapCopyCountAndFullness)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    m->CreateGameWorlds(3);
    // A map is full when the free copies less the reserve less the extra count fall below 0. With
    // 3 free and a reserve of 3, an extra of 0 leaves exactly 0, which is not full, and 1 leaves
    // -1, which is.
    m->SetKeepMapCopyCount(3);
    EXPECT_FALSE(m->IsMapCopyFull(0));
    EXPECT_TRUE(m->IsMapCopyFull(1));
    // The reserve has a floor of 1: zero and negative values are raised to it.
    m->SetKeepMapCopyCount(0);
    EXPECT_EQ(m->GetKeepMapCopyCount(), 1);
    m->SetKeepMapCopyCount(-4);
    EXPECT_EQ(m->GetKeepMapCopyCount(), 1);
    // Two copies are taken, so one is free against the reserve of 1. Nothing is left over, and a
    // request for one extra copy finds the map full.
    m->GetEmptyMap();
    m->GetEmptyMap();
    EXPECT_FALSE(m->IsMapCopyFull(0));
    EXPECT_TRUE(m->IsMapCopyFull(1));
}

// Any extra count a script gives is answered exactly: the free copies less the
// reserve less the extra, never wrapped around 32 bits.
TEST(GameWorldManager, FullnessTakesEveryExtraCount)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    m->CreateGameWorlds(3);
    struct Case
    {
        int32_t Keep;
        int32_t Extra;
        bool Full;
    };
    // Three copies are free throughout. With a reserve of 1 and INT32_MIN, 3 - 1 + 2147483648
    // would wrap to a negative number in 32 bits and report full. With INT32_MAX twice the sum
    // would wrap to 5 and report room. The widest mixed case, 3 - 2147483647 + 2147483648, is 4
    // and so not full.
    const Case cases[] = {{1, INT32_MIN, false}, {1, INT32_MAX, true},   {1, -5, false},
                          {1, 2, false},         {1, 3, true},           {INT32_MAX, INT32_MIN, false},
                          {INT32_MAX, -1, true}, {INT32_MAX, INT32_MAX, true}};
    for (const Case& c : cases)
    {
        m->SetKeepMapCopyCount(c.Keep);
        EXPECT_EQ(m->IsMapCopyFull(c.Extra), c.Full) << c.Keep << " " << c.Extra;
    }
}

TEST(GameWorldManager, ResetDropsEveryCopy)
{
    WorldFixture world;
    world.LoadSampleMap();
    GameWorldManager* m = world.Manager();
    m->CreateGameWorlds(2);
    // Each of these is moved away from its starting value first, so the checks after Reset can
    // tell a cleared field from one that was never touched. After Reset, -1 stands for no current
    // copy.
    m->SetTick(500);
    m->SetServerState(mssConnecting);
    m->SetInitOK(true);
    m->SetCurGameWorldIndex(1);
    m->Reset();
    EXPECT_EQ(m->GetGameWorldCount(), 0);
    EXPECT_EQ(m->GetEmptyMap(), nullptr);
    EXPECT_EQ(m->GetTick(), 0u);
    EXPECT_FALSE(m->GetInitOK());
    EXPECT_EQ(m->GetCurGameWorldIndex(), -1);
    m->CreateGameWorlds(1);
    EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(0)) << "a pool made again works as the first";
}

TEST(GameWorldManager, InitOKStartsOnlyAConnectingOrInitialisingServer)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    EXPECT_EQ(m->GetServerState(), mssNone);
    struct Case
    {
        int32_t before;
        bool flag;
        int32_t after;
    };
    // The flag itself is stored in every case; only the move to running depends on the state. A
    // server that is disconnected or in error therefore cannot be revived by a late InitOK, and
    // clearing the flag never changes the state.
    const Case cases[] = {
        {mssConnecting, true, mssRunning}, {mssIniting, true, mssRunning}, {mssNone, true, mssNone},
        {mssDisconnect, true, mssDisconnect}, {mssPyError, true, mssPyError}, {mssCError, true, mssCError},
        {mssConnecting, false, mssConnecting},
    };
    for (const Case& c : cases)
    {
        m->SetServerState(c.before);
        m->SetInitOK(c.flag);
        EXPECT_EQ(m->GetInitOK(), c.flag);
        EXPECT_EQ(m->GetServerState(), c.after) << c.before << " " << c.flag;
    }
}

TEST(GameWorldManager, DisconnectCallbackAsksForABackupAndReportsTheState)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    m->SetServerState(mssRunning);
    m->SetStopRequested(true);
    // The answer tells the two cases apart: 1000 for a stop that was asked for, -1 for a lost
    // link. The player backup is requested in both.
    EXPECT_EQ(m->OnGameServerDisconnect(), 1000);
    EXPECT_EQ(m->GetServerState(), mssRunning) << "a requested stop is no disconnect";
    EXPECT_TRUE(m->GetNeedSavePlayerBackupFile());

    // Both flags are cleared so that the second call has to ask for the backup by itself.
    m->SetNeedSavePlayerBackupFile(false);
    m->SetStopRequested(false);
    LogCapture log;
    EXPECT_EQ(m->OnGameServerDisconnect(), -1);
    EXPECT_EQ(m->GetServerState(), mssDisconnect);
    EXPECT_TRUE(m->GetNeedSavePlayerBackupFile());
    EXPECT_EQ(log.Texts(lsError), std::vector<std::string>{"Disconnect From GameServer!"});
}

TEST(GameWorldManager, ALostLinkReachesTheManagerFromTheLibrarysThread)
{
    WorldFixture world;
    GameWorldManager* m = world.Manager();
    // The link's own thread reports the loss, so the test can only wait for the state to change.
    // The deadline of 30 seconds keeps a missing callback from hanging the run.
    m->SetServerState(mssRunning);
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    // The logic thread keeps reading and writing the state meanwhile.
    peer.Drop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m->GetServerState() != mssDisconnect && std::chrono::steady_clock::now() < deadline)
    {
        // Writes the state from this thread while the callback may be writing it from the other.
        // The server is neither connecting nor initialising, so these calls must never overwrite a
        // disconnect that has just been set.
        m->SetInitOK(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m->GetServerState(), mssDisconnect);
    // Read as soon as the new state is seen, so the callback has to set the backup flag no later
    // than the state. Setting the state first would make this check fail now and then.
    EXPECT_TRUE(m->GetNeedSavePlayerBackupFile());
    process->Stop();
}

// The maps of a process started with "ALL" share the one link: when it is
// lost every map learns it, whichever registered its callback last.
TEST(GameWorldManager, ALostLinkReachesEveryMapOfTheProcess)
{
    WorldFixture world;
    // The extra managers live on the heap so that they can be destroyed at a chosen point. After
    // each is made, the fixture's manager is made current again.
    auto second = std::make_unique<GameWorldManager>();
    GetGameWorldUniverse()->SetCurGameWorldManager(world.Manager());
    auto third = std::make_unique<GameWorldManager>();
    GetGameWorldUniverse()->SetCurGameWorldManager(world.Manager());
    GameWorldManager* maps[] = {world.Manager(), second.get(), third.get()};
    for (GameWorldManager* m : maps)
        m->SetServerState(mssRunning);
    // A map that asked to stop answers the cut as a stop, the others lose
    // their GameServer.
    third->SetStopRequested(true);
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    LogCapture log;
    peer.Drop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the line logged when the handler has returned, by which time every map has been
    // told. Polling the state of one map could end the wait before the others were reached.
    while (log.Count("GameServer link: disconnect handler returned") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One cut gives one handler call for the whole process. Its result is -1 although the third
    // map answers as stopped, so a single map that lost its server decides the combined answer.
    EXPECT_EQ(log.Count("GameServer link: disconnect handler returned -1", lsInfo), 1);
    // Managers that other tests left to the process-wide universe hear it too:
    // only these three maps' own states are counted.
    for (GameWorldManager* m : {maps[0], maps[1]})
        EXPECT_EQ(m->GetServerState(), mssDisconnect);
    EXPECT_EQ(third->GetServerState(), mssRunning) << "a requested stop is no disconnect";
    for (GameWorldManager* m : maps)
        EXPECT_TRUE(m->GetNeedSavePlayerBackupFile()) << "each map writes its whole backup";
    // The link is stopped before the managers go, so its thread cannot call into one that is being
    // destroyed.
    process->Stop();
    third.reset();
    second.reset();
}

TEST(GameWorldManager, SendsServerPacketsToTheGameServer)
{
    WorldFixture world;
    PeerSocket peer;
    IGameServerProcess* process = GetGameServerProcess();
    ASSERT_TRUE(process->Start());
    ASSERT_TRUE(process->Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());

    // Holds a zero byte in the middle, so the data must be sent by its length and not as a C
    // string.
    const char data[] = {0x07, 0x02, 'x', 0x00, 'y'};
    world.Manager()->SendToGameServer(data, sizeof data);
    world.Manager()->SendServerPacket(data, 2);
    // u32 length of what follows, frame type 0, then session u32, index u16,
    // kind, header bytes 7 and 8, then the data.
    const std::string toGameServer("\x0F\x00\x00\x00"
                                   "\x00"
                                   "\x00\x00\x00\x00\xFF\xFF\x02\x00\x00"
                                   "\x07\x02x\x00y",
                                   19);
    const std::string serverPacket("\x0C\x00\x00\x00"
                                   "\x00"
                                   "\x00\x00\x00\x00\xFF\xFF\x06\x00\x00"
                                   "\x07\x02",
                                   16);
    EXPECT_EQ(peer.ReadFrame(), toGameServer);
    EXPECT_EQ(peer.ReadFrame(), serverPacket);
    process->Stop();
}

namespace
{
// A player taken from the map's pool and entered in a copy.
Player* PlayerIn(GameWorldManager* m, GameWorld* world, DWORD id)
{
    Player* player = m->GetPlayerManager()->AddPlayer(0);
    player->SetID(static_cast<int>(id));
    // Entering the copy's own player manager is what makes the copy count as occupied; being in
    // the map's pool alone would leave it empty.
    world->GetMapCopyPlayerManager()->AddPlayer(player);
    return player;
}
} // namespace

TEST(GameWorldManager, ACopyClosedWithPlayersReturnsToThePoolOnceTheyHaveLeft)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(3);
    GameWorld* fb = m->GetEmptyMap();
    ASSERT_EQ(fb, m->GetGameWorldByIndex(0));
    Player* stays = PlayerIn(m, fb, 11);
    fb->SetOpenState(2);

    LogCapture log;
    // Closing an occupied copy clears its state at once but puts off its return to the pool. Three
    // copies less the one taken leaves 2 free, and the count must not rise to 3 yet.
    m->OnCloseFB(0);
    EXPECT_EQ(log.Texts(lsFatal), std::vector<std::string>{"GameWorld is not null, when FB is closed!"});
    EXPECT_EQ(fb->GetOpenState(), 0) << "the copy is closed all the same";
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 2) << "but not free while its player is in it";
    GameWorld* next = m->GetEmptyMap();
    EXPECT_EQ(next, m->GetGameWorldByIndex(1)) << "never handed out with a player in it";

    // The last player leaving completes the close. One copy was free after the call above, so the
    // return brings the count back to 2, and the returned copy is handed out ahead of copy 2,
    // which was waiting.
    fb->GetMapCopyPlayerManager()->DeletePlayer(stays);
    EXPECT_EQ(m->GetEmptyGameWorldCount(), 2) << "back in the pool once empty";
    EXPECT_EQ(m->GetEmptyMap(), fb);
    EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(2));
    EXPECT_EQ(m->GetEmptyMap(), nullptr);
}

TEST(GameWorldManager, AFreeCopyWithPlayersIsSkippedNotLost)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(3);
    GameWorld* line = m->GetGameWorldByIndex(0);
    // The player enters a copy that was never taken, so the pool still lists it as free.
    // GetEmptyMap has to check for players itself, log the odd entry and go on to the next copy.
    Player* walker = PlayerIn(m, line, 21);

    LogCapture log;
    EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(1)) << "the next free copy";
    EXPECT_EQ(log.Texts(lsSystemError), std::vector<std::string>{"GameWorldManager::GetEmptyMap gameWorld->IsEmpty() == false"});
    EXPECT_EQ(m->GetEmptyMap(), m->GetGameWorldByIndex(2));
    EXPECT_EQ(m->GetEmptyMap(), nullptr);

    // Had the occupied copy been dropped from the pool when it was skipped, it could not be handed
    // out here.
    line->GetMapCopyPlayerManager()->DeletePlayer(walker);
    EXPECT_EQ(m->GetEmptyMap(), line) << "the skipped copy comes back once empty";
}

TEST(GameWorldManager, ACopyAScriptOpenedAgainStaysOutOfThePool)
{
    WorldFixture fixture;
    fixture.LoadSampleMap();
    GameWorldManager* m = fixture.Manager();
    m->CreateGameWorlds(1);
    GameWorld* fb = m->GetEmptyMap();
    Player* p = PlayerIn(m, fb, 31);
    m->OnCloseFB(0);
    // Opened between the close and the last player's leaving. The pending return must look at the
    // open state again, or a running dungeon would be handed to somebody else; the copy then needs
    // a close of its own to become free.
    fb->SetOpenState(1);   // the dungeon goes on
    fb->GetMapCopyPlayerManager()->DeletePlayer(p);
    EXPECT_EQ(m->GetEmptyMap(), nullptr);
    m->OnCloseFB(0);       // closed again, empty now
    EXPECT_EQ(m->GetEmptyMap(), fb);
}

TEST(GameWorldManager, MapStartQueuesTheQuestReloadOnceInTheProcess)
{
    WorldFixture fixture;
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    // The mark that the quest reload is queued belongs to the process, not to a manager, so an
    // earlier test may have set it. Without this call the result would depend on the order of the
    // tests.
    GameWorldManager::ForgetQuestReloadQueued();
    fixture.Manager()->OnMapStart();
    GameWorldManager second;
    second.OnMapStart();
    fixture.Manager()->OnMapStart();
    scripts.RunQueued();
    const std::string calls = WorldScripts::Calls();
    // rfind from position 0 checks that the text starts with this call. The name begins at offset
    // 3, so the search from offset 20 skips it and would find only a second reload. Three starts
    // by two managers must give one.
    EXPECT_EQ(calls.rfind("[('ReloadQuests', ", 0), 0u) << calls;
    EXPECT_EQ(calls.find("ReloadQuests", 20), std::string::npos) << calls;
}

TEST(GameWorldManager, TheSharedBlockIsNamedAfterTheMapAndGoesWithTheManager)
{
    // Declared outside the inner scope because the block is looked for again after the fixture and
    // its manager are gone.
    std::string block;
    {
        WorldFixture fixture;
        fixture.LoadSampleMap();
        GameWorldManager* m = fixture.Manager();
        EXPECT_EQ(m->GetMapServerData(), nullptr) << "made at the end of the map's initialisation";
        ASSERT_EQ(m->GetRealMapID(), 101);
        // The map is renamed after loading so that the block gets a name of its own, while the
        // real ID stays 101. The name must be set before CreateMapServerData, which builds the
        // block's name from both.
        const std::string map = UniqueBlockName("SampleMap");
        m->SetMapName(map);
        m->CreateMapServerData();
        MapServerData* view = m->GetMapServerData();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetMapName(), map);
        EXPECT_EQ(view->GetRealMapID(), 101);
        ASSERT_NE(view->GetData(), nullptr);
        block = map + "_101_Config";
        EXPECT_TRUE(BlockExists(block));
    }
    EXPECT_FALSE(BlockExists(block)) << "the manager deletes its view, which takes its block's name away";
    // Removes the block if the check above failed, so that it does not stay behind on the system.
    RemoveBlock(block);
}

namespace
{
// The classes that a reload of all scripts queues, in their order.
const std::vector<std::string> kReloadNames = {"ReloadEvent",   "ReloadItem",  "ReloadSkill",
                                               "ReloadNPC",     "ReloadGMCmd", "ReloadAttack",
                                               "ReloadFBLogic", "ReloadCMDS",  "ReloadQuery"};
} // namespace

TEST(GameWorldManager, MapStartReloadsAllScriptsOnlyWhenRegisteredAndTheManagerLeftTheOptionAt0)
{
    // A block that was never made and one that could not be mapped are different states: in the
    // first GetMapServerData is null, in the second the view exists but its data is null. Map
    // start has to cope with both.
    enum BlockKind
    {
        kNone,     // no block made
        kMapped,   // made by the map manager, with the option written there
        kUnmapped, // the block could not be made
    };
    struct Case
    {
        const char* what;
        bool registered;
        BlockKind block;
        uint32_t option;
        bool fullReload;
    };
    // A full reload needs all three at once: a registered server, a mapped block and an option of
    // exactly 0. The option 0x80000000 is negative when read as signed and rules out a test such
    // as "not above 0". In the other cases only the quest reload is queued.
    const Case cases[] = {
        {"registered, option 0", true, kMapped, 0, true},
        {"registered, option 1", true, kMapped, 1, false},
        {"registered, option negative", true, kMapped, 0x80000000u, false},
        {"not registered, option 0", false, kMapped, 0, false},
        {"not registered, option 1", false, kMapped, 1, false},
        {"registered, no block", true, kNone, 0, false},
        {"registered, block not mapped", true, kUnmapped, 0, false},
    };
    for (const Case& c : cases)
    {
        WorldFixture fixture;
        WorldScripts scripts;
        ASSERT_TRUE(scripts.Ok());
        GameWorldManager::ForgetQuestReloadQueued();
        GameWorldManager* m = fixture.Manager();
        m->SetRegisteredAtGameServer(c.registered);
        std::unique_ptr<ForeignBlock> manager;
        if (c.block == kMapped)
        {
            const std::string map = UniqueBlockName("StartMap");
            // The block is made and its option written before the map's manager opens it, as a
            // separate program would do. Both sides build the name from the same map name and real
            // ID. The option is the little-endian word at byte 72.
            manager = std::make_unique<ForeignBlock>(MapServerData::BlockName(map, m->GetRealMapID()), 2196);
            manager->PutLE32(72, c.option);
            m->SetMapName(map);
            m->CreateMapServerData();
            ASSERT_NE(m->GetMapServerData()->GetData(), nullptr) << c.what;
        }
        else if (c.block == kUnmapped)
        {
            // The slash makes the name unusable for a shared block, so the mapping fails while the
            // view object is still created. Stderr is captured to check the message.
            m->SetMapName("bad/map");
            testing::internal::CaptureStderr();
            m->CreateMapServerData();
            const std::string out = testing::internal::GetCapturedStderr();
            EXPECT_NE(out.find("CreateFileMapping fail,name=bad/map_"), std::string::npos) << out;
            ASSERT_EQ(m->GetMapServerData()->GetData(), nullptr) << c.what;
        }

        // Started twice before the queue runs: neither kind of reload may be queued a second time.
        // For the full reload the pending mark of the script loader shows that it is waiting.
        m->OnMapStart();
        m->OnMapStart();
        EXPECT_EQ(GetClientScriptLoader()->IsReloadPending(), c.fullReload) << c.what;
        scripts.RunQueued();
        const std::vector<std::string> expected = c.fullReload ? kReloadNames : std::vector<std::string>{"ReloadQuests"};
        EXPECT_EQ(WorldScripts::CallNames(), expected) << c.what << ": " << WorldScripts::Calls();
        if (manager)
        {
            EXPECT_EQ(manager->GetLE32(72), c.option) << "the option is the map manager's; the start leaves it";
        }
    }
}

TEST(GameWorldManager, AFullReloadAtMapStartLeavesTheQuestReloadForALaterStart)
{
    WorldFixture fixture;
    WorldScripts scripts;
    ASSERT_TRUE(scripts.Ok());
    GameWorldManager::ForgetQuestReloadQueued();
    GameWorldManager* m = fixture.Manager();
    m->SetRegisteredAtGameServer(true);
    const std::string map = UniqueBlockName("LaterMap");
    ForeignBlock manager(MapServerData::BlockName(map, m->GetRealMapID()), 2196);
    m->SetMapName(map);
    m->CreateMapServerData();
    m->OnMapStart();
    scripts.RunQueued();
    EXPECT_EQ(WorldScripts::CallNames(), kReloadNames);

    // The option is read from the block at each start, as the manager left it.
    manager.PutLE32(72, 1);
    m->OnMapStart();
    m->OnMapStart();
    scripts.RunQueued();
    std::vector<std::string> expected = kReloadNames;
    expected.push_back("ReloadQuests");
    EXPECT_EQ(WorldScripts::CallNames(), expected);
}

TEST(GameWorldManager, WorldObjectsDrawTheirIDsFromTheCurrentManager)
{
    WorldFixture fixture;
    GameWorldManager* m = fixture.Manager();
    const uint32_t before = m->LastGameObjID;
    // No copy is given, yet the NPC gets an ID: the counter belongs to the current manager and not
    // to the copy an object stands in.
    auto a = std::make_unique<GameNPC>(nullptr);
    auto b = std::make_unique<GameNPC>(nullptr);
    auto c = std::make_unique<GameNPC>(nullptr);
    EXPECT_EQ(a->GetUniqueID(), before + 1);
    EXPECT_EQ(b->GetUniqueID(), before + 2);
    EXPECT_EQ(c->GetUniqueID(), before + 3);
    // Taken while all three exist, so it is also the peak. Removing one lowers the live count
    // only, and the next object brings it back to this number without passing it.
    const int32_t live = m->LiveGameObjCount;
    b.reset();
    EXPECT_EQ(m->LiveGameObjCount, live - 1);
    EXPECT_EQ(m->MaxGameObjCount, live) << "the highest count stays";
    auto d = std::make_unique<GameNPC>(nullptr);
    EXPECT_EQ(d->GetUniqueID(), before + 4) << "IDs are never reused";
    EXPECT_EQ(m->LastGameObjID, before + 4);
}
