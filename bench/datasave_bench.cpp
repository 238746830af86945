// The real-time backup of 2,000 online players with full packs (see
// OnlinePlayers.h), as the controller runs it: asked for on one pass, then
// gathered by the passes that follow (the controller's OnProcess, which has
// no other work here: no registration for the daily save, no shared block
// for the timed backup) until every player's save packet is taken.
// The argument is the time budget of a pass in microseconds; 0 is no budget,
// the whole gathering in the one pass that asks (the backup as it ran before
// it had a budget).
// - Backup/passes: the time the passes give the backup (the time measured is
//   the sum of its passes; per_player is that per player); hold_max_ms and
//   hold_median_ms are the longest and the median hold of one pass,
//   passes the passes one backup takes, faults the page faults (minor) the
//   passes take for one backup; the write is waited for outside the timing;
// - Backup/whole: the backup from the asking to the file on disk, the passes
//   run back to back: the save packets, the record with its CRC, the
//   compression and the write with its flushes to disk; per_player as above,
//   and the file's size.
// The heap keeps what it frees, as in the server (posix/HeapSettings.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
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
        b->Save = new DataSaveControler();
        b->Save->SetBackupFile(b->Folder, "Bench_1");
        // No shared block: the restore finds nothing to do, and the backups
        // of this run may be written.
        b->Save->RestoreStreamData();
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

// One backup as the passes run it; each pass's hold in ms goes to `holds`.
void RunPasses(Bench& b, std::vector<double>& holds)
{
    CTimeCount timer;
    timer.Start();
    b.Save->RealTimeBackup();
    b.Save->OnProcess(1); // the pass that asked gathers too
    holds.push_back(timer.GetElapsedMs());
    while (b.Save->IsGathering())
    {
        timer.Start();
        b.Save->OnProcess(1);
        holds.push_back(timer.GetElapsedMs());
    }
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
    std::vector<double> holds;
    long faults = 0;
    for (auto _ : state)
    {
        const size_t first = holds.size();
        const long before = MinorFaults();
        RunPasses(b, holds);
        faults += MinorFaults() - before;
        double sum = 0;
        for (size_t i = first; i < holds.size(); ++i)
            sum += holds[i];
        state.SetIterationTime(sum / 1000.0);
        b.Save->WaitForWrites();
    }
    PerPlayer(state);
    const double backups = static_cast<double>(state.iterations());
    state.counters["passes"] = static_cast<double>(holds.size()) / backups;
    state.counters["faults"] = static_cast<double>(faults) / backups;
    std::sort(holds.begin(), holds.end());
    state.counters["hold_max_ms"] = holds.back();
    state.counters["hold_median_ms"] = holds[holds.size() / 2];
}
BENCHMARK(BM_BackupPasses)->Name("Backup/passes")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_BackupWhole(benchmark::State& state)
{
    Bench& b = TheBench();
    UseBudget(b, state);
    std::vector<double> holds;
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
} // namespace
