// The packet paths of a frame through the game-process library, on a map of N
// players (2,000 and 8,000), each with its packet queue, of whom 20 have a
// packet each frame:
// - PacketPass/ask_every_queue: what the pass did: for every player, ask its
//   queue (under the queue's lock) whether a packet came, and take the
//   packets of those that have some;
// - PacketPass/arrivals: what it does now: the receive side lists the players
//   that packets came for (one lock for the batch), the pass takes the list
//   (one lock) and takes the packets of those players only.
// Queuing the packets is not timed.
// - SendPath/unbatched and /batched: a 40-byte record sent through a packet
//   object (NewPacket, ReadData, SendPacket) to a connected GameServer that
//   reads and drops everything; time per record, outside a send batch and
//   inside one. Run with the library of before beside the program, the
//   unbatched case measures the path before.
// - SendPath/straight: the same record as a player sends it now, written
//   straight into the pass's send batch with its header (SendData): no packet
//   object, no lock of the packet pool.
// - Broadcast: one 18-byte walk record (what the sample scripts show of every
//   move) to 2,000 sessions in a send batch, time per broadcast:
//   /each_session: a SendData for each session, as the player's broadcast
//   did; /to_sessions: the sessions handed over 128 at a time
//   (SendDataToSessions), as it does now.
// - NotifyAll: the same record broadcast by one player of 2,000 crowded in one
//   spot (each sees the 1,999 others), in a send batch, time per broadcast:
//   /each_viewer: the broadcast as it was, each viewer's send of its own
//   (PushSend); /broadcast: Player::NotifyAll. Each case runs twice, with
//   the link's send thread on the logic thread's core (send_core:0) and on a
//   core of its own (send_core:1): run the program under taskset with three
//   cores or more; the logic thread takes the first, the send thread the
//   first or the second, and the GameServer's reader the third. Its label
//   says where the send thread ran. CPU time is the logic thread's.
// The link has the game logic's unsent filter, as in the server; it refuses
// every packet sent here.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "GameLogic/GameWorld/Objects/CGameMap.h"
#include "GameLogic/GameWorld/Player/PacketArrivalList.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerSave.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorld.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "foundation/GameDataLib.h"
#include "foundation/IGameData.h"
#include "foundation/PlayerDefine.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/ZvPacketQueue.h"
#include "posix/ProgramPath.h"
#include "LoopbackListener.h"
#include "SampleMapManager.h"

namespace
{
constexpr int kWithPackets = 20;
constexpr int kRecordsPerStep = 1000;

struct Map
{
    std::vector<ZvPacketQueue*> Queues;
    PacketArrivalList Arrivals;
};

Map& MapOf(int players)
{
    static std::vector<Map*> maps;
    for (Map* m : maps)
        if (static_cast<int>(m->Queues.size()) == players)
            return *m;
    GetLog();
    auto* m = new Map();
    for (int i = 0; i < players; ++i)
        m->Queues.push_back(NewMMORPGPacketQueue());
    maps.push_back(m);
    return *m;
}

// The list names a player by its connection; here the queue's place stands for it.
PlayerConnection* Name(size_t i)
{
    return reinterpret_cast<PlayerConnection*>(i + 1);
}

size_t Place(PlayerConnection* c)
{
    return reinterpret_cast<size_t>(c) - 1;
}

void Arrive(Map& m, IMapServerNetProxy* proxy, bool list, std::vector<PlayerConnection*>& batch)
{
    static const char data[] = {26, 3, 1};
    batch.clear();
    const size_t stride = m.Queues.size() / kWithPackets;
    for (size_t i = 0; i < m.Queues.size(); i += stride)
    {
        MMORPG::MMORPGPacket* packet = proxy->NewPacket();
        packet->SetPackType(1);
        packet->ReadData(data, sizeof data);
        m.Queues[i]->Push(packet);
        batch.push_back(Name(i));
    }
    if (list)
        m.Arrivals.AddBatch(batch);
}

void PacketPass(benchmark::State& state, bool askEveryQueue)
{
    Map& m = MapOf(static_cast<int>(state.range(0)));
    IMapServerNetProxy* proxy = GetGameServerProcess()->GetNetProxy();
    std::vector<PlayerConnection*> batch;
    std::vector<PlayerConnection*> taken;
    MMORPG::MMORPGPacket packet;
    int64_t met = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Arrive(m, proxy, !askEveryQueue, batch);
        state.ResumeTiming();
        if (askEveryQueue)
        {
            for (ZvPacketQueue* q : m.Queues)
                while (q->GetCount() != 0)
                    met += q->Pop(packet) ? 1 : 0;
            continue;
        }
        taken.clear();
        m.Arrivals.TakeAll(taken);
        for (PlayerConnection* c : taken)
            while (m.Queues[Place(c)]->Pop(packet))
                ++met;
    }
    benchmark::DoNotOptimize(met);
}

