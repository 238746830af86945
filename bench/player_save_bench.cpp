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
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "GameLogic/GameWorld/Items/RoleItemManager.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerLogin.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/Crc32.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
constexpr int kOnline = 2000;
constexpr int kFirstID = 1000;
// The start value of the backup's CRC.
constexpr DWORD kBackupMark = 65416;

struct Out
{
    std::string b;
    Out& u8(unsigned v) { b.push_back(static_cast<char>(v)); return *this; }
    Out& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Out& u32(unsigned v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Out& text(const std::string& t, size_t width)
    {
        std::string f = t.substr(0, width);
        f.resize(width, '\0');
        b += f;
        return *this;
    }
};

// Sections 2 to 14 of a player with full packs; the pack sizes come from the
// pack configuration through a player of the pool.
std::string Sections(RoleItemManager* packs)
{
    Out items;
    int count = 0;
    const std::string userData(40, 'u');
    for (int type = 1; type < packs->GetPackCount(); ++type)
        for (int i = 0; i < packs->GetPack(type)->GetMaxCount(); ++i, ++count)
            items.text("GUID-" + std::to_string(type) + "-" + std::to_string(i), 40)
                .u32(0)
                .u32(2001 + count % 3)
                .u16(1)
                .u8(0)
                .u8(type)
                .u16(i)
                .u8(0)
                .u32(10)
                .u16(0)
                .text("2023-03-15 06:00:00", 30)
                .u32(static_cast<unsigned>(userData.size()))
                .text(userData, userData.size())
                .u8(0);
    Out rest;
    rest.u32(static_cast<unsigned>(count)).b += items.b;
    rest.u32(3);                                              // missions
    for (int m = 1; m <= 3; ++m)
        rest.u32(0).u32(m).u32(1).u16(1).u16(0).u32(0);
    rest.u32(3);                                              // their properties
    for (int m = 1; m <= 3; ++m)
        rest.u32(0).u32(m).text("step", 30).u32(m).u32(0);
    rest.u32(1).u32(0).u16(5001).u32(0).u32(5).u32(0);        // skills
    rest.u32(1).u32(0).u8(1).u16(5002).u32(8000).u32(1).u32(0).u32(1).u32(0).u32(0).u8(1).u32(0); // buffs
    rest.u32(2).u32(0).u16(1).u16(2).u32(0).u32(0).u16(3).u16(1).u32(0); // repeat events
    rest.u32(0);                                              // trucks
    rest.u32(0);                                              // GM operations
    rest.u32(0);                                              // GM IPs
    rest.u32(0).u32(0);                                       // pets, their skills
    rest.u32(4);                                              // dictionary
    for (int d = 0; d < 4; ++d)
        rest.u32(0).text("key" + std::to_string(d), 30).u32(d).u32(0).u32(0);
    rest.u32(0);                                              // ranks
    rest.u32(0);                                              // formations
    return rest.b;
}

// The login buffer of player `id`: the CRC head, the data record, the sections.
std::string LoginBuffer(int id, const std::string& sections)
{
    const std::string number = std::to_string(id);
    std::string account = "acc";
    account += number;
    std::string name = "P";
    name += number;
    Out record;
    record.u32(static_cast<unsigned>(id)).text(account, 65).text(name, 33);
    std::string body = record.b + std::string(846 - record.b.size(), '\0') + sections;
    // CopyMapID 0, RealMapID and MapID of the sample map.
    Out map;
    map.u32(101).u32(101).u32(0);
    body.replace(236, 12, map.b);
    Out head;
    head.u32(CRC32(0, body.data(), static_cast<int>(body.size()))).u8(0);
    return head.b + body;
}

Player* LogIn(int id, const std::string& sections)
{
    const std::string buff = LoginBuffer(id, sections);
    return PlayerLogin::Login(static_cast<DWORD>(id), id, reinterpret_cast<const BYTE*>(buff.data()),
                              static_cast<int>(buff.size()), nullptr, 0, 0);
}

// The players' packets (the buffs a removal takes off) go nowhere: the bench
// has no GameServer.
class DropSink : public IPlayerPacketSink
{
public:
    void OnPlayerSend(Player&, const char*, int, int, int) override {}
};

struct Bench
{
    DropSink Sink;
    GameWorldManager* Manager = nullptr;
    std::string Sections;
    std::string SettingsPath;
};

Bench& TheBench()
{
    static Bench* bench = [] {
        auto* b = new Bench();
        GetLog();
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        Player::SetPacketSink(&b->Sink);
        b->Manager = GetGameWorldUniverse()->NewGameWorldManager();
        GetGameWorldUniverse()->SetCurGameWorldManager(b->Manager);
        const std::string dir = GetProgramDir();
        b->Manager->LoadMapList(dir + "Map/MapID.txt", 0);
        b->Manager->LoadMap("SampleMap", dir + "Map/");
        b->Manager->GetGameDataPtr()->PrepareData();
        b->Manager->CreateGameWorlds(2);
        PlayerManager* players = b->Manager->GetPlayerManager();
        players->SetMaxPlayerCount(kOnline * 2);
        Player* probe = players->AddPlayer(0);
        b->Sections = Sections(probe->GetItemManager());
        players->ReturnPlayer(probe);
        for (int i = 0; i < kOnline; ++i)
            if (!LogIn(kFirstID + i, b->Sections))
                std::abort();
        b->SettingsPath = "/tmp/player_save_bench_" + std::to_string(getpid()) + ".txt";
        return b;
    }();
    GetGameWorldUniverse()->SetCurGameWorldManager(bench->Manager);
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
