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
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "GameLogic/GameWorld/Player/PacketArrivalList.h"
#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "foundation/MMORPGPacket.h"
#include "foundation/ZvPacketQueue.h"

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
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        std::abort();
    std::thread([listener] {
        const int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buf(1 << 16);
        while (fd >= 0 && recv(fd, buf.data(), buf.size(), 0) > 0)
        {
        }
    }).detach();
    return ntohs(addr.sin_port);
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
    static const bool connected = [] {
        GetLog();
        IGameServerProcess* process = GetGameServerProcess();
        return process->Start() && process->Connect("127.0.0.1", StartSink());
    }();
    if (!connected)
    {
        state.SkipWithError("no connection to the sink");
        return;
    }
    IGameServerProcess* process = GetGameServerProcess();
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
} // namespace
