// One full game-logic pass (RunLogicPass) of a running map whose one copy
// holds 1,000 players and 5,000 NPCs on 512 x 512 cells, with the sample
// settings table: the timed world update, the controllers of the copy (the
// players' sight step, the NPCs' steps on their ticks) and the script work,
// with no script registered (the compiled part of the pass alone). The pass
// clock moves 34 ms before every pass, just over the frame interval, so that
// every call is a full pass and the controllers' ticks fire as they would in
// a running map; a run spans many of their periods, so its mean is the
// average pass.
// - idle: nobody moves;
// - moving: every player and NPC steps to a neighbouring cell before each pass
//   (the steps are not timed; the sight work they cause in the pass is).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "GameLogic/CGameLogic.h"
#include "GameLogic/GameWorld/NPC/GameNPC.h"
#include "GameLogic/GameWorld/NPC/NPCManager.h"
#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/CConfigEx.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"
#include "GameLogic/GameWorld/Objects/FixedText.h"
#include "foundation/TextHelpers.h"
#include "posix/ProgramPath.h"
#include "tests/GameLogic/GameWorld/FakeMapCells.h"

namespace
{
constexpr int kSide = 512;
constexpr int kPlayers = 1000;
constexpr int kNPCs = 5000;
// Just over the frame interval of 30 frames per second.
constexpr DWORD kPassStep = 34;

DWORD g_Now = 100000;
DWORD BenchTick()
{
    return g_Now;
}

struct Bench
{
    GameWorldManager* Manager = nullptr;
    CGameLogic* Logic = nullptr;
    GameWorld* World = nullptr;
    FakeMapCells Cells{kSide, kSide};
    std::vector<GameObj*> Objects;
    std::mt19937 Random{20261214};
};

Bench& TheBench()
{
    static Bench* bench = [] {
        auto* b = new Bench();
        GetLog();
        SysClock::SetTickSource(&BenchTick);
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        CGameLogic::InstallFactory();
        b->Manager = GetGameWorldUniverse()->NewGameWorldManager();
        GetGameWorldUniverse()->SetCurGameWorldManager(b->Manager);
        b->Logic = static_cast<CGameLogic*>(b->Manager->GetGameLogic());
        b->Logic->Init("", "");
        const std::string dir = GetProgramDir();
        b->Manager->LoadMapList(dir + "Map/MapID.txt", 0);
        b->Manager->SetMapName("SampleMap");
        b->Manager->LoadMap("SampleMap", dir + "Map/");
        b->Manager->GetGameDataPtr()->PrepareData();
        if (!b->Manager->GetConfigEx()->LoadFromFile(dir + "MapServerSetting.txt") ||
            !b->Manager->GetConfigEx()->SelectConfig("SampleMap"))
            std::abort();
        b->Manager->CreateGameWorlds(1);
        b->Manager->ApplySetting();
        b->World = b->Manager->GetGameWorldByIndex(0);
        b->World->GetMap()->InitGrid(&b->Cells);
        b->World->SetOpenState(1);
        b->Manager->SetInitOK(true);
        b->Manager->SetHavePlayerLogin(true);

        auto place = [b](GameObj* obj) {
            obj->ChangePos(static_cast<int>(b->Random() % kSide), static_cast<int>(b->Random() % kSide));
            b->Objects.push_back(obj);
        };
        for (int i = 1; i <= kPlayers; ++i)
        {
            Player* player = b->Manager->GetPlayerManager()->AddPlayer(DWORD(i));
            player->SetID(i);
            // A copy keeps its players by name as well: each needs its own.
            SetFixedText(player->GetPlayerData().PlayerName, sizeof player->GetPlayerData().PlayerName,
                         FormatStr("P%d", i));
            player->SetIndexInGameServer(player->GetIndex());
            player->SetGameWorld(b->World);
            b->World->GetMapCopyPlayerManager()->AddPlayer(player);
            player->SetVisible(true);
            player->SetMapLoadOK(true);
            place(player);
        }
        for (int i = 0; i < kNPCs; ++i)
        {
            auto* npc = new GameNPC(b->World);
            b->World->GetNPCManager()->AddNPC(npc);
            npc->SetNPCTypeID(i % 2 ? 1002 : 1003);
            npc->SetHP(100, 0, false);
            npc->SetVisible(true);
            place(npc);
        }
        return b;
    }();
    GetGameWorldUniverse()->SetCurGameWorldManager(bench->Manager);
    return *bench;
}

void Move(Bench& b)
{
    for (GameObj* obj : b.Objects)
    {
        const int step = static_cast<int>(b.Random() % 9);
        obj->ChangePos(obj->GetPosX() + step % 3 - 1, obj->GetPosY() + step / 3 - 1);
    }
}

int32_t Pass(Bench& b)
{
    g_Now += kPassStep;
    return b.Logic->RunLogicPass(1);
}

void LogicPass(benchmark::State& state, bool moving)
{
    Bench& b = TheBench();
    // Sight lists at their usual size before timing.
    for (int warm = 0; warm < 200; ++warm)
    {
        if (moving)
            Move(b);
        Pass(b);
    }
    for (auto _ : state)
    {
        if (moving)
        {
            state.PauseTiming();
            Move(b);
            state.ResumeTiming();
        }
        if (Pass(b) != CGameLogic::kFullPass)
            state.SkipWithError("not a full pass");
    }
}

BENCHMARK_CAPTURE(LogicPass, idle, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(LogicPass, moving, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
