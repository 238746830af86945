// Reading and writing a typical client record made from its declaration:
// tagNPCAppear, 34 bytes (a head, six 32-bit and four 16-bit values), and
// tagObjMove, 18 bytes. A read is the generated Read from the bytes into the
// struct; a write is WriteData into a buffer, and Write appending to a string
// as the announcements do. The goal: 10 million reads a second on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "GameLogic/GameWorld/NPC/tagNPCAppear.h"
#include "GameLogic/GameWorld/Objects/tagObjMove.h"

namespace
{
tagNPCAppear SampleAppear()
{
    tagNPCAppear r;
    r.ObjID = 0x01020304;
    r.NPCID = 10001;
    r.HP = 5000;
    r.MaxHP = 9000;
    r.LV = 35;
    r.PosX = 120;
    r.PosY = 88;
    r.Speed = 400;
    return r;
}

void BM_ReadNPCAppear(benchmark::State& state)
{
    const std::string bytes = [] {
        std::string out;
        SampleAppear().Write(out);
        return out;
    }();
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    tagNPCAppear r;
    for (auto _ : state)
    {
        int pos = 0;
        benchmark::DoNotOptimize(data);
        r.Read(data, pos, size);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * tagNPCAppear::Length);
}
BENCHMARK(BM_ReadNPCAppear);

void BM_WriteNPCAppear(benchmark::State& state)
{
    const tagNPCAppear r = SampleAppear();
    BYTE buf[tagNPCAppear::Length];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(r.WriteData(buf, tagNPCAppear::Length));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteNPCAppear);

void BM_AppendNPCAppear(benchmark::State& state)
{
    const tagNPCAppear r = SampleAppear();
    std::string out;
    out.reserve(64);
    for (auto _ : state)
    {
        out.clear();
        r.Write(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendNPCAppear);

void BM_ReadObjMove(benchmark::State& state)
{
    tagObjMove m;
    m.ObjID = 7;
    m.Speed = 300;
    m.DestPosX = 12;
    std::string bytes;
    m.Write(bytes);
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    tagObjMove r;
    for (auto _ : state)
    {
        int pos = 0;
        benchmark::DoNotOptimize(data);
        r.Read(data, pos, size);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadObjMove);
} // namespace
