// The real-time backup of 2,000 online players with full packs (see
// OnlinePlayers.h), as the controller runs it:
// - Backup/pass: what the game-logic pass is held for: every player's save
//   packet taken and the backup handed to the backup thread (its write is
//   waited for outside the timing); per_player is the time of one player;
// - Backup/whole: the backup from the pass to the file on disk: the save
//   packets, the record with its CRC, the compression and the write with its
//   flushes to disk; per_player as above, and the file's size.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "GameLogic/Controlers/DataSaveControler.h"
#include "OnlinePlayers.h"

namespace
{
using namespace bench;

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

void PerPlayer(benchmark::State& state)
{
    state.counters["per_player"] = benchmark::Counter(
        kOnline, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BackupPass(benchmark::State& state)
{
    Bench& b = TheBench();
    for (auto _ : state)
    {
        b.Save->RealTimeBackup();
        state.PauseTiming();
        b.Save->WaitForWrites();
        state.ResumeTiming();
    }
    PerPlayer(state);
    state.counters["cost_ms"] = b.Save->GetBackupCostMs();
}
BENCHMARK(BM_BackupPass)->Name("Backup/pass")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupWhole(benchmark::State& state)
{
    Bench& b = TheBench();
    for (auto _ : state)
    {
        b.Save->RealTimeBackup();
        b.Save->WaitForWrites();
    }
    PerPlayer(state);
    struct stat st;
    if (stat(b.Save->GetBackupFile().c_str(), &st) == 0)
        state.counters["file_bytes"] = static_cast<double>(st.st_size);
}
BENCHMARK(BM_BackupWhole)->Name("Backup/whole")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
