// Sight refresh frames of a world copy, every run one frame, in the four ways
// of refreshing (the org and the set procedure, each with the box and the
// spiral collector), the settings table's defaults otherwise (no player cap,
// no vision fix). Each object steps to a neighbouring cell before the frame.
// per_object is the frame divided by the objects refreshed in it;
// entries_per_object counts the sight entries an object holds afterwards.
// The copies:
// - sample: the sample map (40 x 30 cells), 1,000 players and 5,000 NPCs, where
//   everybody sees nearly everybody: the worst case of a crowd in one square;
// - large: 1,000 players and 5,000 NPCs on 512 x 512 cells, every object
//   refreshed;
// - huge: 2,000 players and 10,000 NPCs on 1,024 x 1,024 cells (the same
//   density), every object refreshed;
// - crowd: 2,000 players and 10,000 NPCs on 512 x 512 cells (about 11 entries
//   an object), every object refreshed, and crowd_moved10: a tenth of them,
//   picked anew each frame, moves and only those refresh;
// - realistic: the huge copy, everybody moving, and only what the controllers
//   refresh in the frame where the players' sight step is due: every player
//   (all at once, every 3,000 ms at the settings' defaults, 500 ms at the
//   controllers' own); ordinary NPCs are moved but never refreshed by their
//   controller (only bosses and summons are, none here);
// - block_crowd: the sample map with 2,000 players and no NPC in one 16 x 16
//   block, as the load runs' crowd stands, each seeing the 1,999 others; the
//   players step within the block and refresh.
// - appear_crowd: 2,000 players logged in with full packs stand in one 16 x 16
//   block of the sample map and see each other for the first time: one
//   refresh pass of the player controller over the copy, 2,000 x 1,999
//   players coming into sight (their records go nowhere). Before each pass,
//   untimed, every player forgets what it saw. per_appear is the pass divided
//   by the players that came into sight in it.
// - list_turns/N/F: a pair of sight lists new to the work taking three turns,
//   as a refresh uses them: the list just built becomes the previous one and
//   the other is emptied (F=0: plainly; F=1: to follow it, making room for as
//   many entries) and filled with N entries, most of them the ones before.
//   per_entry is the three turns divided by the entries added.
// The larger maps are made here, every cell valid, and handed to a copy's grid
// through the map-cell interface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include "GameLogic/Controlers/PlayerControler.h"
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Player/MapCopyPlayerManager.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/Sight/SightList.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDataLib.h"
#include "foundation/GameDataTables.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"
#include "OnlinePlayers.h"

namespace
{
constexpr int kLargeSide = 512;
constexpr int kHugeSide = 1024;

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

// The cells a copy's objects stand on and step to: the whole map, or one
// square block of it.
struct Area
{
    int X = 0;
    int Y = 0;
    int Side = 1 << 30;

