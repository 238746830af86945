// The GameServer end of a load run, at the speed the load needs.
//
// A crowd of players makes the map server send millions of records a second
// to its GameServer; the load driver (load_driver.py) is Python and could not
// cut that stream into frames itself. This program owns the socket instead:
// it listens on 127.0.0.1, takes the map server's connection, reads every
// frame, counts the records to clients (packet kind 1) and hands every other
// frame (logins answered, saves, the server's own packets, raw records) to the
// driver. What the driver writes is sent to the map server as it is.
//
// It also times the map's logic passes from outside: a thread reads the
// logic thread's scheduler figures (/proc/<pid>/task/<tid>/schedstat: time on
// a core and time waiting for one) every millisecond. Between passes the
// logic thread sleeps (it wakes each millisecond for a few microseconds), so
// an unbroken stretch of milliseconds in which it ran or waited to run is one
// pass, and the time it ran or waited to run is the pass's wall time. A full
// pass starts at least a frame interval (33 ms) after the one before, and
// between passes the thread moves packets on every few milliseconds in short
// stretches of its own: of the stretches that start within a frame of each
// other, the longest is the pass and the others are that work, not counted
// as passes. Two passes that run back to back, with no pause between them,
// are one stretch.
//
// Messages on both pipes: a type byte, a 32-bit little-endian length, the
// payload.
//   from the driver (stdin):  'S' bytes to send;  'C' a command text:
//       "sample PID TID"  start timing that thread's passes
//       "begin"           start a measuring window
//       "end"             end it; answered with a "window ..." text
//       "counts"          the counters since the start ("counts ...")
//   to the driver (stdout):   'F' a frame: receive time (u64 ns, the
//       monotonic clock), then the frame less its length field;
//       'T' a text: "listening port=N", "connected", "disconnected pending=N",
//       "bad reason=...", "window ...", "error ...".
// Frame layout as tests/e2e/gameserver_peer.py reads it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kMaxFrame = 16u * 1024 * 1024;
constexpr uint32_t kPacketHead = 9;     // session u32, index u16, kind u8, head7, head8
constexpr uint8_t kClientKind = 1;
// A millisecond in which the thread ran or waited to run for at least this
// share counts as inside a pass; its idle wake-ups stay far below it.
constexpr double kBusyShare = 0.08;
// A pass starts no sooner than this after the pass before it.
constexpr uint64_t kPassSpacingNs = 30000000;
// The kernel adds a running thread's time to these figures at its clock
// ticks (4 ms here) and when it stops running, so a pass shows as bursts a
// tick apart: busy milliseconds less than this many idle ones apart are one
// pass.
constexpr int kPassGapMs = 5;

uint64_t NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t n = fd == 1 ? write(fd, p, size) : send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0)
    {
        ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class Driver
{
public:
    void Message(char type, const void* a, size_t an, const void* b = nullptr, size_t bn = 0)
    {
        unsigned char head[5];
        head[0] = static_cast<unsigned char>(type);
        const uint32_t len = static_cast<uint32_t>(an + bn);
        std::memcpy(head + 1, &len, 4);
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!WriteAll(1, head, 5) || !WriteAll(1, a, an) || (bn && !WriteAll(1, b, bn)))
            std::_Exit(0); // the driver is gone
    }
    void Text(const std::string& text) { Message('T', text.data(), text.size()); }

private:
    std::mutex m_Lock;
};

Driver g_Driver;

struct Counters
{
    std::atomic<uint64_t> Bytes{0};        // every byte the map server sent
    std::atomic<uint64_t> Frames{0};
    std::atomic<uint64_t> ClientFrames{0}; // records to clients
    std::atomic<uint64_t> ClientBytes{0};
    std::atomic<uint64_t> Moves{0};        // of them, walks shown (5, 1)
    std::atomic<uint64_t> Appears{0};      // players shown (4, 52)
};
Counters g_Count;

// The passes of the logic thread, as described at the top.
class PassTimer
{
public:
    void Start(int pid, int tid)
    {
        char path[96];
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, tid);
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            g_Driver.Text(std::string("error sample cannot open ") + path);
            return;
        }
        std::thread([this, fd] { Run(fd); }).detach();
        g_Driver.Text("ok sample");
    }

    void Begin()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Runs.clear();
        m_CoreRuns.clear();
        m_Busy = 0;
        m_Between = 0;
        m_Held = {};
        m_Window = true;
    }

    // Count, median, 99th percentile, longest (ms), over 33.3 ms, over
    // 100 ms, and the milliseconds spent in passes.
    std::string End()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        CountHeld();
        m_Held = {};
        m_Window = false;
        std::vector<double> runs = m_Runs;
        std::vector<double> core = m_CoreRuns;
        std::sort(runs.begin(), runs.end());
        std::sort(core.begin(), core.end());
        auto of = [](const std::vector<double>& v, double q) {
            if (v.empty())
                return 0.0;
            size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
            return v[std::min(i, v.size() - 1)];
        };
        auto at = [&](double q) { return of(runs, q); };
        const auto over = [&](double ms) { return std::count_if(runs.begin(), runs.end(), [ms](double r) { return r > ms; }); };
        char text[384];
        std::snprintf(text, sizeof text,
                      "passes=%zu pass_median=%.3f pass_p99=%.3f pass_max=%.3f passes_over_33=%td passes_over_100=%td "
                      "pass_busy_ms=%.1f between_passes=%" PRIu64 " core_median=%.3f core_p99=%.3f core_max=%.3f",
                      runs.size(), at(0.5), at(0.99), runs.empty() ? 0.0 : runs.back(), over(1000.0 / 30), over(100.0),
                      m_Busy, m_Between, of(core, 0.5), of(core, 0.99), core.empty() ? 0.0 : core.back());
        return text;
    }

private:
    static bool Read(int fd, uint64_t& active, uint64_t& onCore)
    {
        char buf[128];
        ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
        if (n <= 0)
            return false;
        buf[n] = 0;
        unsigned long long run = 0, wait = 0;
        if (std::sscanf(buf, "%llu %llu", &run, &wait) != 2)
            return false;
        active = run + wait;
        onCore = run;
        return true;
    }

    void Run(int fd)
    {
        uint64_t last = 0, lastCore = 0;
        if (!Read(fd, last, lastCore))
            return;
        uint64_t lastTime = NowNs();
        uint64_t prevActive = 0; // the millisecond before a pass: its start
        uint64_t prevCore = 0;
        bool inPass = false;
        int idle = 0;            // idle milliseconds since the pass's last busy one
        double passNs = 0, passCoreNs = 0, endNs = 0, endCoreNs = 0;
        uint64_t passStart = 0;
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (;;)
        {
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000)
            {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            uint64_t active = 0, onCore = 0;
            if (!Read(fd, active, onCore))
                break; // the thread has ended
            const uint64_t now = NowNs();
            const uint64_t delta = active - last;
            const uint64_t coreDelta = onCore - lastCore;
            lastCore = onCore;
            const double share = static_cast<double>(delta) / static_cast<double>(std::max<uint64_t>(now - lastTime, 1));
            last = active;
            lastTime = now;
            if (share >= kBusyShare)
            {
                if (!inPass)
                {
                    passNs = static_cast<double>(prevActive);
                    passCoreNs = static_cast<double>(prevCore);
                    passStart = now;
                }
                inPass = true;
                idle = 0;
                passNs += static_cast<double>(delta);
                passCoreNs += static_cast<double>(coreDelta);
                endNs = passNs;
                endCoreNs = passCoreNs;
            }
            else if (inPass)
            {
                passNs += static_cast<double>(delta);
                passCoreNs += static_cast<double>(coreDelta);
                if (++idle == 1)
                {
                    // The millisecond after holds the pass's end.
                    endNs = passNs;
                    endCoreNs = passCoreNs;
                }
                if (idle >= kPassGapMs)
                {
                    inPass = false;
                    Close(passStart, endNs, endCoreNs);
                }
            }
            prevActive = delta;
            prevCore = coreDelta;
        }
        close(fd);
    }

    // A stretch that starts within a frame interval of the pass held is the
    // thread's work between passes, or the pass itself where the stretch held
    // was that work: the thread moves packets on every few milliseconds, and
    // one of those stretches may come a frame after the last pass, just before
    // the next one. Of the two, the longer is the pass.
    void Close(uint64_t start, double ns, double coreNs)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Held.Ns >= 0 && start - m_Held.Start < kPassSpacingNs)
        {
            if (m_Window)
                ++m_Between;
            if (ns > m_Held.Ns)
                m_Held = {start, ns, coreNs};
            return;
        }
        CountHeld();
        m_Held = {start, ns, coreNs};
    }

    // Counts the pass held, when the window is open.
    void CountHeld()
    {
        if (m_Window && m_Held.Ns >= 0)
        {
            m_Runs.push_back(m_Held.Ns / 1e6);
            m_CoreRuns.push_back(m_Held.CoreNs / 1e6);
            m_Busy += m_Held.Ns / 1e6;
        }
    }

    struct Stretch
    {
        uint64_t Start = 0;
        double Ns = -1; // -1: none held
        double CoreNs = 0;
    };
    // The last pass, held until it is known that no longer stretch of the
    // same frame follows it.
    Stretch m_Held;
    std::mutex m_Lock;
    std::vector<double> m_Runs;     // wall time of each pass
    std::vector<double> m_CoreRuns; // of it, time on a core
    double m_Busy = 0;
    uint64_t m_Between = 0; // stretches between passes
    bool m_Window = false;
};
PassTimer g_Passes;

