// The containers and the pool sit on every hot path of a frame.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/AAutoQueue.h"
#include "foundation/AIndexList.h"
#include "foundation/AIndexListPro.h"
#include "foundation/AList.h"
#include "foundation/TickManager.h"

namespace
{
struct Obj
{
    int Value = 0;
};

void BM_PoolTakeAndFree(benchmark::State& state)
{
    AAutoQueue<Obj> pool;
    pool.SetGrowCount(100);
    // One take and free before the timing makes the pool grow now, so the loop measures reuse, not
    // allocation.
    pool.Free(pool.GetEmptyAutoGrow());
    for (auto _ : state)
    {
        Obj* o = pool.GetEmpty();
        benchmark::DoNotOptimize(o);
        pool.Free(o);
    }
}
BENCHMARK(BM_PoolTakeAndFree);

void BM_IndexListFind(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    AIndexList<Obj> list(true);
    std::mt19937 rng(1);
    std::vector<DWORD> keys;
    for (int i = 0; i < n; ++i)
    {
        DWORD k = rng();
        keys.push_back(k);
        list.AddUnsorted(k, new Obj);
    }
    // AddUnsorted leaves the random keys out of order, so one sort must come before the first
    // Find.
    list.Sort();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list.Find(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_IndexListFind)->Arg(64)->Arg(4096);

void BM_IndexListAddDelete(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    AIndexList<Obj> list(false);
    Obj o;
    for (int i = 0; i < n; ++i)
        list.AddEx(static_cast<DWORD>(i * 2), &o);
    // The list holds the even keys 0 to 2n - 2, so k | 1 is odd and never a duplicate: with n =
    // 64, key 65 goes in after 33 of the 64 entries.
    DWORD k = static_cast<DWORD>(n); // lands in the middle
    for (auto _ : state)
    {
        list.AddEx(k | 1, &o);
        // Taking the key out again keeps the list at n entries for every pass.
        list.DeleteKey(k | 1);
    }
}
BENCHMARK(BM_IndexListAddDelete)->Arg(64)->Arg(4096);

void BM_IndexListProFindText(benchmark::State& state)
{
    AIndexListPro<std::string, Obj> list(true);
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
    {
        // 7919 and 1000 share no factor, so the 1000 names are all different but come in scattered
        // order: 0, 919, 838 and so on.
        keys.push_back("PlayerName" + std::to_string(i * 7919 % 1000));
        list.Add(keys.back(), new Obj);
    }
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list.Find(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_IndexListProFindText);

void BM_AListAddClear(benchmark::State& state)
{
    AList<Obj> list(false, 10);
    Obj o;
    for (auto _ : state)
    {
        // One timed pass is 64 adds and a clear, not a single add.
        for (int i = 0; i < 64; ++i)
            list.Add(&o);
        list.Clear();
    }
}
BENCHMARK(BM_AListAddClear);

void BM_TickIsTimeUp(benchmark::State& state)
{
    TickManager ticks;
    ticks.SetTick(6, 3000);
    DWORD now = 0;
    for (auto _ : state)
    {
        ++now;
        // Indexes 0 to 6 take turns, so the tick set above is asked on every seventh pass: now =
        // 6, 13, 20.
        benchmark::DoNotOptimize(ticks.GetTick(static_cast<int>(now % 7))->IsTimeUp(now));
    }
}
BENCHMARK(BM_TickIsTimeUp);
} // namespace
