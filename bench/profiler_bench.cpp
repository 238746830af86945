// The cost of one profiler bracket (Begin and End of a step), which every step
// of every frame pays: with profiling off (the caller's switch test only) and
// on (lock, thread lookup, child lookup, two clock readings).
#include <atomic>

#include <benchmark/benchmark.h>

#include "foundation/CProfile.h"

namespace
{
// The profile switch as the callers read it: one flag tested before each call.
std::atomic<bool> g_ProfileOn{false};

inline void Bracket(const char* name)
{
    if (g_ProfileOn.load(std::memory_order_relaxed))
        CProfile::GetInstance()->Begin(name);
    benchmark::ClobberMemory();
    if (g_ProfileOn.load(std::memory_order_relaxed))
        CProfile::GetInstance()->End();
}

void BM_BracketProfilingOff(benchmark::State& state)
{
    g_ProfileOn = false;
    for (auto _ : state)
        Bracket("GameWorldManager::ProcessNPC");
}
BENCHMARK(BM_BracketProfilingOff);

// A step inside the frame's step, as the pass nests them.
void BM_BracketProfilingOn(benchmark::State& state)
{
    g_ProfileOn = true;
    CProfile* profile = CProfile::GetInstance();
    profile->Begin("GameLogicThread::Process");
    // A frame's worth of sibling steps, so the child lookup is a real search.
    for (const char* sibling : {"ProcessServerPacket", "ProcessTimers", "ProcessPlayerPacket", "ScriptLoader::Process",
                                "GameWorld::Process", "NPCControler::OnProcess", "PlayerControler::OnProcess"})
    {
        profile->Begin(sibling);
        profile->End();
    }
    for (auto _ : state)
        Bracket("GameWorldManager::ProcessNPC");
    profile->End();
    g_ProfileOn = false;
}
BENCHMARK(BM_BracketProfilingOn);
// Threads that profile at once share the profiler's one lock.
BENCHMARK(BM_BracketProfilingOn)->Threads(2)->UseRealTime();
BENCHMARK(BM_BracketProfilingOn)->Threads(4)->UseRealTime();
} // namespace
