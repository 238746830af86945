// The universe of hosted maps and the current context: one map, and "ALL"
// with three managers made current in turn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "WorldFixture.h"
#include "foundation/GameProcessLib.h"

namespace
{
// A logic object that records which manager was current when its pass ran.
struct PassRecord
{
    // The manager the logic object was made for. It equals Current only if the universe had
    // switched to that map before running its pass.
    GameWorldManager* Owner;
    GameWorldManager* Current;
    int32_t Value;
};

// The universe thread adds records while the test's own thread is running, so the vector is
// touched only under this lock.
std::mutex g_PassLock;
std::vector<PassRecord> g_Passes;
// Kept apart from the vector so that the wait loop can poll it without the lock. Clearing g_Passes
// does not reset it, so it goes on counting from 3.
std::atomic<int> g_PassCount{0};

class RecordingLogic : public IGameLogic
{
public:
    explicit RecordingLogic(GameWorldManager* owner) : m_Owner(owner) {}
    int32_t RunLogicPass(int32_t value) override
    {
        std::lock_guard<std::mutex> lock(g_PassLock);
        // The current manager is asked for during the pass itself; asking afterwards would always
        // find none.
        g_Passes.push_back({m_Owner, GetGameWorldUniverse()->GetCurGameWorldManager(), value});
        ++g_PassCount;
        // Unlike the 5 that the universe's pass returns, so the two results cannot be confused.
        return 1234;
    }
    void CreateGameWorldControlers(int32_t) override {}
    void ApplySetting(const MapServerSetting&) override {}
    int32_t GetLineID() const override { return 0; }
    void SetMapServerPrepared() override {}

private:
    GameWorldManager* m_Owner;
};

IGameLogic* MakeRecordingLogic(GameWorldManager* owner)
{
    return new RecordingLogic(owner);
}

// Turns the exception into its text so that a test can compare it. The fallback text differs from
// the expected one, so a call that does not throw fails the comparison.
std::string ThrownText()
{
    try
    {
        curGameWorldManager();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "nothing thrown";
}
} // namespace

TEST(GameWorldUniverse, NoCurrentManagerThrows)
{
    EXPECT_EQ(ThrownText(), "curGameWorldManager NULL!");
}

TEST(GameWorldUniverse, OneMapKeepsItsManagerCurrent)
{
    GameWorldUniverse* universe = GetGameWorldUniverse();
    // The universe is the process's: the other tests of this program may have
    // added their maps to it before this one runs.
    const int32_t before = universe->GetGameWorldManagerCount();
    GameWorldManager* manager = universe->NewGameWorldManager();
    EXPECT_EQ(universe->GetGameWorldManagerCount(), before + 1);
    EXPECT_EQ(universe->GetCurGameWorldManager(), nullptr) << "a new manager is not made current";
    universe->SetCurGameWorldManager(manager);
    EXPECT_EQ(curGameWorldManager(), manager);
    // With 2 managers before, the new one is at index 2, the count is 3 and index 3 is already
    // past the end.
    EXPECT_EQ(universe->GetGameWorldManagerAt(before), manager) << "appended";
    EXPECT_EQ(universe->GetGameWorldManagerAt(-1), nullptr);
    EXPECT_EQ(universe->GetGameWorldManagerAt(before + 1), nullptr);
    // The universe outlives this test, so the current manager is taken away again for the tests
    // that expect none.
    universe->SetCurGameWorldManager(nullptr);
    EXPECT_EQ(ThrownText(), "curGameWorldManager NULL!");
}

TEST(GameWorldUniverse, AllModeRunsEachMapInTurnAndLeavesNoneCurrent)
{
    // Set before this test makes its managers, so that the logic they get is the recording one.
    GameWorldManager::SetGameLogicFactory(&MakeRecordingLogic);
    GameWorldUniverse* universe = GetGameWorldUniverse();
    GameWorldManager* maps[3];
    for (GameWorldManager*& m : maps)
    {
        m = universe->NewGameWorldManager();
        universe->SetCurGameWorldManager(m);   // each is current while it starts
        EXPECT_EQ(curGameWorldManager(), m);
    }
    // With none current beforehand, any manager that a record shows must have been set by the
    // pass.
    universe->SetCurGameWorldManager(nullptr);

    EXPECT_EQ(universe->RunUniversePass(), 5);
    {
        // The inner block gives the lock back before the thread is started. Held any longer, it
        // would stop the thread at its first record and the count would never rise.
        std::lock_guard<std::mutex> lock(g_PassLock);
        ASSERT_EQ(g_Passes.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(g_Passes[i].Owner, maps[i]) << "creation order";
            EXPECT_EQ(g_Passes[i].Current, maps[i]) << "each map current during its own pass";
            EXPECT_EQ(g_Passes[i].Value, -1);
        }
        // The thread's records then start at index 0, which the i % 3 below relies on.
        g_Passes.clear();
    }
    EXPECT_EQ(universe->GetCurGameWorldManager(), nullptr);
    EXPECT_EQ(ThrownText(), "curGameWorldManager NULL!") << "between two passes";

    // The universe thread runs the same passes again and again.
    StartGameWorldUniverseThread(universe);
    GetThreadManagerInterface()->StartAll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // 3 passes were counted by the direct call; 9 more are three full rounds of the three maps.
    // The deadline ends the wait if the thread does not get that far.
    while (g_PassCount.load() < 3 + 9 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The thread is stopped before the factory is taken away and before the results are read, so
    // no pass can still be running against either.
    GetThreadManagerInterface()->StopAll();
    GetThreadManagerInterface()->FreeAll();
    GameWorldManager::SetGameLogicFactory(nullptr);
    EXPECT_GE(g_PassCount.load(), 12);
    std::lock_guard<std::mutex> lock(g_PassLock);
    // The thread may have done more than nine passes or stopped within a round; the pattern holds
    // at any length. Record 7, for example, belongs to maps[1].
    for (size_t i = 0; i < g_Passes.size(); ++i)
    {
        EXPECT_EQ(g_Passes[i].Owner, maps[i % 3]);
        EXPECT_EQ(g_Passes[i].Current, maps[i % 3]);
    }
}

TEST(GameWorldManager, CurrentCopyIndex)
{
    WorldFixture world;
    GameWorldManager* manager = world.Manager();
    EXPECT_EQ(manager->GetCurGameWorldIndex(), -1);
    EXPECT_EQ(manager->GetCurGameWorld(), nullptr);
    manager->CreateGameWorlds(3);
    // With three copies the valid indexes are 0 to 2: one value below, the first one past the end,
    // and one further out. The range is checked when the copy is looked up, not when the index is
    // set.
    for (int32_t i : {-1, 3, 7})
    {
        manager->SetCurGameWorldIndex(i);
        EXPECT_EQ(manager->GetCurGameWorldIndex(), i) << "stored unchecked";
        EXPECT_EQ(manager->GetCurGameWorld(), nullptr) << i;
    }
    manager->SetCurGameWorldIndex(2);
    EXPECT_EQ(manager->GetCurGameWorld(), manager->GetGameWorldByIndex(2));
    // Index 2 was valid until here, so the -1 below comes from Reset.
    manager->Reset();
    EXPECT_EQ(manager->GetCurGameWorldIndex(), -1);
}