BENCHMARK_CAPTURE(PacketPass, ask_every_queue, true)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PacketPass, arrivals, false)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A GameServer that takes every byte and drops it.
int StartSink()
{
    int port = 0;
    const int listener = ListenOnLoopback(port);
    std::thread([listener] {
        pthread_setname_np(pthread_self(), "BenchSink");
        const int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buf(1 << 16);
        while (fd >= 0 && recv(fd, buf.data(), buf.size(), 0) > 0)
        {
        }
    }).detach();
    return port;
}

// The link connected to a GameServer that drops everything.
IGameServerProcess* ConnectedProcess()
{
    static const bool connected = [] {
        GetLog();
        IGameServerProcess* process = GetGameServerProcess();
        if (!process->Start() || !process->Connect("127.0.0.1", StartSink()))
            return false;
        process->GetNetProxy()->SetUnsentPacketFilter(&PlayerSave::IsSentSave);
        return true;
    }();
    return connected ? GetGameServerProcess() : nullptr;
}

enum class Send
{
    Unbatched,
    Batched,
    Straight,
};

void SendPath(benchmark::State& state, Send mode)
{
    const bool batched = mode != Send::Unbatched;
    IGameServerProcess* process = ConnectedProcess();
    if (!process)
    {
        state.SkipWithError("no connection to the sink");
        return;
    }
    IMapServerNetProxy* proxy = process->GetNetProxy();
    const char record[40] = {1, 2};
    for (auto _ : state)
    {
        if (batched)
            proxy->BeginSendBatch();
        for (int i = 0; i < kRecordsPerStep && mode == Send::Straight; ++i)
            proxy->SendData(0, 0, 7, 3, 1, record, sizeof record);
        for (int i = 0; i < kRecordsPerStep && mode != Send::Straight; ++i)
        {
            MMORPG::MMORPGPacket* packet = proxy->NewPacket();
            packet->SetSessionID(7);
            packet->SetIndexInGameServer(3);
            packet->SetPackType(1);
            packet->ReadData(record, sizeof record);
            proxy->SendPacket(packet);
        }
        if (batched)
            proxy->EndSendBatch();
        // The link's queue empties between steps, untimed.
        state.PauseTiming();
        while (process->GetSendPacketQueueCnt() > 0)
            std::this_thread::yield();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerStep);
}

BENCHMARK_CAPTURE(SendPath, unbatched, Send::Unbatched)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SendPath, batched, Send::Batched)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SendPath, straight, Send::Straight)->Unit(benchmark::kMicrosecond);

// The walk record of the sample scripts (tagObjMove).
constexpr char kWalk[18] = {5, 1, 0x2A, 0, 0, 0, 1, 0, 0x46, 0, 10, 0, 10, 0, 12, 0, 12, 0};
constexpr int kAudience = 2000;
constexpr int kBroadcastsPerStep = 10;

// Waits, untimed, until the link has written out what the step queued.
void DrainUntimed(benchmark::State& state, IGameServerProcess* process)
{
    state.PauseTiming();
    while (process->GetSendPacketQueueCnt() > 0)
        std::this_thread::yield();
    state.ResumeTiming();
}

enum class Fanout
{
    EachSession,
    ToSessions,
};

void Broadcast(benchmark::State& state, Fanout mode)
{
    IGameServerProcess* process = ConnectedProcess();
    if (!process)
    {
        state.SkipWithError("no connection to the sink");
        return;
    }
    IMapServerNetProxy* proxy = process->GetNetProxy();
    std::vector<SessionAddress> sessions;
    for (int i = 0; i < kAudience; ++i)
        sessions.push_back({static_cast<DWORD>(100000 + i), static_cast<WORD>(i)});
    constexpr int kGathered = 128;
    for (auto _ : state)
    {
        proxy->BeginSendBatch();
        for (int b = 0; b < kBroadcastsPerStep; ++b)
        {
            if (mode == Fanout::EachSession)
            {
                for (const SessionAddress& s : sessions)
                    proxy->SendData(0, 0, s.SessionID, s.Index, 1, kWalk, sizeof kWalk);
                continue;
            }
            for (int at = 0; at < kAudience; at += kGathered)
                proxy->SendDataToSessions(0, 0, 1, sessions.data() + at, std::min(kGathered, kAudience - at), kWalk,
                                          sizeof kWalk);
        }
        proxy->EndSendBatch();
        DrainUntimed(state, process);
    }
    state.SetItemsProcessed(state.iterations() * kBroadcastsPerStep);
}

BENCHMARK_CAPTURE(Broadcast, each_session, Fanout::EachSession)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Broadcast, to_sessions, Fanout::ToSessions)->Unit(benchmark::kMicrosecond);

