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
// wait_ms_p999, the 99.9th percentile of those calls; writer_busy and
// reader_busy, the share of the time the send thread and the GameServer's
// reader spent on a core (a reader far below 1 is not what holds the link
// back); logic_queued, writer_queued and reader_queued, the share of the time
// each of the three was ready to run but waited for a core (the machine's
// load, not the link).
// The /…_waits runs also ask the system, around every call, how much core
// time the logic thread had and how often it was switched out, which costs a
// few system calls a call (their throughput is not the link's): a long wait
// is either the thread losing its core (an involuntary switch, core time far
// below the wall time) or a real wait (it kept its core, or blocked of its own
// accord on a lock or a system call). They give the longest wait and its core
// time and switches, the longest wait in which the thread never lost its core
// (wait_ms_max_kept_core, with its core time, voluntary switches and page
// faults: memory touched for the first time is work on the core), the
// longest in which it blocked of its own accord (wait_ms_max_blocked: a lock
// or a system call that sleeps), and how many calls took over 1 ms and how
// many of those lost their core.
// The unsent filter is set, as the server sets the game logic's: it refuses
// every packet here, on its first byte.
// LINK_BENCH_CPUS=L,W,R pins the logic thread, the send thread and the reader
// to those cores, so that each has one of its own.
// Run it with an earlier Tollgrove.so beside the program to measure that one.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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
// The count the logic thread waits for, and the flag the reader raises when
// it is reached: the logic thread sleeps meanwhile rather than take a core
// from the send thread or the reader.
std::atomic<uint64_t> g_Awaited{~0ull};
std::atomic<int> g_Reached{0};
std::atomic<pid_t> g_ReaderTid{0};
pid_t g_SenderTid = 0;

pid_t ThisTid()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// The cores asked for in LINK_BENCH_CPUS: logic thread, send thread, reader.
std::vector<int> PinnedCores()
{
    std::vector<int> cores;
    const char* text = std::getenv("LINK_BENCH_CPUS");
    for (const char* p = text; p && *p;)
    {
        char* end = nullptr;
        const long core = std::strtol(p, &end, 10);
        if (end == p)
            break;
        cores.push_back(static_cast<int>(core));
        p = *end == ',' ? end + 1 : end;
    }
    return cores;
}

void Pin(pid_t tid, int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    if (tid > 0 && sched_setaffinity(tid, sizeof set, &set) != 0)
        std::fprintf(stderr, "cannot pin thread %d to core %d: %s\n", tid, core, std::strerror(errno));
}

// The link's send thread, found by its name.
pid_t FindThread(const char* name)
{
    pid_t found = 0;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (dirent* e = readdir(dir))
        {
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string line;
            if (e->d_name[0] != '.' && std::getline(comm, line) && line == name)
                found = static_cast<pid_t>(std::atoi(e->d_name));
        }
        closedir(dir);
    }
    return found;
}

// Core time of another thread of this process, in seconds.
double ThreadCoreSeconds(pid_t tid)
{
    if (tid <= 0)
        return 0;
    // The kernel's clock of one thread by its id: per-thread, scheduler time.
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 4 | 2);
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The time a thread of this process has waited for a core while ready to
// run, in seconds (the scheduler's own count).
double QueuedSeconds(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    unsigned long long run = 0;
    unsigned long long queued = 0;
    if (tid <= 0 || !(stat >> run >> queued))
        return 0;
    return queued * 1e-9;
}

// The unsent filter of the bench: like the game logic's, which keeps the
// saves only, it looks at the first byte of the data and refuses the rest.
bool KeepSaves(BYTE /*packType*/, const char* data, int len)
{
    return len > 0 && static_cast<uint8_t>(data[0]) == 80;
}

