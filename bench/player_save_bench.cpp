// A player's save stream (the 8-byte save head with its CRC, then the save
// body of all its sections), built the way the logout, the daily save and the
// real-time backup build it, and the cost that "chkSaveOnLogin" adds to a
// login. The players log in from login buffers with full packs: every slot of
// the saved pack types holds an item with 40 bytes of user data, and every
// other section holds a few records.
// - SaveStream/one: one player's save packet;
// - SaveStream/all: the save packets of 2,000 online players, one after the
//   other as the backup builds them; per_player is the time of one;
// - Login/save_on_login:0 and :1: one login (and the removal of the player)
//   with 2,000 players online, without and with "chkSaveOnLogin", whose
//   backup here builds the backup record of every online player as the
//   real-time backup does (each save packet with its 4-byte length, then the
//   CRC over them) but compresses and writes nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "OnlinePlayers.h"

namespace
{
using namespace bench;

// The start value of the backup's CRC.
constexpr DWORD kBackupMark = 65416;

struct Bench
{
    GameWorldManager* Manager = nullptr;
    std::string Sections;
    std::string SettingsPath;
};

Bench& TheBench()
{
    static Bench* bench = [] {
        auto* b = new Bench();
        OnlineMap& map = TheOnlineMap();
        b->Manager = map.Manager;
        b->Sections = map.Sections;
        b->SettingsPath = "/tmp/player_save_bench_" + std::to_string(getpid()) + ".txt";
        return b;
    }();
    TheOnlineMap();
    return *bench;
}

void UseSaveOnLogin(Bench& b, int on)
{
    FILE* f = std::fopen(b.SettingsPath.c_str(), "w");
    std::fprintf(f, "MapName\tchkSaveOnLogin\nBench\t%d\n", on);
    std::fclose(f);
    b.Manager->GetConfigEx()->LoadFromFile(b.SettingsPath);
    b.Manager->GetConfigEx()->SelectConfig("Bench");
    std::remove(b.SettingsPath.c_str());
}

// What the real-time backup builds of every online player before it
// compresses and writes the record.
size_t g_BackupBytes = 0;
void BuildBackupRecord()
{
    PlayerManager* players = curGameWorldManager()->GetPlayerManager();
    std::string record(9, '\0');
    for (int i = 0; i < players->OnlineCount(); ++i)
    {
        const std::string packet = players->OnlineAt(i)->GetPackSaveData(0, 81);
        Out length;
        length.u32(static_cast<unsigned>(packet.size()));
        record += length.b;
        record += packet;
    }
    const DWORD crc = CRC32(kBackupMark, record.data() + 7, static_cast<int>(record.size()) - 7);
    g_BackupBytes = record.size() + crc % 2;
}

void BM_SaveStreamOne(benchmark::State& state)
{
    Bench& b = TheBench();
    Player* player = b.Manager->GetPlayerManager()->OnlineAt(0);
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::string packet = player->GetPackSaveData(0, 80);
        bytes = packet.size();
        benchmark::DoNotOptimize(packet);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_SaveStreamOne)->Name("SaveStream/one")->Unit(benchmark::kMicrosecond);

void BM_SaveStreamAll(benchmark::State& state)
{
    Bench& b = TheBench();
    PlayerManager* players = b.Manager->GetPlayerManager();
    for (auto _ : state)
        for (int i = 0; i < players->OnlineCount(); ++i)
        {
            std::string packet = players->OnlineAt(i)->GetPackSaveData(0, 81);
            benchmark::DoNotOptimize(packet);
        }
    state.counters["per_player"] = benchmark::Counter(
        players->OnlineCount(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveStreamAll)->Name("SaveStream/all")->Unit(benchmark::kMillisecond);

void BM_Login(benchmark::State& state)
{
    Bench& b = TheBench();
    UseSaveOnLogin(b, static_cast<int>(state.range(0)));
    PlayerLogin::SetBackupNow(&BuildBackupRecord);
    PlayerManager* players = b.Manager->GetPlayerManager();
    const int id = kFirstID + kOnline;
    for (auto _ : state)
    {
        Player* player = LogIn(id, b.Sections);
        if (!player)
        {
            state.SkipWithError("login refused");
            break;
        }
        players->DeletePlayerByIndex(player->GetIndex());
    }
    PlayerLogin::SetBackupNow(nullptr);
    b.Manager->GetConfigEx()->Reset();
    state.counters["online"] = static_cast<double>(players->OnlineCount());
}
BENCHMARK(BM_Login)->Name("Login")->ArgName("save_on_login")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