// 2,000 players in a 16 x 16 block of the sample map, each seeing all the
// others.
std::vector<Player*>& Crowd()
{
    static std::vector<Player*>* crowd = [] {
        auto* players = new std::vector<Player*>();
        if (!LoadGameDataLib("Brindlemoor.so"))
            std::abort();
        GameWorldManager* manager = bench::NewSampleMapManager(1);
        GameWorld* world = manager->GetGameWorldByIndex(0);
        for (int i = 0; i < kAudience; ++i)
        {
            Player* player = manager->GetPlayerManager()->AddPlayer(DWORD(100000 + i));
            player->SetID(100000 + i);
            player->SetSessionID(DWORD(100000 + i));
            player->SetIndexInGameServer(i);
            player->SetGameWorld(world);
            player->SetVisible(true);
            player->SetMapLoadOK(true);
            player->ChangePos(10 + i % 16, 8 + i / 16 % 16);
            players->push_back(player);
        }
        for (Player* p : *players)
            p->RefreshView();
        return players;
    }();
    return *crowd;
}

// The player's broadcast as it was: each viewer of its sight that can take
// the record sends it on its own.
int EachViewer(Player& self, const char* data, int length)
{
    int sent = 0;
    SightList& sight = self.GetCurSight();
    for (int i = 0; i < sight.GetCount(); ++i)
    {
        const tagInSightObj* entry = sight.GetAt(i);
        if (entry->ObjType != gotPlayer)
            continue;
        auto* other = static_cast<Player*>(entry->GetObj());
        if (!other || other == &self || other->GetIsBlind())
            continue;
        if (other->GetSightLevel() != self.GetSightLevel() && other->GetSightLevel() != 1 && self.GetSightLevel() != 1)
            continue;
        other->PushSend(data, length, 0, 1);
        ++sent;
    }
    return sent;
}

// The cores the program was started on, in order.
const std::vector<int>& StartCores()
{
    static const std::vector<int> cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        std::vector<int> found;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &set))
                    found.push_back(c);
        return found;
    }();
    return cores;
}

void PinThread(pid_t tid, int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(tid, sizeof set, &set);
}

// Pins the link's send thread and the sink's reader; false when the send
// thread is not found (it names itself once it runs).
bool PlaceLinkThreads(const std::vector<int>& cores, bool sendOnSecondCore)
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return false;
    bool sendFound = false;
    while (dirent* e = readdir(dir))
    {
        if (e->d_name[0] == '.')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", e->d_name);
        char name[32] = {};
        if (FILE* f = std::fopen(path, "r"))
        {
            if (!std::fgets(name, sizeof name, f))
                name[0] = 0;
            std::fclose(f);
        }
        const pid_t tid = static_cast<pid_t>(std::atoi(e->d_name));
        if (std::strncmp(name, "GameServerSend", 14) == 0)
        {
            PinThread(tid, sendOnSecondCore ? cores[1] : cores[0]);
            sendFound = true;
        }
        else if (std::strncmp(name, "BenchSink", 9) == 0 || std::strncmp(name, "GameServerRecv", 14) == 0)
            PinThread(tid, cores[2]);
    }
    closedir(dir);
    return sendFound;
}

// Pins the calling (logic) thread, the link's send thread and the sink's
// reader; false when the program has fewer than three cores to place them on.
bool PlaceThreads(bool sendOnSecondCore)
{
    const std::vector<int>& cores = StartCores();
    if (cores.size() < 3)
        return false;
    PinThread(0, cores[0]);
    for (int tries = 0; tries < 1000; ++tries)
    {
        if (PlaceLinkThreads(cores, sendOnSecondCore))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void NotifyAll(benchmark::State& state, bool broadcast)
{
    IGameServerProcess* process = ConnectedProcess();
    if (!process)
    {
        state.SkipWithError("no connection to the sink");
        return;
    }
    const bool sendOnSecondCore = state.range(0) != 0;
    if (!PlaceThreads(sendOnSecondCore))
    {
        state.SkipWithError("run under taskset with at least three cores: the threads are placed on them");
        return;
    }
    state.SetLabel(sendOnSecondCore ? "send thread on a second core" : "send thread on the logic thread's core");
    IMapServerNetProxy* proxy = process->GetNetProxy();
    std::vector<Player*>& crowd = Crowd();
    int64_t reached = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        proxy->BeginSendBatch();
        for (int b = 0; b < kBroadcastsPerStep; ++b)
        {
            Player& self = *crowd[next++ % crowd.size()];
            reached += broadcast ? self.NotifyAll(kWalk, sizeof kWalk, false, 0) : EachViewer(self, kWalk, sizeof kWalk);
        }
        proxy->EndSendBatch();
        DrainUntimed(state, process);
    }
    state.SetItemsProcessed(state.iterations() * kBroadcastsPerStep);
    state.counters["viewers"] = double(reached) / double(state.iterations() * kBroadcastsPerStep);
}

BENCHMARK_CAPTURE(NotifyAll, each_viewer, false)->ArgName("send_core")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NotifyAll, broadcast, true)->ArgName("send_core")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
