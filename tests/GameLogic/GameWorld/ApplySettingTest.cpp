// The settings table applied to a running map: every key reaches its target,
// a bad value leaves its own target alone, and a request from another thread
// than the one that runs the logic pass waits for the next pass.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SightWorld.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/World/IGameLogic.h"
#include "ShareDefine/MapServerSetting.h"
#include "ShareDefine/ScriptLoader.h"
#include "foundation/ILogger.h"
#include "posix/ProgramPath.h"

namespace
{
using Key = MapServerSetting::Key;

// The logic object of the test's manager: it keeps what it was given.
struct RecordingLogic : IGameLogic
{
    // The passes of this logic object do nothing. The tests call the manager directly, so what
    // they see comes from ApplySetting and not from a running pass.
    int32_t RunLogicPass(int32_t) override { return 0; }
    void CreateGameWorldControlers(int32_t) override {}
    int32_t GetLineID() const override { return 0; }
    void SetMapServerPrepared() override {}
    // Stores a copy of the table and the calling thread side by side, so Threads[i] is the thread
    // that delivered Settings[i]. The number of entries is the number of times a row was applied.
    void ApplySetting(const MapServerSetting& setting) override
    {
        Settings.push_back(setting);
        Threads.push_back(std::this_thread::get_id());
    }
    std::vector<MapServerSetting> Settings;
    std::vector<std::thread::id> Threads;
};
// The logic object of the present test, set by the factory in SetUp and null between tests. The
// tests look through it at what was delivered; nothing here deletes it.
RecordingLogic* g_Logic = nullptr;

class ApplySettingTest : public SightWorld
{
protected:
    void SetUp() override
    {
        // The factory has to stand before the base SetUp, because the logic object is made in
        // there; set later, g_Logic would stay null and the tests would read through it.
        GameWorldManager::SetGameLogicFactory([](GameWorldManager*) -> IGameLogic* {
            g_Logic = new RecordingLogic();
            return g_Logic;
        });
        SightWorld::SetUp();
        // Taken back at once, so that a manager made by another test does not get a
        // RecordingLogic.
        GameWorldManager::SetGameLogicFactory(nullptr);
        // Three copies, index 0 to 2, so that a setting that belongs to a copy can be checked on
        // each of them.
        m_Manager->CreateGameWorlds(3);
        // The loader is reached through a global function and its flag can outlive a test. It is
        // put to false here and again in TearDown, since one test below turns it on.
        GetClientScriptLoader()->SetContinueOnError(false);
        // Drops what the setup logged, so a test that expects an empty log judges its own lines.
        m_Log.Clear();
    }
    void TearDown() override
    {
        GetClientScriptLoader()->SetContinueOnError(false);
        SightWorld::TearDown();
        g_Logic = nullptr;
    }

    // The NPC interval is kept per map copy, so the tests ask for it with the index of the copy.
    int Interval(int copy) { return m_Manager->GetGameWorldByIndex(copy)->GetNPCManager()->GetProcessInterval(); }
    PlayerManager* Players() { return m_Manager->GetPlayerManager(); }

    LogCapture m_Log;
};

TEST_F(ApplySettingTest, TheSampleTableAppliesItsDefaults)
{
    // Loading and choosing the row are asserted: without the row the checks below would say
    // nothing about the sample values.
    ASSERT_TRUE(m_Manager->GetConfigEx()->LoadFromFile(GetProgramDir() + "MapServerSetting.txt"));
    ASSERT_TRUE(m_Manager->GetConfigEx()->SelectConfig("SampleMap"));
    m_Manager->ApplySetting();
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(Players()->GetLoginReserve(), 5);
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 5000);
    EXPECT_EQ(m_Manager->GetKeepMapCopyCount(), 1);
    EXPECT_FALSE(GetClientScriptLoader()->GetContinueOnError());
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_EQ(Interval(copy), 3000) << copy;
    // One entry although there are three copies: the logic object is given the row once per
    // request, not once per copy.
    ASSERT_EQ(g_Logic->Settings.size(), 1u);
    const MapServerSetting& given = g_Logic->Settings[0];
    EXPECT_EQ(given.Get(Key::GameWorldProcessTick), 1000);
    EXPECT_EQ(given.Get(Key::RefreshTick), 3000);
    EXPECT_EQ(given.GetBackupInterval(), 60000);
    EXPECT_EQ(given.GetFrameInterval(), 33);
}

TEST_F(ApplySettingTest, EveryKeyReachesItsTarget)
{
    // The values differ from the defaults, so a key that failed to arrive would show. "0" and "-3"
    // lie below the lower limit of their targets and both come out as 1; "2" shows that a flag
    // other than 0 and 1 counts as on.
    Settings({{"edtKeepPlayerCount", "0"},
              {"edtKeepMapCopyCount", "-3"},
              {"cbScriptContinueRunOnError", "2"},
              {"labNPCIdleProcessTick", "4500"},
              {"edtIdlePlayerTick", "7000"},
              {"edtPlayerTick", "111"},
              {"labProcessFPS", "40"}});
    m_Log.Clear();
    m_Manager->ApplySetting();
    EXPECT_EQ(Players()->GetLoginReserve(), 1) << "at least one place";
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 7000);
    EXPECT_EQ(m_Manager->GetKeepMapCopyCount(), 1) << "at least one copy";
    EXPECT_TRUE(GetClientScriptLoader()->GetContinueOnError());
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_EQ(Interval(copy), 4500) << copy;
    ASSERT_EQ(g_Logic->Settings.size(), 1u);
    EXPECT_EQ(g_Logic->Settings[0].Get(Key::PlayerTick), 111);
    // The key is a rate and the interval a time: 1000 ms / 40 = 25 ms.
    EXPECT_EQ(g_Logic->Settings[0].GetFrameInterval(), 25);
    EXPECT_EQ(g_Logic->Settings[0].Get(Key::NPCBossSyn), 500) << "a missing key: its default";
}

// A bad value leaves its own target as it was and every other key applies;
// the table is read to its end.
TEST_F(ApplySettingTest, ABadValueInTheMiddleLeavesOnlyItsOwnTarget)
{
    // A start value unlike the 6000 of the table, so the later check proves that the key behind
    // the bad ones was applied.
    Players()->SetIdlePlayerTick(1);
    // 1000 is not the default of 3000 either. If a bad value fell back to the default instead of
    // leaving the target alone, copy 0 would show 3000.
    m_Manager->GetGameWorldByIndex(0)->GetNPCManager()->SetProcessInterval(1000);
    Settings({{"edtKeepPlayerCount", "9"},
              {"edtPlayerTick", "abc"},
              {"SaveToDBTime", "abc"},
              {"labNPCIdleProcessTick", "1x"},
              {"edtIdlePlayerTick", "6000"}});
    m_Log.Clear();
    m_Manager->ApplySetting();
    std::vector<std::string> conversions;
    // Other lines may be logged at the same level, so the conversion messages are picked out by
    // their prefix and keep their order.
    for (const std::string& line : m_Log.Texts(lsConfigError))
        if (line.rfind("config error:", 0) == 0)
            conversions.push_back(line);
    EXPECT_EQ(conversions,
              (std::vector<std::string>{"config error:'abc' is not a valid integer value",
                                        "config error:'abc' is not a valid integer value",
                                        "config error:'abc' is not a valid integer value",
                                        "config error:'1x' is not a valid integer value"}))
        << "the player controllers' key once per copy";
    // The save time has a format of its own. Its bad value gives this one line at lsError and none
    // among the integer conversions above.
    EXPECT_EQ(m_Log.Texts(lsError), std::vector<std::string>{"保存到DB的时间格式不正确！请重新设置！示例 1:00:00"});
    EXPECT_EQ(Players()->GetLoginReserve(), 9);
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 6000) << "after the bad values";
    EXPECT_EQ(Interval(0), 1000) << "its target keeps its value";
    ASSERT_EQ(g_Logic->Settings.size(), 1u);
    // A key with a bad value is absent from the row that the logic object gets; it is not filled
    // with a default.
    EXPECT_FALSE(g_Logic->Settings[0].Has(Key::PlayerTick));
    EXPECT_FALSE(g_Logic->Settings[0].Has(Key::SaveToDBTime));
    // This key was not in the table at all and is still present. A missing key gets its default, a
    // bad one gets nothing.
    EXPECT_TRUE(g_Logic->Settings[0].Has(Key::PlayerWalkInterval));
}

// The pass reads what the settings change: a request from another thread
// (the console) is applied by the thread that runs the pass, at the start of
// its next pass, and never while it runs one.
TEST_F(ApplySettingTest, ARequestFromAnotherThreadWaitsForTheNextPass)
{
    Settings({{"edtIdlePlayerTick", "6000"}});
    // The stage passes the turn between the threads: 1 the logic thread is bound, 2 the request
    // was made, 3 it was applied. The atomic also orders the plain data around it, such as
    // logicThread and the player manager's values.
    std::atomic<int> stage{0};
    std::thread::id logicThread;
    std::thread logic([&] {
        logicThread = std::this_thread::get_id();
        // Bound before stage 1, so the request below surely comes from a thread that is not the
        // logic thread.
        m_Manager->BindLogicThread();
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        m_Manager->ApplyPendingSetting();
        stage = 3;
    });
    while (stage.load() != 1)
        std::this_thread::yield();

    // The call must return without waiting for the logic thread, which spins until stage 2; a call
    // that waited here would hang the test.
    m_Manager->ApplySetting();
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 5000) << "nothing changes outside the pass";
    EXPECT_TRUE(g_Logic->Settings.empty());

    stage = 2;
    while (stage.load() != 3)
        std::this_thread::yield();
    logic.join();
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 6000);
    ASSERT_EQ(g_Logic->Threads.size(), 1u);
    // The row was delivered on the logic thread, although this thread asked for it.
    EXPECT_EQ(g_Logic->Threads[0], logicThread);

    // One request is applied once.
    m_Manager->ApplyPendingSetting();
    // The first ApplyPendingSetting used up the request, so a second call finds nothing to do and
    // the count stays at 1.
    EXPECT_EQ(g_Logic->Settings.size(), 1u);
}

TEST_F(ApplySettingTest, OnTheLogicThreadTheRowIsAppliedAtOnce)
{
    // Here the test's own thread is the logic thread. ApplyPendingSetting is not called, so the
    // new value must be in place when ApplySetting returns.
    m_Manager->BindLogicThread();
    Settings({{"edtIdlePlayerTick", "6500"}});
    m_Manager->ApplySetting();
    EXPECT_EQ(Players()->GetIdlePlayerTick(), 6500);
    EXPECT_EQ(g_Logic->Settings.size(), 1u);
}
} // namespace