// A GameServer that takes every byte as fast as it can and counts it.
int StartReader()
{
    int port = 0;
    const int listener = ListenOnLoopback(port);
    std::thread([listener] {
        g_ReaderTid = ThisTid();
        const int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buf(4 << 20);
        for (;;)
        {
            const ssize_t n = fd >= 0 ? recv(fd, buf.data(), buf.size(), 0) : 0;
            if (n <= 0)
                break;
            if (g_Taken.fetch_add(static_cast<uint64_t>(n)) + static_cast<uint64_t>(n) >= g_Awaited.load())
            {
                g_Reached = 1;
                g_Reached.notify_one();
            }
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
        process->GetNetProxy()->SetUnsentPacketFilter(&KeepSaves);
        while (g_ReaderTid.load() == 0)
            std::this_thread::yield();
        // The send thread names itself once it runs.
        for (int tries = 0; tries < 1000 && g_SenderTid == 0; ++tries)
        {
            g_SenderTid = FindThread("GameServerSend");
            if (g_SenderTid == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (const std::vector<int> cores = PinnedCores(); cores.size() >= 3)
        {
            Pin(ThisTid(), cores[0]);
            Pin(g_SenderTid, cores[1]);
            Pin(g_ReaderTid.load(), cores[2]);
        }
        return process->GetNetProxy();
    }();
    return proxy;
}

// One call's wall time, and with the system asked: the thread's core time
// and its switches over the call.
struct Wait
{
    float WallMs = 0;
    float CoreMs = 0;
    int Involuntary = 0;
    int Voluntary = 0;
    int PageFaults = 0;
};

struct ThreadUse
{
    double CoreMs = 0;
    long Involuntary = 0;
    long Voluntary = 0;
    long PageFaults = 0;
};

ThreadUse UseNow()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ThreadUse{ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6, u.ru_nivcsw, u.ru_nvcsw, u.ru_minflt + u.ru_majflt};
}

// Runs `call` and keeps how long it took (and, when `ask`, what the thread
// had of its core meanwhile).
template <typename F>
void Timed(std::vector<Wait>& waits, bool ask, F&& call)
{
    ThreadUse before;
    if (ask)
        before = UseNow();
    const auto start = Clock::now();
    call();
    const auto end = Clock::now();
    Wait w;
    w.WallMs = static_cast<float>(std::chrono::duration<double, std::milli>(end - start).count());
    if (ask)
    {
        const ThreadUse after = UseNow();
        w.CoreMs = static_cast<float>(after.CoreMs - before.CoreMs);
        w.Involuntary = static_cast<int>(after.Involuntary - before.Involuntary);
        w.Voluntary = static_cast<int>(after.Voluntary - before.Voluntary);
        w.PageFaults = static_cast<int>(after.PageFaults - before.PageFaults);
    }
    waits.push_back(w);
}

void LinkSend(benchmark::State& state, bool walks, bool ask)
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
    std::vector<Wait> waits;
    waits.reserve(1 << 20);
    uint64_t expected = g_Taken.load();
    const double writerBefore = ThreadCoreSeconds(g_SenderTid);
    const double readerBefore = ThreadCoreSeconds(g_ReaderTid.load());
    const pid_t logicTid = ThisTid();
    const double queuedBefore[3] = {QueuedSeconds(logicTid), QueuedSeconds(g_SenderTid),
                                    QueuedSeconds(g_ReaderTid.load())};
    const auto begin = Clock::now();
    for (auto _ : state)
    {
        for (int pass = 0; pass < kPassesPerIteration; ++pass)
        {
            proxy->BeginSendBatch();
            for (size_t c = 0; c < callsPerPass; ++c)
                Timed(waits, ask, [&] {
                    if (walks)
                        proxy->SendDataToSessions(0, 0, 1, sessions.data(), kSessionsPerCall, data.data(),
                                                  static_cast<int>(dataSize));
                    else
                        proxy->SendData(0, 0, 7, 3, 1, data.data(), static_cast<int>(dataSize));
                });
            Timed(waits, ask, [&] { proxy->EndSendBatch(); });
        }
        expected += bytesPerPass * kPassesPerIteration;
        g_Reached = 0;
        g_Awaited = expected;
        // A flag raised for an earlier count only makes the loop look again.
        while (g_Taken.load() < expected)
        {
            g_Reached.wait(0);
            g_Reached = 0;
        }
        g_Awaited = ~0ull;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerPass * kPassesPerIteration));
    state.counters["writer_busy"] = wall > 0 ? (ThreadCoreSeconds(g_SenderTid) - writerBefore) / wall : 0;
    state.counters["reader_busy"] = wall > 0 ? (ThreadCoreSeconds(g_ReaderTid.load()) - readerBefore) / wall : 0;
    const pid_t tids[3] = {logicTid, g_SenderTid, g_ReaderTid.load()};
    const char* const queuedNames[3] = {"logic_queued", "writer_queued", "reader_queued"};
    for (int i = 0; i < 3; ++i)
        state.counters[queuedNames[i]] = wall > 0 ? (QueuedSeconds(tids[i]) - queuedBefore[i]) / wall : 0;
    if (waits.empty())
        return;
    const auto longest =
        *std::max_element(waits.begin(), waits.end(), [](const Wait& a, const Wait& b) { return a.WallMs < b.WallMs; });
    std::vector<float> wallMs(waits.size());
    std::transform(waits.begin(), waits.end(), wallMs.begin(), [](const Wait& w) { return w.WallMs; });
    std::sort(wallMs.begin(), wallMs.end());
    state.counters["wait_ms_max"] = wallMs.back();
    state.counters["wait_ms_p999"] = wallMs[wallMs.size() * 999 / 1000];
    if (!ask)
        return;
    state.counters["longest_core_ms"] = longest.CoreMs;
    state.counters["longest_invol"] = longest.Involuntary;
    state.counters["longest_vol"] = longest.Voluntary;
    Wait keptCore;
    float blocked = 0;
    int over1 = 0;
    int over1LostCore = 0;
    for (const Wait& w : waits)
    {
        if (w.Involuntary == 0 && w.WallMs > keptCore.WallMs)
            keptCore = w;
        if (w.Voluntary > 0)
            blocked = std::max(blocked, w.WallMs);
        if (w.WallMs > 1.0f)
        {
            ++over1;
            over1LostCore += w.Involuntary > 0 ? 1 : 0;
        }
    }
    state.counters["wait_ms_max_kept_core"] = keptCore.WallMs;
    state.counters["kept_core_core_ms"] = keptCore.CoreMs;
    state.counters["kept_core_vol"] = keptCore.Voluntary;
    state.counters["kept_core_faults"] = keptCore.PageFaults;
    state.counters["wait_ms_max_blocked"] = blocked;
    state.counters["waits_over_1ms"] = over1;
    state.counters["over_1ms_lost_core"] = over1LostCore;
}

BENCHMARK_CAPTURE(LinkSend, walks, true, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(LinkSend, records, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(LinkSend, walks_waits, true, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(LinkSend, records_waits, false, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace
