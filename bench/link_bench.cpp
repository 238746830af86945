// The link to the GameServer through a real local socket, as a crowd's passes
// use it: each pass sends 8 MiB of records in a send batch (what a crowd of
// 2,000 sends in one pass at 30 passes a second is about that), four passes
// an iteration, and the iteration ends when the GameServer (a thread that
// reads everything with large reads and counts it) has taken every byte. So
// the time is the link's: the logic thread's sends and the send thread's
// writes until the last byte is out.
// - /walks: 18-byte walk records, handed over 128 sessions at a time
//   (SendDataToSessions), as a broadcast does;
// - /records: 1,000-byte records, one SendData each.
// Figures: bytes_per_second (the bytes on the wire); wait_ms_max, the longest
// the logic thread spent in one send call or one batch's end (what it waits
// for the send queue while the send thread writes), over the whole run, and
// wait_ms_p999, the 99.9th percentile of those calls. On a loaded machine the
// longest also holds the times the thread lost its core.
// Run it with an earlier Tollgrove.so beside the program to measure that one.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "foundation/GameProcessLib.h"
#include "foundation/IGameServerProcess.h"
#include "foundation/IMapServerNetProxy.h"
#include "foundation/LogFront.h"
#include "LoopbackListener.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr size_t kPassBytes = 8 * 1024 * 1024;
constexpr int kPassesPerIteration = 4;
constexpr size_t kFramePrefix = 14;
constexpr int kSessionsPerCall = 128;

std::atomic<uint64_t> g_Taken{0};

// A GameServer that takes every byte as fast as it can and counts it.
int StartReader()
{
    int port = 0;
    const int listener = ListenOnLoopback(port);
    std::thread([listener] {
        const int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buf(4 << 20);
        for (;;)
        {
            const ssize_t n = fd >= 0 ? recv(fd, buf.data(), buf.size(), 0) : 0;
            if (n <= 0)
                break;
            g_Taken.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
        }
    }).detach();
    return port;
}

IMapServerNetProxy* Connected()
{
    static IMapServerNetProxy* proxy = [] {
        GetLog();
        IGameServerProcess* process = GetGameServerProcess();
        // A budget no pass comes near: the bench measures speed, not the cut.
        SetGameServerLinkBudgets(1 << 30, 0);
        if (!process->Start() || !process->Connect("127.0.0.1", StartReader()))
            return static_cast<IMapServerNetProxy*>(nullptr);
        return process->GetNetProxy();
    }();
    return proxy;
}

// Runs `call` and keeps how long it took.
template <typename F>
void Timed(std::vector<float>& tookMs, F&& call)
{
    const auto start = Clock::now();
    call();
    tookMs.push_back(static_cast<float>(std::chrono::duration<double, std::milli>(Clock::now() - start).count()));
}

void LinkSend(benchmark::State& state, bool walks)
{
    IMapServerNetProxy* proxy = Connected();
    if (!proxy)
    {
        state.SkipWithError("no connection to the reader");
        return;
    }
    const size_t dataSize = walks ? 18 : 1000;
    const size_t frameSize = kFramePrefix + dataSize;
    const std::vector<char> data(dataSize, 7);
    std::vector<SessionAddress> sessions(kSessionsPerCall);
    for (int i = 0; i < kSessionsPerCall; ++i)
        sessions[i] = SessionAddress{static_cast<DWORD>(1000 + i), static_cast<WORD>(i)};
    const size_t callsPerPass = kPassBytes / (frameSize * (walks ? kSessionsPerCall : 1));
    const size_t bytesPerPass = callsPerPass * frameSize * (walks ? kSessionsPerCall : 1);
    std::vector<float> tookMs;
    uint64_t expected = g_Taken.load();
    for (auto _ : state)
    {
        for (int pass = 0; pass < kPassesPerIteration; ++pass)
        {
            proxy->BeginSendBatch();
            for (size_t c = 0; c < callsPerPass; ++c)
                Timed(tookMs, [&] {
                    if (walks)
                        proxy->SendDataToSessions(0, 0, 1, sessions.data(), kSessionsPerCall, data.data(),
                                                  static_cast<int>(dataSize));
                    else
                        proxy->SendData(0, 0, 7, 3, 1, data.data(), static_cast<int>(dataSize));
                });
            Timed(tookMs, [&] { proxy->EndSendBatch(); });
        }
        expected += bytesPerPass * kPassesPerIteration;
        while (g_Taken.load(std::memory_order_relaxed) < expected)
            std::this_thread::yield();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerPass * kPassesPerIteration));
    std::sort(tookMs.begin(), tookMs.end());
    state.counters["wait_ms_max"] = tookMs.empty() ? 0 : tookMs.back();
    state.counters["wait_ms_p999"] = tookMs.empty() ? 0 : tookMs[tookMs.size() * 999 / 1000];
}

BENCHMARK_CAPTURE(LinkSend, walks, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(LinkSend, records, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace
