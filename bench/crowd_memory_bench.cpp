// The memory a crowd costs: 2,000 players in one 16 x 16 block of the sample
// map, every one of them seeing every other, walking back and forth along rows
// as the load runs' players do, and refreshing their sight in the procedure
// and the collector the sample's settings choose. One run, one measure: the
// heap in use (the allocator's count: chunks in use and mapped blocks, and the
// chunks of the thread's sight room, mapped apart from the allocator) before
// the players, after they stand in the copy, and after some refresh frames.
// Counters:
// - player_bytes: per player, what the players cost before any refresh (the
//   Player object, its parts, its place in the managers and the grid);
// - sight_bytes: per player, what the refresh frames added (both sight lists
//   with their indexes, the viewer lists, the refresh's working rooms);
// - sight_bytes_per_entry: the same over the entries of the current lists;
// - peak_sight_bytes: per player, the most the frames added at any frame's end.
// Run it alone (--benchmark_filter=crowd): the heap is the process's.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Sight/SightRoom.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"
#include "SampleMapManager.h"

namespace
{
// The block the load runs' crowd stands in, and the length of a route.
constexpr int kBlockX = 2;
constexpr int kBlockY = 7;
constexpr int kBlockSide = 16;
constexpr int kRoute = 6;

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    const double pool = double(SightRoom::OfThisThread().GetChunkCount() * SightRoom::kChunkBytes);
    return double(info.uordblks + info.hblkhd) + pool;
}

struct Walker
{
    Player* Obj;
    int Row;
    int Low;
    int High;
    int Step;
};

void CrowdMemory(benchmark::State& state, int players, int frames)
{
    GetLog();
    if (!LoadGameDataLib("Brindlemoor.so"))
        std::abort();
    GameWorldManager* manager = bench::NewSampleMapManager(1);
    GameWorld* world = manager->GetGameWorldByIndex(0);
    CGameMap* map = world->GetMap();
    std::mt19937 random(20261215);

    for (auto _ : state)
    {
        const double empty = HeapInUse();
        std::vector<Walker> walkers;
        for (int i = 0; i < players; ++i)
        {
            Player* player = manager->GetPlayerManager()->AddPlayer(DWORD(1 + i));
            player->SetID(1 + i);
            player->SetIndexInGameServer(1 + i);
            player->SetGameWorld(world);
            player->SetVisible(true);
            player->SetMapLoadOK(true);
            Walker w{player, 0, 0, 0, 1};
            do
            {
                w.Low = kBlockX + int(random() % (kBlockSide - kRoute));
                w.Row = kBlockY + int(random() % kBlockSide);
            } while (!map->CanMove(w.Low, w.Row));
            w.High = w.Low + kRoute;
            player->ChangePos(w.Low, w.Row);
            walkers.push_back(w);
        }
        const double placed = HeapInUse();
        double peak = placed;
        for (int frame = 0; frame < frames; ++frame)
        {
            // Two cells along the route, turning at its ends.
            for (Walker& w : walkers)
            {
                int x = w.Obj->GetPosX() + 2 * w.Step;
                if (x > w.High || x < w.Low)
                {
                    w.Step = -w.Step;
                    x = w.Obj->GetPosX() + 2 * w.Step;
                }
                if (map->CanMove(x, w.Row))
                    w.Obj->ChangePos(x, w.Row);
            }
            for (Walker& w : walkers)
                w.Obj->RefreshView();
            peak = std::max(peak, HeapInUse());
        }
        const double refreshed = HeapInUse();
        double entries = 0;
        for (const Walker& w : walkers)
            entries += w.Obj->GetInSightObjCount();
        state.counters["players"] = players;
        state.counters["entries_per_player"] = entries / players;
        state.counters["player_bytes"] = (placed - empty) / players;
        state.counters["sight_bytes"] = (refreshed - placed) / players;
        state.counters["sight_bytes_per_entry"] = (refreshed - placed) / entries;
        state.counters["peak_sight_bytes"] = (peak - placed) / players;
        state.counters["heap_MB"] = refreshed / 1e6;
    }
}

BENCHMARK_CAPTURE(CrowdMemory, crowd_2000, 2000, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
