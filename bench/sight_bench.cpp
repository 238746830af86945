// One sight refresh of every object of a world copy: 1,000 players and 5,000
// NPCs spread over the sample map, every object moving one cell each frame.
// Each run is one frame; the per-object figure is the frame divided by the
// 6,000 objects. Runs the org and the set procedure, each with the box and the
// spiral collector, with the settings table's defaults otherwise (no player
// cap, no vision fix).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/CGameMap.h"
#include "GameLogic/GameWorld/GameNPC.h"
#include "GameLogic/GameWorld/GameWorld.h"
#include "GameLogic/GameWorld/GameWorldManager.h"
#include "GameLogic/GameWorld/GameWorldUniverse.h"
#include "GameLogic/GameWorld/NPCManager.h"
#include "GameLogic/GameWorld/Player.h"
#include "GameLogic/GameWorld/PlayerManager.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "platform/posix/ProgramPath.h"

namespace
{
constexpr int kPlayers = 1000;
constexpr int kNPCs = 5000;

struct Copy
{
    GameWorldManager* Manager = nullptr;
    GameWorld* World = nullptr;
    std::vector<GameObj*> Objects;
    std::mt19937 Random{20240601};
    std::string SettingsPath;
};

// Builds the copy once: the sample map loaded through the shared-data library.
Copy& TheCopy()
{
    static Copy copy = [] {
        Copy c;
        GetLog();
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        c.Manager = GetGameWorldUniverse()->NewGameWorldManager();
        GetGameWorldUniverse()->SetCurGameWorldManager(c.Manager);
        const std::string dir = GetProgramDir();
        c.Manager->LoadMapList(dir + "Map/MapID.txt", 0);
        c.Manager->LoadMap("SampleMap", dir + "Map/");
        c.Manager->GetGameDataPtr()->PrepareData();
        c.Manager->CreateGameWorlds(1);
        c.World = c.Manager->GetGameWorldByIndex(0);
        CGameMap* map = c.World->GetMap();

        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < map->GetWidth(); ++x)
            for (int y = 0; y < map->GetHeight(); ++y)
                if (map->CanMove(x, y))
                    cells.emplace_back(x, y);
        auto place = [&](GameObj* obj) {
            auto [x, y] = cells[c.Random() % cells.size()];
            obj->ChangePos(x, y);
        };
        for (int i = 0; i < kPlayers; ++i)
        {
            Player* player = c.Manager->GetPlayerManager()->AddPlayer(DWORD(i + 1));
            player->SetID(i + 1);
            player->SetGameWorld(c.World);
            player->SetVisible(true);
            player->SetMapLoadOK(true);
            place(player);
            c.Objects.push_back(player);
        }
        for (int i = 0; i < kNPCs; ++i)
        {
            auto* npc = new GameNPC(c.World);
            c.World->GetNPCManager()->AddNPC(npc);
            npc->SetNPCTypeID(i % 2 ? 1002 : 1003);
            npc->SetHP(100, 0, false);
            npc->SetVisible(true);
            place(npc);
            c.Objects.push_back(npc);
        }
        c.SettingsPath = "/tmp/sight_bench_settings_" + std::to_string(getpid()) + ".txt";
        return c;
    }();
    GetGameWorldUniverse()->SetCurGameWorldManager(copy.Manager);
    return copy;
}

void UseSettings(Copy& c, bool set, bool spiral)
{
    FILE* f = std::fopen(c.SettingsPath.c_str(), "w");
    std::fprintf(f, "MapName\tcbNewViewRefresh\tchkSpreadView\tchkVisionFix\tedtViewListMax\nBench\t%d\t%d\t0\t0\n",
                 set ? 1 : 0, spiral ? 1 : 0);
    std::fclose(f);
    c.Manager->GetConfigEx()->LoadFromFile(c.SettingsPath);
    c.Manager->GetConfigEx()->SelectConfig("Bench");
    std::remove(c.SettingsPath.c_str());
}

// Every object steps to a neighbouring cell (or stays when the step is not a cell).
void MoveEveryone(Copy& c)
{
    for (GameObj* obj : c.Objects)
    {
        const int step = int(c.Random() % 9);
        obj->ChangePos(obj->GetPosX() + step % 3 - 1, obj->GetPosY() + step / 3 - 1);
    }
}

void SightFrame(benchmark::State& state, bool set, bool spiral)
{
    Copy& c = TheCopy();
    UseSettings(c, set, spiral);
    for (int warm = 0; warm < 2; ++warm) // lists at their usual size before timing
        for (GameObj* obj : c.Objects)
            obj->RefreshView();
    int64_t entries = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        MoveEveryone(c);
        state.ResumeTiming();
        for (GameObj* obj : c.Objects)
            obj->RefreshView();
    }
    for (GameObj* obj : c.Objects)
        entries += obj->GetInSightObjCount();
    state.counters["per_object"] =
        benchmark::Counter(double(c.Objects.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["entries_per_object"] = double(entries) / double(c.Objects.size());
}
} // namespace

BENCHMARK_CAPTURE(SightFrame, org_box, false, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, org_spiral, false, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, set_box, true, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, set_spiral, true, true)->Unit(benchmark::kMillisecond)->Iterations(5);
