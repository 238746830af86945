// The real-time backup of 2,000 online players with full packs (see
// OnlinePlayers.h), as the controller runs it: asked for on one pass, then
// gathered by the passes that follow (the controller's OnProcess, which has
// no other work here: no registration for the daily save, no shared block
// for the timed backup) until every player's save packet is taken.
// The argument is the time budget of a pass in microseconds; 0 is no budget:
// every packet in the one pass that asks (the backup as it ran before it had
// a budget), the hand-over to the thread in the next.
// - Backup/passes: the time the passes give the backup (the time measured is
//   the sum of its passes; per_player is that per player); hold_max_ms,
//   hold_p99_ms and hold_median_ms are the longest, the 99th percentile and
//   the median hold of one pass on the clock, cpu_max_ms and cpu_median_ms
//   the same on the thread's own CPU time (without what the machine's other
//   loads took from it), last_max_ms and last_median_ms the longest and the
//   median pass that ends a backup (last_cpu_median_ms on the thread's CPU
//   time), over_1ms_pct the share of passes held past 1 ms, in percent,
//   passes the passes one backup takes, faults the page faults (minor) the
//   passes take for one backup; the write is waited for outside the timing;
// - Backup/whole: the backup from the asking to the file on disk, the passes
//   run back to back: the save packets, the record with its CRC, the
//   compression and the write with its flushes to disk; per_player as above,
//   and the file's size;
// - Noise/pass: a pass of fixed arithmetic (about half a millisecond), with
//   the same counters: what the machine's load alone does to a pass's hold.
// The heap keeps what it frees, as in the server (posix/HeapSettings.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "GameLogic/Controlers/DataSaveControler.h"
#include "OnlinePlayers.h"
#include "foundation/CTimeCount.h"
#include "posix/HeapSettings.h"

namespace
{
using namespace bench;

[[maybe_unused]] const bool kHeapKept = (KeepFreedHeap(), true);

struct Bench
{
    DataSaveControler* Save = nullptr;
    std::string Folder;
};

Bench& TheBench()
{
    static Bench* bench = [] {
        auto* b = new Bench();
        TheOnlineMap();
        b->Folder = "/tmp/datasave_bench_" + std::to_string(getpid()) + "/";
        mkdir(b->Folder.c_str(), 0700);
        // The run's backups go with it.
        static Bench* const kept = b;
        std::atexit([] {
            kept->Save->WaitForWrites();
            std::error_code ignored;
            std::filesystem::remove_all(kept->Folder, ignored);
        });
        b->Save = new DataSaveControler();
        b->Save->SetBackupFile(b->Folder, "Bench_1");
        // No shared block: the restore finds nothing to do, and the backups
        // of this run may be written.
        b->Save->RestoreStreamData();
        // One backup first, as a server has run before: what is measured is
        // a steady backup, not the heap's first growth.
        b->Save->RealTimeBackup();
        b->Save->WaitForWrites();
        return b;
    }();
    TheOnlineMap();
    return *bench;
}

void UseBudget(Bench& b, const benchmark::State& state)
{
    b.Save->SetPassBudgetMs(state.range(0) == 0 ? std::numeric_limits<double>::infinity()
                                                : static_cast<double>(state.range(0)) / 1000.0);
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The holds of the passes: on the clock, and on the thread's own CPU time
// (what the pass itself spent, whatever the other loads of the machine took
// from it meanwhile).
struct Holds
{
    std::vector<double> Wall;
    std::vector<double> Cpu;
    std::vector<double> Last; // the pass that ends each backup
    std::vector<double> LastCpu;
};

// One backup as the passes run it.
void RunPasses(Bench& b, Holds& holds)
{
    bool first = true;
    while (first || b.Save->IsGathering())
    {
        CTimeCount timer;
        timer.Start();
        const double cpu = ThreadCpuMs();
        if (first)
            b.Save->RealTimeBackup(); // the pass that asks gathers too
        first = false;
        b.Save->OnProcess(1);
        holds.Wall.push_back(timer.GetElapsedMs());
        holds.Cpu.push_back(ThreadCpuMs() - cpu);
    }
    holds.Last.push_back(holds.Wall.back());
    holds.LastCpu.push_back(holds.Cpu.back());
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

void HoldCounters(benchmark::State& state, const Holds& holds)
{
    state.counters["passes"] = static_cast<double>(holds.Wall.size()) / static_cast<double>(state.iterations());
    state.counters["hold_max_ms"] = Quantile(holds.Wall, 1);
    state.counters["hold_p99_ms"] = Quantile(holds.Wall, 0.99);
    state.counters["hold_median_ms"] = Quantile(holds.Wall, 0.5);
    state.counters["cpu_max_ms"] = Quantile(holds.Cpu, 1);
    state.counters["cpu_median_ms"] = Quantile(holds.Cpu, 0.5);
    state.counters["last_max_ms"] = Quantile(holds.Last, 1);
    state.counters["last_median_ms"] = Quantile(holds.Last, 0.5);
    state.counters["last_cpu_median_ms"] = Quantile(holds.LastCpu, 0.5);
    const auto over = std::count_if(holds.Wall.begin(), holds.Wall.end(), [](double ms) { return ms > 1.0; });
    state.counters["over_1ms_pct"] = 100.0 * static_cast<double>(over) / static_cast<double>(holds.Wall.size());
}

void PerPlayer(benchmark::State& state)
{
    state.counters["per_player"] = benchmark::Counter(
        kOnline, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BackupPasses(benchmark::State& state)
{
    Bench& b = TheBench();
    UseBudget(b, state);
    Holds holds;
    long faults = 0;
    for (auto _ : state)
    {
        const size_t first = holds.Wall.size();
        const long before = MinorFaults();
        RunPasses(b, holds);
        faults += MinorFaults() - before;
        double sum = 0;
        for (size_t i = first; i < holds.Wall.size(); ++i)
            sum += holds.Wall[i];
        state.SetIterationTime(sum / 1000.0);
        b.Save->WaitForWrites();
    }
    PerPlayer(state);
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
    HoldCounters(state, holds);
}
BENCHMARK(BM_BackupPasses)->Name("Backup/passes")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BackupWhole(benchmark::State& state)
{
    Bench& b = TheBench();
    UseBudget(b, state);
    Holds holds;
    for (auto _ : state)
    {
        RunPasses(b, holds);
        b.Save->WaitForWrites();
    }
    PerPlayer(state);
    struct stat st;
    if (stat(b.Save->GetBackupFile().c_str(), &st) == 0)
        state.counters["file_bytes"] = static_cast<double>(st.st_size);
}
BENCHMARK(BM_BackupWhole)->Name("Backup/whole")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NoisePass(benchmark::State& state)
{
    Holds holds;
    volatile unsigned x = 1;
    for (auto _ : state)
    {
        for (int pass = 0; pass < 400; ++pass)
        {
            CTimeCount timer;
            timer.Start();
            const double cpu = ThreadCpuMs();
            for (int k = 0; k < 400000; ++k)
                x = x * 1664525u + 1013904223u;
            holds.Wall.push_back(timer.GetElapsedMs());
            holds.Cpu.push_back(ThreadCpuMs() - cpu);
        }
        holds.Last.push_back(holds.Wall.back());
        holds.LastCpu.push_back(holds.Cpu.back());
    }
    HoldCounters(state, holds);
}
BENCHMARK(BM_NoisePass)->Name("Noise/pass")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