    bool Holds(int x, int y) const { return x >= X && y >= Y && x - X < Side && y - Y < Side; }
};

struct Copy
{
    GameWorld* World = nullptr;
    Area Within;
    std::vector<GameObj*> Objects;
    std::vector<GameObj*> Players;
    std::mt19937 Random{20240601};
};

struct Bench
{
    GameWorldManager* Manager = nullptr;
    OpenMapCells LargeCells{kLargeSide};
    OpenMapCells HugeCells{kHugeSide};
    Copy Sample;
    Copy Large;
    Copy Huge;
    Copy Crowd;
    Copy Block;
    std::string SettingsPath;
};

// Puts the players and NPCs on the walkable cells of a copy, at random.
void Populate(GameWorldManager* manager, Copy& c, int firstSession, int players, int npcs)
{
    CGameMap* map = c.World->GetMap();
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < map->GetWidth(); ++x)
        for (int y = 0; y < map->GetHeight(); ++y)
            if (map->CanMove(x, y) && c.Within.Holds(x, y))
                cells.emplace_back(x, y);
    auto place = [&](GameObj* obj) {
        auto [x, y] = cells[c.Random() % cells.size()];
        obj->ChangePos(x, y);
    };
    for (int i = 0; i < players; ++i)
    {
        Player* player = manager->GetPlayerManager()->AddPlayer(DWORD(firstSession + i));
        player->SetID(firstSession + i);
        player->SetIndexInGameServer(firstSession + i);
        player->SetGameWorld(c.World);
        player->SetVisible(true);
        player->SetMapLoadOK(true);
        place(player);
        c.Objects.push_back(player);
        c.Players.push_back(player);
    }
    for (int i = 0; i < npcs; ++i)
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
        b->Manager->CreateGameWorlds(5);
        b->Sample.World = b->Manager->GetGameWorldByIndex(0);
        b->Large.World = b->Manager->GetGameWorldByIndex(1);
        b->Huge.World = b->Manager->GetGameWorldByIndex(2);
        b->Crowd.World = b->Manager->GetGameWorldByIndex(3);
        b->Block.World = b->Manager->GetGameWorldByIndex(4);
        b->Block.Within = Area{2, 7, 16};
        b->Large.World->GetMap()->InitGrid(&b->LargeCells);
        b->Huge.World->GetMap()->InitGrid(&b->HugeCells);
        b->Crowd.World->GetMap()->InitGrid(&b->LargeCells);
        Populate(b->Manager, b->Sample, 1, 1000, 5000);
        Populate(b->Manager, b->Large, 1001, 1000, 5000);
        Populate(b->Manager, b->Huge, 2001, 2000, 10000);
        Populate(b->Manager, b->Crowd, 4001, 2000, 10000);
        Populate(b->Manager, b->Block, 6001, 2000, 0);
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

// Each of the objects steps to a neighbouring cell (or stays when the step is
// not a cell, or leaves the copy's block).
void Move(Copy& c, const std::vector<GameObj*>& objects)
{
    for (GameObj* obj : objects)
    {
        const int step = int(c.Random() % 9);
        const int x = obj->GetPosX() + step % 3 - 1;
        const int y = obj->GetPosY() + step / 3 - 1;
        if (c.Within.Holds(x, y))
            obj->ChangePos(x, y);
    }
}

// Which objects move and which refresh in one frame.
enum class Frame
{
    All,          // everybody moves, everybody refreshes
    TenthMoved,   // a tenth moves, and only that tenth refreshes
    PlayersDue,   // everybody moves, the players refresh
};

void SightFrame(benchmark::State& state, Copy Bench::*copy, Frame frame, bool set, bool spiral)
{
    Bench& b = TheBench();
    Copy& c = b.*copy;
    UseSettings(b, set, spiral);
    for (int warm = 0; warm < 2; ++warm) // lists at their usual size before timing
        for (GameObj* obj : c.Objects)
            obj->RefreshView();
    std::vector<GameObj*> moved;
    const std::vector<GameObj*>& refreshed =
        frame == Frame::All ? c.Objects : frame == Frame::PlayersDue ? c.Players : moved;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (frame == Frame::TenthMoved)
        {
            moved.clear();
            for (GameObj* obj : c.Objects)
                if (c.Random() % 10 == 0)
                    moved.push_back(obj);
            Move(c, moved);
        }
        else
        {
            Move(c, c.Objects);
        }
        state.ResumeTiming();
        for (GameObj* obj : refreshed)
            obj->RefreshView();
    }
    int64_t entries = 0;
    for (GameObj* obj : c.Objects)
        entries += obj->GetInSightObjCount();
    const double perFrame = frame == Frame::TenthMoved ? double(c.Objects.size()) / 10 : double(refreshed.size());
    state.counters["per_object"] =
        benchmark::Counter(perFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["entries_per_object"] = double(entries) / double(c.Objects.size());
}

#define SIGHT_CASES(name, copy, frame, iterations)                                                                    \
    BENCHMARK_CAPTURE(SightFrame, name##_org_box, copy, frame, false, false)                                          \
        ->Unit(benchmark::kMillisecond)                                                                               \
        ->Iterations(iterations);                                                                                     \
    BENCHMARK_CAPTURE(SightFrame, name##_org_spiral, copy, frame, false, true)                                        \
        ->Unit(benchmark::kMillisecond)                                                                               \
        ->Iterations(iterations);                                                                                     \
    BENCHMARK_CAPTURE(SightFrame, name##_set_box, copy, frame, true, false)                                           \
        ->Unit(benchmark::kMillisecond)                                                                               \
        ->Iterations(iterations);                                                                                     \
    BENCHMARK_CAPTURE(SightFrame, name##_set_spiral, copy, frame, true, true)                                         \
        ->Unit(benchmark::kMillisecond)                                                                               \
        ->Iterations(iterations)

// The block the crowd stands in (the load runs' crowd's).
constexpr int kBlockX = 2;
constexpr int kBlockY = 7;
constexpr int kBlockSide = 16;

void AppearCrowd(benchmark::State& state)
{
    bench::OnlineMap& online = bench::TheOnlineMap();
    // The other cases send as they always have.
    Player::SetPacketSink(&online.Sink);
    GameWorld* world = online.Manager->GetGameWorldByIndex(0);
    CGameMap* map = world->GetMap();
    MapCopyPlayerManager* copy = world->GetMapCopyPlayerManager();
    std::mt19937 random(20261216);
    std::vector<Player*> players;
    for (int i = 0; i < bench::kOnline; ++i)
    {
        const DWORD id = DWORD(bench::kFirstID + i);
        Player* player = online.Manager->GetPlayerManager()->FindPlayerByID(id);
        if (!player)
            std::abort();
        player->SetGameWorld(world);
        player->SetVisible(true);
        player->SetMapLoadOK(true);
        int x = 0;
        int y = 0;
        do
        {
            x = kBlockX + int(random() % kBlockSide);
            y = kBlockY + int(random() % kBlockSide);
        } while (!map->CanMove(x, y));
        player->ChangePos(x, y);
        if (!copy->FindPlayerByID(id))
            copy->AddPlayer(player);
        players.push_back(player);
    }
    if (copy->GetPlayerCount() != bench::kOnline)
        std::abort();
    PlayerControler control;
    control.SetGameWorldIndex(0);
    int64_t entries = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (Player* player : players)
            player->ClearSight();
        state.ResumeTiming();
        control.ProcessRefreshView();
        state.PauseTiming();
        entries = 0;
        for (Player* player : players)
            entries += player->GetInSightObjCount();
        state.ResumeTiming();
    }
    state.counters["per_appear"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["entries_per_player"] = double(entries) / double(players.size());
    Player::SetPacketSink(nullptr);
}
BENCHMARK(AppearCrowd)->Unit(benchmark::kMillisecond)->Iterations(2);

SIGHT_CASES(sample, &Bench::Sample, Frame::All, 5);
SIGHT_CASES(large, &Bench::Large, Frame::All, 50);
SIGHT_CASES(huge, &Bench::Huge, Frame::All, 20);
SIGHT_CASES(crowd, &Bench::Crowd, Frame::All, 20);
SIGHT_CASES(crowd_moved10, &Bench::Crowd, Frame::TenthMoved, 50);
SIGHT_CASES(realistic, &Bench::Huge, Frame::PlayersDue, 50);
SIGHT_CASES(block_crowd, &Bench::Block, Frame::PlayersDue, 5);
} // namespace

void ListTurns(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool follow = state.range(1) != 0;
    constexpr int kTurns = 3;
    // The seen objects of each turn: a tenth of them replaced at each turn.
    std::mt19937 random(7);
    std::vector<std::vector<DWORD>> turns(kTurns);
    DWORD next = 1;
    for (int t = 0; t < kTurns; ++t)
    {
        turns[size_t(t)] = t == 0 ? std::vector<DWORD>() : turns[size_t(t - 1)];
        std::vector<DWORD>& uids = turns[size_t(t)];
        for (size_t i = 0; i < uids.size(); i += 10)
            uids[i] = next++;
        while (int(uids.size()) < count)
            uids.push_back(next++);
        std::shuffle(uids.begin(), uids.end(), random);
    }
    // A server's heap is large and seldom gives its top back; this small one
    // would give back and fault in again its top at every pass.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (auto _ : state)
    {
        SightList lists[2];
        SightList* current = &lists[0];
        SightList* previous = &lists[1];
        for (const std::vector<DWORD>& uids : turns)
        {
            std::swap(current, previous);
            if (follow)
                current->ClearToFollow(*previous);
            else
                current->Clear();
            for (DWORD uid : uids)
            {
                tagInSightObj& entry = current->Append(uid);
                entry.ObjType = uid % 4 == 0 ? gotNPC : gotPlayer;
            }
            benchmark::DoNotOptimize(current->GetPlayerRefs().data());
        }
    }
    state.counters["per_entry"] = benchmark::Counter(double(kTurns) * count,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(ListTurns)->ArgsProduct({{40, 2000}, {0, 1}})->Unit(benchmark::kMicrosecond);