std::mutex g_ConnLock;
int g_Conn = -1;

void Receive(int conn)
{
    std::vector<unsigned char> buf(4 << 20);
    size_t have = 0;
    for (;;)
    {
        if (buf.size() - have < 65536)
            buf.resize(buf.size() * 2);
        ssize_t n = recv(conn, buf.data() + have, buf.size() - have, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const uint64_t now = NowNs();
        g_Count.Bytes.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
        have += static_cast<size_t>(n);
        size_t at = 0;
        uint64_t frames = 0, clientFrames = 0, clientBytes = 0, moves = 0, appears = 0;
        std::string bad;
        while (have - at >= 5)
        {
            const uint32_t len = Le32(&buf[at]);
            const uint8_t type = buf[at + 4];
            if (len < 1 || len > kMaxFrame)
                bad = "length " + std::to_string(len);
            else if (type > 1)
                bad = "unknown frame type " + std::to_string(type);
            else if (type == 0 && len < 1 + kPacketHead)
                bad = "packet frame length " + std::to_string(len) + " shorter than its header";
            if (!bad.empty() || have - at < 4 + static_cast<size_t>(len))
                break;
            const unsigned char* body = &buf[at + 4];
            ++frames;
            if (type == 0 && body[1 + 6] == kClientKind)
            {
                ++clientFrames;
                clientBytes += 4 + len;
                const unsigned char* data = body + 1 + kPacketHead;
                if (len >= 1 + kPacketHead + 2)
                {
                    moves += data[0] == 5 && data[1] == 1;
                    appears += data[0] == 4 && data[1] == 52;
                }
            }
            else
            {
                g_Driver.Message('F', &now, sizeof now, body, len);
            }
            at += 4 + len;
        }
        g_Count.Frames.fetch_add(frames, std::memory_order_relaxed);
        g_Count.ClientFrames.fetch_add(clientFrames, std::memory_order_relaxed);
        g_Count.ClientBytes.fetch_add(clientBytes, std::memory_order_relaxed);
        g_Count.Moves.fetch_add(moves, std::memory_order_relaxed);
        g_Count.Appears.fetch_add(appears, std::memory_order_relaxed);
        if (!bad.empty())
        {
            g_Driver.Text("bad reason=" + bad);
            shutdown(conn, SHUT_RDWR);
            have = 0;
            break;
        }
        std::memmove(buf.data(), buf.data() + at, have - at);
        have -= at;
    }
    {
        std::lock_guard<std::mutex> lock(g_ConnLock);
        if (g_Conn == conn)
            g_Conn = -1;
    }
    close(conn);
    g_Driver.Text("disconnected pending=" + std::to_string(have));
}

void Serve(int listener)
{
    for (;;)
    {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        int conn = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (conn < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        int one = 1;
        setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        {
            std::lock_guard<std::mutex> lock(g_ConnLock);
            g_Conn = conn;
        }
        char addr[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &peer.sin_addr, addr, sizeof addr);
        g_Driver.Text(std::string("connected peer=") + addr + ":" + std::to_string(ntohs(peer.sin_port)));
        std::thread(Receive, conn).detach();
    }
}

struct Window
{
    uint64_t Start = 0, Bytes = 0, Frames = 0, ClientFrames = 0, ClientBytes = 0, Moves = 0, Appears = 0;
    void Take()
    {
        Start = NowNs();
        Bytes = g_Count.Bytes.load();
        Frames = g_Count.Frames.load();
        ClientFrames = g_Count.ClientFrames.load();
        ClientBytes = g_Count.ClientBytes.load();
        Moves = g_Count.Moves.load();
        Appears = g_Count.Appears.load();
    }
};

void Command(const std::string& text, Window& window)
{
    if (text.rfind("sample ", 0) == 0)
    {
        int pid = 0, tid = 0;
        if (std::sscanf(text.c_str() + 7, "%d %d", &pid, &tid) != 2)
            g_Driver.Text("error sample wants PID TID");
        else
            g_Passes.Start(pid, tid);
    }
    else if (text == "begin")
    {
        window.Take();
        g_Passes.Begin();
        g_Driver.Text("ok begin");
    }
    else if (text == "counts")
    {
        Window now;
        now.Take();
        char line[256];
        std::snprintf(line, sizeof line,
                      "counts bytes=%" PRIu64 " frames=%" PRIu64 " client_frames=%" PRIu64 " moves_shown=%" PRIu64
                      " appears=%" PRIu64,
                      now.Bytes, now.Frames, now.ClientFrames, now.Moves, now.Appears);
        g_Driver.Text(line);
    }
    else if (text == "end")
    {
        Window end;
        end.Take();
        char line[512];
        std::snprintf(line, sizeof line,
                      "window seconds=%.3f bytes=%" PRIu64 " frames=%" PRIu64 " client_frames=%" PRIu64
                      " client_bytes=%" PRIu64 " moves_shown=%" PRIu64 " appears=%" PRIu64 " ",
                      static_cast<double>(end.Start - window.Start) / 1e9, end.Bytes - window.Bytes,
                      end.Frames - window.Frames, end.ClientFrames - window.ClientFrames,
                      end.ClientBytes - window.ClientBytes, end.Moves - window.Moves, end.Appears - window.Appears);
        g_Driver.Text(line + g_Passes.End());
    }
    else
    {
        g_Driver.Text("error unknown command " + text);
    }
}
} // namespace

int main()
{
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
    {
        std::fprintf(stderr, "gs_relay: cannot listen on 127.0.0.1: %s\n", std::strerror(errno));
        return 1;
    }
    g_Driver.Text("listening port=" + std::to_string(ntohs(addr.sin_port)));
    std::thread(Serve, listener).detach();

    Window window;
    std::vector<char> payload;
    for (;;)
    {
        unsigned char head[5];
        if (!ReadAll(0, head, 5))
            break;
        const uint32_t len = Le32(head + 1);
        payload.resize(len);
        if (len && !ReadAll(0, payload.data(), len))
            break;
        if (head[0] == 'S')
        {
            std::lock_guard<std::mutex> lock(g_ConnLock);
            if (g_Conn < 0 || !WriteAll(g_Conn, payload.data(), len))
                g_Driver.Text("error send failed");
        }
        else if (head[0] == 'C')
        {
            Command(std::string(payload.data(), len), window);
        }
        else
        {
            g_Driver.Text("error unknown message type");
        }
    }
    shutdown(listener, SHUT_RDWR);
    close(listener);
    return 0;
}
