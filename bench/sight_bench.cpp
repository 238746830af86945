// One sight refresh of every object of a world copy: 1,000 players and 5,000
// NPCs, every object moving one cell each frame. Each run is one frame; the
// per-object figure is the frame divided by the 6,000 objects, and
// entries_per_frame counts the sight entries that one frame builds. Runs the
// org and the set procedure, each with the box and the spiral collector, with
// the settings table's defaults otherwise (no player cap, no vision fix), on
// two maps:
// - sample: the sample map (40 x 30 cells), where everybody sees nearly
//   everybody: the worst case of a crowd in one square;
// - large: a map of 512 x 512 cells, every cell valid, made here and handed to
//   a copy's grid through the map-cell interface, with the same objects spread
//   over it: a busy map of realistic size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
constexpr int kPlayers = 1000;
constexpr int kNPCs = 5000;
constexpr int kLargeSide = 512;

// A map of side x side cells, every one of them valid and walkable.
class OpenMapCells : public IMapCellData
{
public:
    explicit OpenMapCells(int side) : m_Side(side) {}
    bool LoadCells(const std::string&, int) override { return true; }
    int GetWidth() override { return m_Side; }
    int GetHeight() override { return m_Side; }
    bool CanMove(int x, int y) override { return IsValidPos(x, y); }
    bool IsValidPos(int x, int y) override { return x >= 0 && y >= 0 && x < m_Side && y < m_Side; }
    bool CanLineTo(int, int, int, int) override { return true; }
    bool CanJump(DWORD, DWORD, int) override { return true; }
    bool CanJumpTo(int, int, int, int, int) override { return true; }
    TPoint GetExtendPos(int, int, int x2, int y2, int, int) override { return TPoint{x2, y2}; }
    TPoint LineNearToPos(int, int, int x2, int y2, int) override { return TPoint{x2, y2}; }

private:
    int m_Side;
};

struct Copy
{
    GameWorld* World = nullptr;
    std::vector<GameObj*> Objects;
    std::mt19937 Random{20240601};
};

struct Bench
{
    GameWorldManager* Manager = nullptr;
    OpenMapCells LargeCells{kLargeSide};
    Copy Sample;
    Copy Large;
    std::string SettingsPath;
};

// Puts the players and NPCs on the walkable cells of a copy, at random.
void Populate(GameWorldManager* manager, Copy& c, int firstSession)
{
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
        Player* player = manager->GetPlayerManager()->AddPlayer(DWORD(firstSession + i));
        player->SetID(firstSession + i);
        player->SetIndexInGameServer(firstSession + i);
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
}

// Builds both copies once: the sample map loaded through the shared-data
// library, and a second copy of it whose grid stands on the large map.
Bench& TheBench()
{
    static Bench* bench = [] {
        auto* b = new Bench();
        GetLog();
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        b->Manager = GetGameWorldUniverse()->NewGameWorldManager();
        GetGameWorldUniverse()->SetCurGameWorldManager(b->Manager);
        const std::string dir = GetProgramDir();
        b->Manager->LoadMapList(dir + "Map/MapID.txt", 0);
        b->Manager->LoadMap("SampleMap", dir + "Map/");
        b->Manager->GetGameDataPtr()->PrepareData();
        b->Manager->CreateGameWorlds(2);
        b->Sample.World = b->Manager->GetGameWorldByIndex(0);
        b->Large.World = b->Manager->GetGameWorldByIndex(1);
        b->Large.World->GetMap()->InitGrid(&b->LargeCells);
        Populate(b->Manager, b->Sample, 1);
        Populate(b->Manager, b->Large, 1 + kPlayers);
        b->SettingsPath = "/tmp/sight_bench_settings_" + std::to_string(getpid()) + ".txt";
        return b;
    }();
    GetGameWorldUniverse()->SetCurGameWorldManager(bench->Manager);
    return *bench;
}

void UseSettings(Bench& b, bool set, bool spiral)
{
    FILE* f = std::fopen(b.SettingsPath.c_str(), "w");
    std::fprintf(f, "MapName\tcbNewViewRefresh\tchkSpreadView\tchkVisionFix\tedtViewListMax\nBench\t%d\t%d\t0\t0\n",
                 set ? 1 : 0, spiral ? 1 : 0);
    std::fclose(f);
    b.Manager->GetConfigEx()->LoadFromFile(b.SettingsPath);
    b.Manager->GetConfigEx()->SelectConfig("Bench");
    std::remove(b.SettingsPath.c_str());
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

void SightFrame(benchmark::State& state, bool large, bool set, bool spiral)
{
    Bench& b = TheBench();
    Copy& c = large ? b.Large : b.Sample;
    UseSettings(b, set, spiral);
    for (int warm = 0; warm < 2; ++warm) // lists at their usual size before timing
        for (GameObj* obj : c.Objects)
            obj->RefreshView();
    for (auto _ : state)
    {
        state.PauseTiming();
        MoveEveryone(c);
        state.ResumeTiming();
        for (GameObj* obj : c.Objects)
            obj->RefreshView();
    }
    int64_t entries = 0;
    for (GameObj* obj : c.Objects)
        entries += obj->GetInSightObjCount();
    state.counters["per_object"] =
        benchmark::Counter(double(c.Objects.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["entries_per_frame"] = double(entries);
    state.counters["entries_per_object"] = double(entries) / double(c.Objects.size());
}
} // namespace

BENCHMARK_CAPTURE(SightFrame, sample_org_box, false, false, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, sample_org_spiral, false, false, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, sample_set_box, false, true, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, sample_set_spiral, false, true, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SightFrame, large_org_box, true, false, false)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(SightFrame, large_org_spiral, true, false, true)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(SightFrame, large_set_box, true, true, false)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(SightFrame, large_set_spiral, true, true, true)->Unit(benchmark::kMillisecond)->Iterations(50);
