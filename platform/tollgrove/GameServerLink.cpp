#include "GameServerLink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <linux/futex.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#include "FrameReader.h"
#include "FrameWriter.h"
#include "PackRecorder.h"
#include "foundation/GameProcessEntries.h"
#include "foundation/LogFront.h"
#include "posix/ServerThread.h"

namespace tollgrove
{
namespace
{
// How long one connection attempt may take before it counts as failed.
constexpr int kConnectTimeoutMs = 5000;
// How long Close waits for queued frames to go out.
constexpr auto kCloseFlushWait = std::chrono::milliseconds(2000);
constexpr size_t kReceiveChunk = 64 * 1024;
// A receive queue that keeps filling up is reported at most this often.
constexpr auto kPauseLogInterval = std::chrono::seconds(60);
// A batch that holds this much goes to the send queue at once: it bounds the
// memory and the delay of a long batch.
constexpr size_t kBatchFlushBytes = 256 * 1024;
// The room a batch starts with: a full batch fits without growing again.
constexpr size_t kBatchRoom = kBatchFlushBytes + 16 * 1024;
// The frames of one record for many sessions are copied from a run of its
// first frames of about this size, which stays in the nearest cache.
constexpr size_t kFrameRunBytes = 4096;
// The most blocks one gathered write takes.
constexpr size_t kMostGathered = IOV_MAX;
// How long the send thread waits for room in the socket before it looks
// whether the peer has stalled.
constexpr int kRoomWaitMs = 100;
// How often the end of a connection looks whether the GameServer has
// acknowledged what the socket holds: an acknowledgement wakes no poll.
constexpr int kLingerLookMs = 10;

// Writes the frames of one record for `n` sessions, `frameSize` bytes each,
// at `out`: the first frame is made whole once, copied in a few long copies
// (the frames made so far doubled up to a run, then the run over and over)
// instead of one short copy a session, and each frame then gets its
// session's address. Every frame is alike until then, so any of the first
// ones made serve as the source.
void WriteFrames(uint8_t* out, size_t frameSize, const uint8_t (&prefix)[kMaxFramePrefix], const char* data,
                 size_t size, const SessionAddress* sessions, size_t n)
{
    std::memcpy(out, prefix, kMaxFramePrefix);
    if (size > 0)
        std::memcpy(out + kMaxFramePrefix, data, size);
    const size_t run = std::max<size_t>(1, kFrameRunBytes / frameSize);
    for (size_t made = 1; made < n;)
    {
        const size_t k = std::min({made, run, n - made});
        std::memcpy(out + made * frameSize, out, k * frameSize);
        made += k;
    }
    for (size_t i = 0; i < n; ++i, out += frameSize)
        SetFrameAddress(out, sessions[i].SessionID, sessions[i].Index);
}

// A connected socket to address:port, or -1.
int OpenSocket(const char* address, int port)
{
    if (!address || !*address || port <= 0 || port > 65535)
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    if (getaddrinfo(address, std::to_string(port).c_str(), &hints, &list) != 0)
        return -1;
    int result = -1;
    for (addrinfo* ai = list; ai && result < 0; ai = ai->ai_next)
    {
        int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd < 0)
            continue;
        bool ok = connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS)
        {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            ok = poll(&p, 1, kConnectTimeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
                 err == 0;
        }
        if (ok)
        {
            int flags = fcntl(fd, F_GETFL);
            ok = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
        }
        if (!ok)
        {
            close(fd);
            continue;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        result = fd;
    }
    freeaddrinfo(list);
    return result;
}

using SteadyClock = std::chrono::steady_clock;

SteadyClock::rep Ticks(SteadyClock::time_point t)
{
    return t.time_since_epoch().count();
}

SteadyClock::time_point FromTicks(SteadyClock::rep ticks)
{
    return SteadyClock::time_point(SteadyClock::duration(ticks));
}

std::string ErrnoText(int err)
{
    char buf[128];
    return strerror_r(err, buf, sizeof buf);
}

// The bytes the socket has sent that the GameServer has not acknowledged
// yet, the end included once sent; 0 once the connection has failed, as
// they can no longer arrive.
uint64_t SentUnacknowledged(int fd)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) == 0 && info.tcpi_state == TCP_CLOSE)
        return 0;
    int held = 0;
    int unsent = 0;
    if (ioctl(fd, SIOCOUTQ, &held) != 0 || ioctl(fd, SIOCOUTQNSD, &unsent) != 0 || held <= unsent)
        return 0;
    return static_cast<uint64_t>(held - unsent);
}

// The segments the socket has sent again, in all; 0 when it cannot tell.
uint32_t SentAgain(int fd)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
        return 0;
    return info.tcpi_total_retrans;
}

// How long a socket whose retransmission interval is capped may go on
// sending again unanswered before the kernel gives it up: about what it
// allows with the interval uncapped.
constexpr unsigned int kGiveUpAfterTheCut = 15 * 60 * 1000;

// The socket option that caps a socket's retransmission interval (Linux 6.15
// on; the system's headers may be older). An older kernel refuses it and the
// interval goes on doubling up to the kernel's own cap.
#ifndef TCP_RTO_MAX_MS
#define TCP_RTO_MAX_MS 44
#endif

// Caps the socket's pacing rate so low that it starts one more segment at
// most: what it has sent may be acknowledged (or sent again), nothing new
// goes out. The kernel paces none of a connection's first 10 data segments:
// until it has sent them, the socket goes on sending what it holds up to the
// 10th. The socket sends what it has sent again at most kSettleRetransmitMax
// apart from then on, once the timer already armed has fired: acknowledgements
// lost for a while are answered soon after they flow again.
void StopNewSegments(int fd)
{
    const uint64_t slowest = 1;
    setsockopt(fd, SOL_SOCKET, SO_MAX_PACING_RATE, &slowest, sizeof slowest);
    const int retransmitMaxMs = static_cast<int>(kSettleRetransmitMax.count());
    if (setsockopt(fd, IPPROTO_TCP, TCP_RTO_MAX_MS, &retransmitMaxMs, sizeof retransmitMaxMs) == 0)
    {
        // With the interval capped, the kernel gives the connection up after
        // its usual count of segments sent again, some 14 s after the first:
        // one whose acknowledgements were lost from some seconds before the
        // cut would fail within the wait, before a loss that ends in it
        // could be answered. Its time to give up is set past any wait.
        const unsigned int giveUpMs = kGiveUpAfterTheCut;
        setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &giveUpMs, sizeof giveUpMs);
    }
}
} // namespace

GameServerLink::GameServerLink(std::string name) : m_Name(std::move(name))
{
    m_Stats.SendBudget = kDefaultLinkBudgetBytes;
    m_SendBudget = kDefaultLinkBudgetBytes;
    m_Stats.ReceiveBudget = kDefaultLinkBudgetBytes;
}

GameServerLink::~GameServerLink()
{
    Close();
}

void GameServerLink::SetDisconnectCallback(GameServerDisconnectFunc func)
{
    m_Disconnect.store(func);
}

void GameServerLink::SetBudgets(size_t sendBytes, size_t receiveBytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (sendBytes > 0)
    {
        m_Stats.SendBudget = sendBytes;
        m_SendBudget = sendBytes;
    }
    if (receiveBytes > 0)
        m_Stats.ReceiveBudget = receiveBytes;
    m_SendHeldPeak = m_Send.HeldBytes();
    m_Stats.ReceiveHeldPeak = m_Recv.HeldBytes();
    // A paused receive thread may have room now.
    m_Cv.notify_all();
}

bool GameServerLink::OnReceiveThread()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RecvThreadId == std::this_thread::get_id();
}

bool GameServerLink::Connect(const char* address, int port)
{
    if (OnReceiveThread())
    {
        GetLog()->Error("%s link: Connect called from the disconnect handler is refused", m_Name.c_str());
        return false;
    }
    std::lock_guard<std::mutex> connectLock(m_ConnectLock);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Connected)
            return true;
    }
    // The threads of an earlier connection have finished or are finishing.
    JoinReceiveThread();
    int fd = OpenSocket(address, port);
    if (fd < 0)
        return false;
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
    {
        close(fd);
        return false;
    }
    const uint64_t connection = m_Connection + 1;
    {
        std::lock_guard<std::mutex> lock(m_UnsentLock);
        // What a send queued as the last connection ended belongs to it.
        SettleStopped();
        m_SendStopped = false;
        m_TrackConnection = connection;
        m_AckedBytes = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Fd = fd;
        m_WakeFd = wakeFd;
        m_Connection = connection;
        m_Written = 0;
        m_EndQueued = false;
        m_Connected = true;
        m_Closing = false;
        m_OrderedEnd = false;
        m_SendOpen = true;
        m_RecvPaused = false;
        m_SendThread = ServerThread::Start(m_Name + "Send", [this, fd] { SendLoop(fd); });
        m_RecvThread = ServerThread::Start(m_Name + "Recv", [this, fd, wakeFd] { ReceiveLoop(fd, wakeFd); });
        m_RecvThreadId = m_RecvThread.get_id();
    }
    GetLog()->Info("%s link: connected to %s:%d", m_Name.c_str(), address, port);
    return true;
}

void GameServerLink::BeginClosing()
{
    if (m_Closing)
        return;
    m_Closing = true;
    m_SendOpen = false;
    if (m_Fd >= 0 && !m_OrderedEnd)
        StopNewSegments(m_Fd);
    // The sending side only: see the header. A connection that has failed
    // already queues no end.
    if (m_Fd >= 0 && shutdown(m_Fd, SHUT_WR) == 0)
        m_EndQueued = true;
    if (m_WakeFd >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_WakeFd, &one, sizeof one);
    }
    m_Cv.notify_all();
    WakeWriter();
}

void GameServerLink::Close()
{
    // What this thread has gathered goes out with the rest.
    const bool batching = IsBatching();
    if (batching)
        FlushBatch();
    if (OnReceiveThread())
    {
        // From the disconnect handler: the connection is ending already.
        std::lock_guard<std::mutex> lock(m_Lock);
        BeginClosing();
        return;
    }
    std::lock_guard<std::mutex> connectLock(m_ConnectLock);
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (m_Connected)
        {
            // A batch that another thread is gathering (a pass under way) is
            // part of what is queued: it is waited for like the rest.
            const auto until = std::chrono::steady_clock::now() + kCloseFlushWait;
            ++m_CloseWaiters;
            m_Cv.wait_until(lock, until, [this, batching] {
                return batching || !m_Connected || m_BatchThread.load() == std::thread::id();
            });
            m_Cv.wait_until(lock, until, [this] { return !m_Connected || m_Send.Frames() == 0; });
            --m_CloseWaiters;
            // A cut under way stays one: it sends nothing new.
            if (!m_Closing)
                m_OrderedEnd = true;
            BeginClosing();
        }
    }
    JoinReceiveThread();
}

void GameServerLink::JoinReceiveThread()
{
    if (m_RecvThread.joinable())
        m_RecvThread.join();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RecvThreadId = std::thread::id();
}

bool GameServerLink::IsClosing()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Closing;
}

bool GameServerLink::IsConnected()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Connected;
}

bool GameServerLink::QueueFrame(uint8_t type, const FrameHead& head, const char* data, size_t size, bool batched,
                                bool tracked, uint32_t writer)
{
    // Numbered and copied first: whatever becomes of the frame, the packet is
    // found until it is settled.
    const uint64_t number = tracked ? Track(head, data, size, writer) : 0;
    uint8_t prefix[kMaxFramePrefix];
    size_t prefixSize = EncodeFramePrefix(type, head, size, prefix);
    if (prefixSize == 0)
    {
        GetLog()->Error("%s link: a %s of %zu bytes is too long for a frame; not sent", m_Name.c_str(),
                        type == kFramePacket ? "packet" : "record", size);
        if (number > 0)
            KeepTracked(number);
        return false;
    }
    const size_t frameSize = prefixSize + size;
    auto fill = [&](uint8_t* frame) {
        std::memcpy(frame, prefix, prefixSize);
        if (size > 0)
            std::memcpy(frame + prefixSize, data, size);
    };
    if (batched)
    {
        fill(GrowBatch(1, frameSize));
        if (number > 0)
            m_BatchMarks.push_back(FrameMark{m_Batch.size(), number});
        return true;
    }
    if (!m_SendOpen.load())
    {
        if (number > 0)
            KeepTracked(number);
        return false;
    }
    const auto now = SteadyClock::now();
    const size_t heldAfter = number > 0 ? m_Send.HeldAfterMarked(frameSize) : m_Send.HeldAfterAppend(frameSize);
    if (const SendRefusal why = RefuseOverBudget(heldAfter, now); why != SendRefusal::None)
    {
        RefuseSend(why);
        if (number > 0)
            KeepTracked(number);
        return false;
    }
    if (m_Send.HeldBytes() == 0)
        m_LastTaken = Ticks(now);
    if (number > 0)
        m_Send.AppendMarked(frameSize, number, fill);
    else
        m_Send.Append(frameSize, 1, fill);
    NoteSendHeld();
    WakeWriter();
    return true;
}

void GameServerLink::RefuseSend(SendRefusal why)
{
    size_t held = 0;
    size_t budget = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The connection ended meanwhile: refused as any send then is.
        if (!m_Connected || m_Closing)
            return;
        held = m_Send.HeldBytes();
        budget = m_SendBudget;
        ++m_Stats.SendsOverBudget;
        CloseOverBudget();
    }
    LogOverBudget(why, held, budget, "the send is refused and the connection closed");
}

void GameServerLink::NoteSendHeld()
{
    const size_t held = m_Send.HeldBytes();
    size_t peak = m_SendHeldPeak.load(std::memory_order_relaxed);
    while (held > peak && !m_SendHeldPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed))
    {
    }
}

void GameServerLink::WakeWriter()
{
    m_WriterWakes.fetch_add(1);
    if (m_WriterAsleep.load())
        syscall(SYS_futex, &m_WriterWakes, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void GameServerLink::SleepUntilWoken()
{
    // A send that comes after `seen` is read either finds the thread asleep
    // and wakes it, or has changed the count, which the futex then refuses to
    // sleep on.
    const uint32_t seen = m_WriterWakes.load();
    m_WriterAsleep = true;
    if (m_SendOpen.load() && !m_Send.HasWaiting())
        syscall(SYS_futex, &m_WriterWakes, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
    m_WriterAsleep = false;
}

SendRefusal GameServerLink::RefuseOverBudget(size_t heldAfter, std::chrono::steady_clock::time_point now)
{
    const size_t budget = m_SendBudget;
    if (m_Send.HeldBytes() == 0 || heldAfter <= budget)
        return SendRefusal::None;
    // Past the budget a burst is held as long as the GameServer keeps taking
    // bytes; one that has stopped would make the queue hold its traffic
    // without end.
    if (now - FromTicks(m_LastTaken) >= kStalledPeerCut)
        return SendRefusal::Stalled;
    if (heldAfter > kSendHeldLimitFactor * budget)
        return SendRefusal::OverLimit;
    return SendRefusal::None;
}

void GameServerLink::CloseOverBudget()
{
    ++m_Stats.ClosedOverBudget;
    BeginClosing();
}

void GameServerLink::LogOverBudget(SendRefusal why, size_t held, size_t budget, const char* what)
{
    if (why == SendRefusal::Stalled)
        GetLog()->Error("%s link: the GameServer has taken no bytes for %lld ms and the send queue holds %zu bytes, "
                        "past its budget of %zu bytes; %s",
                        m_Name.c_str(), static_cast<long long>(kStalledPeerCut.count()), held, budget, what);
    else
        GetLog()->Error("%s link: the send queue holds %zu bytes and would pass twice its budget of %zu bytes, as "
                        "the GameServer takes bytes slower than they are sent; %s",
                        m_Name.c_str(), held, budget, what);
}

void GameServerLink::BeginBatch()
{
    const std::thread::id me = std::this_thread::get_id();
    if (IsBatching())
    {
        ++m_BatchDepth;
        return;
    }
    std::thread::id none;
    if (m_BatchThread.compare_exchange_strong(none, me))
        m_BatchDepth = 1;
}

void GameServerLink::EndBatch()
{
    if (!IsBatching() || --m_BatchDepth > 0)
        return;
    FlushBatch();
    m_BatchThread.store(std::thread::id());
    // A Close on another thread may be waiting for the batch: it counts
    // itself before it looks at the batch, so it is either seen here or sees
    // the batch ended.
    if (m_CloseWaiters.load() > 0)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Cv.notify_all();
    }
}

uint8_t* GameServerLink::GrowBatch(size_t n, size_t frameSize)
{
    uint8_t* room = m_Batch.Grow(n * frameSize);
    // Only this thread changes the count; others read it under the link's lock.
    m_BatchFrames.store(m_BatchFrames.load(std::memory_order_relaxed) + static_cast<int>(n),
                        std::memory_order_relaxed);
    return room;
}

void GameServerLink::FlushBatchWhenFull()
{
    if (IsBatching() && m_Batch.size() >= kBatchFlushBytes)
        FlushBatch();
}

void GameServerLink::FlushBatch()
{
    if (m_Batch.empty())
        return;
    // The batch goes to the send queue whole, or, when the connection is gone
    // or closed now at the budget, none of it does.
    const int frames = m_BatchFrames.load(std::memory_order_relaxed);
    bool queued = false;
    if (m_SendOpen.load())
    {
        const auto now = SteadyClock::now();
        if (const SendRefusal why = RefuseOverBudget(m_Send.HeldBytes() + m_Batch.capacity(), now);
            why != SendRefusal::None)
            RefuseSend(why);
        else
        {
            if (PackRecorder::Instance().AnyEnabled())
                RecordBatch();
            if (m_Send.HeldBytes() == 0)
                m_LastTaken = Ticks(now);
            // The next batch's room comes from a kept block when there is one,
            // so that it is ready before the next frame is written.
            m_Send.HandOver(m_Batch, frames, kBatchRoom, &m_BatchMarks);
            NoteSendHeld();
            queued = true;
            WakeWriter();
        }
    }
    m_BatchFrames.store(0, std::memory_order_relaxed);
    if (!queued)
    {
        m_BatchRefused.fetch_add(frames);
        if (!m_BatchMarks.empty())
            KeepTracked(m_BatchMarks);
    }
    m_BatchMarks.clear();
    m_Batch.clear();
    m_Batch.Reserve(kBatchRoom);
}

void GameServerLink::RecordBatch()
{
    for (size_t offset = 0; offset < m_Batch.size();)
    {
        const uint8_t* frame = m_Batch.data() + offset;
        const size_t body = DecodeU32(frame);
        const uint8_t type = frame[kLengthFieldSize];
        const uint8_t* rest = frame + kLengthFieldSize + 1;
        if (type == kFramePacket)
        {
            const FrameHead head = DecodeFrameHead(rest);
            PackRecorder::Instance().Record(m_Name, kRecordSent, &head,
                                            reinterpret_cast<const char*>(rest + kPacketHeadSize),
                                            body - 1 - kPacketHeadSize);
        }
        else
            PackRecorder::Instance().Record(m_Name, kRecordSent, nullptr, reinterpret_cast<const char*>(rest),
                                            body - 1);
        offset += kLengthFieldSize + body;
    }
}

bool GameServerLink::Filtered(uint8_t kind, const char* data, size_t size) const
{
    const UnsentPacketFilter filter = m_UnsentFilter.load(std::memory_order_relaxed);
    return filter && filter(kind, data, static_cast<int>(size));
}

bool GameServerLink::SendPacket(const FrameHead& head, const char* data, size_t size, uint32_t writer)
{
    return SendPacketFrame(head, data, size, Filtered(head.Kind, data, size), writer);
}

bool GameServerLink::SendPacketFrame(const FrameHead& head, const char* data, size_t size, bool tracked,
                                     uint32_t writer)
{
    // A batched frame is recorded when it goes to the send queue.
    const bool batched = IsBatching();
    if (!QueueFrame(kFramePacket, head, data, size, batched, tracked, writer))
        return false;
    if (!batched)
        PackRecorder::Instance().Record(m_Name, kRecordSent, &head, data, size);
    return true;
}

bool GameServerLink::SendRaw(const char* data, size_t size)
{
    const bool batched = IsBatching();
    if (!QueueFrame(kFrameRaw, FrameHead{}, data, size, batched, false))
        return false;
    if (!batched)
        PackRecorder::Instance().Record(m_Name, kRecordSent, nullptr, data, size);
    return true;
}

size_t GameServerLink::SendPacketToSessions(const FrameHead& head, const SessionAddress* sessions, size_t count,
                                            const char* data, size_t size)
{
    uint8_t prefix[kMaxFramePrefix];
    const size_t prefixSize = count > 0 ? EncodeFramePrefix(kFramePacket, head, size, prefix) : 0;
    // The filter reads the kind and the data only: one answer serves every
    // addressee.
    const bool tracked = count > 0 && Filtered(head.Kind, data, size);
    if (prefixSize == 0 || !IsBatching() || tracked)
    {
        // Outside a batch each frame takes the send queue's lock as it comes;
        // a frame too long is refused (and logged) for each addressee; a
        // packet the filter took goes as each addressee's own, numbered.
        size_t refused = 0;
        FrameHead each = head;
        for (size_t i = 0; i < count; ++i)
        {
            each.SessionID = sessions[i].SessionID;
            each.Index = sessions[i].Index;
            refused += SendPacketFrame(each, data, size, tracked) ? 0 : 1;
        }
        return refused;
    }
    // A packet frame's prefix is always the whole one: length, type, header.
    const size_t frameSize = kMaxFramePrefix + size;
    for (size_t done = 0; done < count;)
    {
        // As many frames as take the batch to its hand-over size, so that it
        // goes to the send queue where frame-by-frame sends would hand it on.
        const size_t room = m_Batch.size() < kBatchFlushBytes
                                ? (kBatchFlushBytes - m_Batch.size() + frameSize - 1) / frameSize
                                : 1;
        const size_t n = std::min(count - done, room);
        WriteFrames(GrowBatch(n, frameSize), frameSize, prefix, data, size, sessions + done, n);
        done += n;
        FlushBatchWhenFull();
    }
    return 0;
}

int GameServerLink::SendQueueCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Send.Frames() + m_BatchFrames.load(std::memory_order_relaxed);
}

int GameServerLink::ReceiveQueueCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RecvFrames;
}

LinkStats GameServerLink::Stats()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    LinkStats s = m_Stats;
    s.SendHeldPeak = m_SendHeldPeak;
    s.SendHeld = m_Send.HeldBytes();
    s.ReceiveHeld = m_Recv.HeldBytes();
    return s;
}

bool GameServerLink::PopReceived(WireFrame& out)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    uint8_t start[kLengthFieldSize + 1];
    if (m_RecvFrames == 0 || !m_Recv.Read(start, sizeof start))
        return false;
    size_t body = DecodeU32(start) - 1;
    out.Type = start[kLengthFieldSize];
    out.Head = FrameHead{};
    if (out.Type == kFramePacket)
    {
        uint8_t head[kPacketHeadSize];
        m_Recv.Read(head, sizeof head);
        out.Head = DecodeFrameHead(head);
        body -= kPacketHeadSize;
    }
    out.Data.resize(body);
    m_Recv.Read(out.Data.data(), body);
    --m_RecvFrames;
    if (m_RecvPaused)
        m_Cv.notify_all();
    return true;
}

void GameServerLink::PushReceived(const FrameHead& head, const char* data, size_t size)
{
    uint8_t prefix[kMaxFramePrefix];
    size_t prefixSize = EncodeFramePrefix(kFramePacket, head, size, prefix);
    if (prefixSize == 0)
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Recv.Append(prefix, prefixSize);
    if (size > 0)
        m_Recv.Append(data, size);
    ++m_RecvFrames;
    m_Stats.ReceiveHeldPeak = std::max(m_Stats.ReceiveHeldPeak, m_Recv.HeldBytes());
}

void GameServerLink::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Recv.Clear();
    m_RecvFrames = 0;
    m_Cv.notify_all();
}

void GameServerLink::SetUnsentFilter(UnsentPacketFilter filter)
{
    m_UnsentFilter.store(filter);
}

bool GameServerLink::PopUnsent(WireFrame& out)
{
    RefreshAcked();
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    SettleStopped();
    if (m_Unsent.empty())
        return false;
    out = std::move(m_Unsent.front());
    m_Unsent.pop_front();
    return true;
}

uint64_t GameServerLink::SettledFiltered()
{
    RefreshAcked();
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    SettleStopped();
    return m_Tracked.empty() ? m_TrackedCount.load() : m_Tracked.front().Number - 1;
}

uint64_t GameServerLink::Track(const FrameHead& head, const char* data, size_t size, uint32_t writer)
{
    Tracked t;
    t.Frame.Head = head;
    t.Frame.Data.assign(data, size);
    t.Frame.Writer = writer;
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    // Numbered under the lock that orders the list.
    const uint64_t number = m_TrackedCount.load(std::memory_order_relaxed) + 1;
    t.Number = number;
    t.Frame.Number = number;
    m_Tracked.push_back(std::move(t));
    m_TrackedCount.store(number);
    return number;
}

void GameServerLink::KeepTracked(uint64_t number)
{
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    MarkKept(number);
    PruneTracked();
}

void GameServerLink::KeepTracked(const std::vector<FrameMark>& marks)
{
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    for (const FrameMark& m : marks)
        MarkKept(m.Number);
    PruneTracked();
}

void GameServerLink::MarkKept(uint64_t number)
{
    if (Tracked* t = FindTracked(number); t && t->State == TrackState::Outstanding)
        t->State = TrackState::Kept;
}

GameServerLink::Tracked* GameServerLink::FindTracked(uint64_t number)
{
    // Settled ones leave from the front only, so the numbers follow one
    // another from there.
    if (m_Tracked.empty() || number < m_Tracked.front().Number)
        return nullptr;
    const uint64_t at = number - m_Tracked.front().Number;
    return at < m_Tracked.size() ? &m_Tracked[static_cast<size_t>(at)] : nullptr;
}

void GameServerLink::PruneTracked()
{
    while (!m_Tracked.empty() && m_Tracked.front().State != TrackState::Outstanding)
    {
        if (m_Tracked.front().State == TrackState::Kept)
            m_Unsent.push_back(std::move(m_Tracked.front().Frame));
        m_Tracked.pop_front();
    }
}

void GameServerLink::SettleAcked(uint64_t acked)
{
    // Acknowledged bytes stay acknowledged: a smaller answer is only a
    // rougher one.
    m_AckedBytes = std::max(m_AckedBytes, acked);
    for (Tracked& t : m_Tracked)
        if (t.State == TrackState::Outstanding && t.End != Tracked::kNotPlaced && t.End <= m_AckedBytes)
        {
            t.State = TrackState::Acknowledged;
            t.Frame = WireFrame{};
        }
    PruneTracked();
}

size_t GameServerLink::KeepOutstanding()
{
    size_t kept = 0;
    for (Tracked& t : m_Tracked)
        if (t.State == TrackState::Outstanding)
        {
            t.State = TrackState::Kept;
            ++kept;
        }
    PruneTracked();
    return kept;
}

void GameServerLink::SettleStopped()
{
    if (!m_SendStopped)
        return;
    KeepOutstanding();
    if (m_Send.HasWaiting())
        SweepSendQueue();
}

uint64_t GameServerLink::AckedBytes(int fd) const
{
    // What the send thread counts comes after the bytes are in the socket:
    // read first, it can only leave bytes out. So can the end, read as not
    // queued when it is.
    const uint64_t written = m_Written.load(std::memory_order_acquire);
    const bool endQueued = m_EndQueued.load();
    // Bytes written and not yet acknowledged, and the end once queued: it is
    // the last of them, so it is among them while any is (after a reset,
    // those the reset threw away still count).
    int held = 0;
    if (ioctl(fd, SIOCOUTQ, &held) != 0 || held < 0)
        return 0;
    const uint64_t unacknowledged = static_cast<uint64_t>(held) - (endQueued && held > 0 ? 1 : 0);
    if (unacknowledged > written)
        return 0;
    return written - unacknowledged;
}

void GameServerLink::RefreshAcked()
{
    {
        std::lock_guard<std::mutex> lock(m_UnsentLock);
        if (m_Tracked.empty() || m_TrackConnection == 0)
            return;
    }
    uint64_t connection = 0;
    uint64_t acked = 0;
    {
        // The socket stays open while the lock is held.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Fd < 0)
            return;
        connection = m_Connection;
        acked = AckedBytes(m_Fd);
    }
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    if (connection == m_TrackConnection)
        SettleAcked(acked);
}

uint64_t GameServerLink::PlaceMarked(int fd, const SendBlock* first, uint64_t taken)
{
    uint64_t next = taken;
    bool marked = false;
    for (const SendBlock* b = first; b; b = b->Next)
    {
        marked = marked || !b->Marks.empty();
        next += b->Bytes.size();
    }
    if (!marked)
        return next;
    // The lock is taken anyway: what the GameServer has acknowledged so far
    // is settled with it.
    const uint64_t acked = AckedBytes(fd);
    std::lock_guard<std::mutex> lock(m_UnsentLock);
    for (const SendBlock* b = first; b; taken += b->Bytes.size(), b = b->Next)
        for (const FrameMark& m : b->Marks)
            if (Tracked* t = FindTracked(m.Number); t && t->State == TrackState::Outstanding)
                t->End = taken + m.End;
    SettleAcked(acked);
    return next;
}

int GameServerLink::SweepSendQueue()
{
    SendBlockList blocks;
    const size_t written = m_Writing.empty() ? 0 : m_WritingOffset;
    while (SendBlock* b = m_Writing.PopFront())
        blocks.PushBack(b);
    m_WritingOffset = 0;
    m_Send.TakeWaiting(blocks);
    int unwritten = 0;
    for (SendBlock* b = blocks.front(); b; b = b->Next)
        unwritten += b == blocks.front() && written > 0 ? CountUnwritten(b->Bytes.data(), b->Bytes.size(), written)
                                                        : b->Frames;
    m_Send.GiveBack(blocks);
    blocks.Clear();
    return unwritten;
}

int GameServerLink::CountUnwritten(const uint8_t* bytes, size_t size, size_t written)
{
    int unwritten = 0;
    for (size_t at = 0; at + kLengthFieldSize < size;)
    {
        const size_t end = at + kLengthFieldSize + DecodeU32(bytes + at);
        if (end > size)
            break;
        // A frame written in part is not written: the GameServer drops a
        // frame cut short.
        if (end > written)
            ++unwritten;
        at = end;
    }
    return unwritten;
}

void GameServerLink::LogThreadFailure(const char* thread, const char* what)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        ++m_Stats.ThreadFailures;
    }
    GetLog()->Error("%s link: the %s thread failed: %s; closing the connection", m_Name.c_str(), thread, what);
}

void GameServerLink::SendLoop(int fd)
{
    try
    {
        SendFrames(fd);
        return;
    }
    catch (const std::exception& e)
    {
        LogThreadFailure("send", e.what());
    }
    catch (...)
    {
        LogThreadFailure("send", "an exception of unknown type");
    }
    // The receive thread sees the shutdown and ends the connection.
    std::lock_guard<std::mutex> lock(m_Lock);
    BeginClosing();
}

void GameServerLink::SendFrames(int fd)
{
    // The blocks being written, the first `offset` bytes of the first one
    // already out (members: what is left of them when the thread ends is
    // swept), and those written whole, to be given back.
    SendBlockList& writing = m_Writing;
    size_t& offset = m_WritingOffset;
    SendBlockList written;
    std::vector<iovec> gather;
    gather.reserve(kMostGathered);
    // Where the next block taken starts in the connection's bytes.
    uint64_t taken = 0;
    for (;;)
    {
        if (!m_SendOpen.load())
            return;
        // What was handed over meanwhile joins this write.
        const SendBlock* const last = writing.back();
        m_Send.TakeWaiting(writing);
        if (const SendBlock* fresh = last ? last->Next : writing.front())
            taken = PlaceMarked(fd, fresh, taken);
        if (writing.empty())
        {
            SleepUntilWoken();
            continue;
        }
        gather.clear();
        for (SendBlock* b = writing.front(); b && gather.size() < kMostGathered; b = b->Next)
        {
            const size_t skip = b == writing.front() ? offset : 0;
            gather.push_back(iovec{const_cast<uint8_t*>(b->Bytes.data()) + skip, b->Bytes.size() - skip});
        }
        msghdr msg{};
        msg.msg_iov = gather.data();
        msg.msg_iovlen = gather.size();
        ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!WaitForRoom(fd))
                return;
            continue;
        }
        if (n <= 0)
        {
            const int err = errno;
            bool closing = false;
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                closing = m_Closing;
                // The receive thread sees the shutdown and ends the connection.
                BeginClosing();
            }
            if (!closing)
                GetLog()->Error("%s link: send failed: %s; closing the connection", m_Name.c_str(),
                                ErrnoText(err).c_str());
            return;
        }
        m_Written.store(m_Written.load(std::memory_order_relaxed) + static_cast<uint64_t>(n),
                        std::memory_order_release);
        m_LastTaken = Ticks(SteadyClock::now());
        for (size_t left = static_cast<size_t>(n); left > 0;)
        {
            const size_t rest = writing.front()->Bytes.size() - offset;
            if (left < rest)
            {
                offset += left;
                break;
            }
            left -= rest;
            offset = 0;
            written.PushBack(writing.PopFront());
        }
        if (written.empty())
            continue;
        m_Send.GiveBack(written);
        // The blocks not kept for reuse are freed by this thread.
        written.Clear();
        // A Close waiting for the queue to empty counts itself before it
        // looks at the queue, so it is either seen here or sees it empty.
        if (m_Send.Frames() == 0 && m_CloseWaiters.load() > 0)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Cv.notify_all();
        }
    }
}

bool GameServerLink::WaitForRoom(int fd)
{
    pollfd p{fd, POLLOUT, 0};
    // Room, an error or the connection's end: the next write tells which.
    if (poll(&p, 1, kRoomWaitMs) != 0)
        return true;
    size_t held = 0;
    size_t budget = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closing || m_Send.HeldBytes() <= m_SendBudget ||
            SteadyClock::now() - FromTicks(m_LastTaken) < kStalledPeerCut)
            return true;
        held = m_Send.HeldBytes();
        budget = m_SendBudget;
        CloseOverBudget();
    }
    LogOverBudget(SendRefusal::Stalled, held, budget, "the connection is closed");
    return false;
}

bool GameServerLink::QueueReceived(const uint8_t* wire, size_t size)
{
    auto fits = [&] { return m_Recv.Size() == 0 || m_Recv.HeldAfter(size) <= m_Stats.ReceiveBudget; };
    size_t budget = 0;
    bool report = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closing)
            return false;
        if (!fits())
        {
            m_RecvPaused = true;
            ++m_Stats.ReceivePauses;
            budget = m_Stats.ReceiveBudget;
            auto now = std::chrono::steady_clock::now();
            report = m_Stats.ReceivePauses == 1 || now - m_LastPauseLog >= kPauseLogInterval;
            if (report)
                m_LastPauseLog = now;
        }
    }
    if (report)
        GetLog()->Warning("%s link: the receive queue is at its budget of %zu bytes; reading stops until the "
                          "game logic takes packets",
                          m_Name.c_str(), budget);
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Cv.wait(lock, [&] { return m_Closing || fits(); });
    m_RecvPaused = false;
    if (m_Closing)
        return false;
    m_Recv.Append(wire, size);
    ++m_RecvFrames;
    m_Stats.ReceiveHeldPeak = std::max(m_Stats.ReceiveHeldPeak, m_Recv.HeldBytes());
    return true;
}

void GameServerLink::ReceiveLoop(int fd, int wakeFd)
{
    try
    {
        ReceiveFrames(fd, wakeFd);
    }
    catch (const std::exception& e)
    {
        LogThreadFailure("receive", e.what());
    }
    catch (...)
    {
        LogThreadFailure("receive", "an exception of unknown type");
    }
    EndConnection(fd);
}

void GameServerLink::ReceiveFrames(int fd, int wakeFd)
{
    FrameReader reader;
    std::vector<uint8_t> buf(kReceiveChunk);
    for (;;)
    {
        ssize_t n = recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            // Nothing to read: wait for bytes, or for the end of the
            // connection begun on another thread, which leaves the reading
            // side open and so cannot wake this one through the socket.
            pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            if (poll(p, 2, -1) < 0 && errno != EINTR)
                n = -1;
            else if (p[1].revents != 0)
                return;
            else
                continue;
        }
        if (n < 0)
        {
            const int err = errno;
            if (!IsClosing())
                GetLog()->Error("%s link: receive failed: %s; closing the connection", m_Name.c_str(),
                                ErrnoText(err).c_str());
            return;
        }
        if (n == 0)
        {
            if (reader.Pending() > 0)
            {
                m_ClosedOnBadInput.fetch_add(1);
                GetLog()->Error("%s link: the connection ended in the middle of a frame (%zu bytes of it received); "
                                "closing the connection",
                                m_Name.c_str(), reader.Pending());
            }
            else
                GetLog()->Info("%s link: the connection was closed", m_Name.c_str());
            return;
        }
        reader.Append(buf.data(), static_cast<size_t>(n));
        // Frames complete before a bad one are whole and are handed on.
        FrameView f;
        while (reader.Next(f))
        {
            PackRecorder::Instance().Record(m_Name, kRecordReceived, f.Type == kFramePacket ? &f.Head : nullptr,
                                            reinterpret_cast<const char*>(f.Data), f.DataSize);
            if (!QueueReceived(f.Wire, f.WireSize))
                return;
        }
        if (reader.Error() != FrameError::None)
        {
            m_ClosedOnBadInput.fetch_add(1);
            GetLog()->Error("%s link: bad input from the peer: %s; closing the connection", m_Name.c_str(),
                            reader.ErrorText().c_str());
            return;
        }
    }
}

void GameServerLink::Linger(int fd)
{
    const auto until = SteadyClock::now() + kCloseLinger;
    std::vector<char> buf(kReceiveChunk);
    for (;;)
    {
        const ssize_t n = recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        // The GameServer has closed its side, or the connection has failed.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        if (left.count() <= 0)
            return;
        if (n > 0)
            continue;
        // Everything written, and the end, acknowledged.
        int held = 0;
        if (ioctl(fd, SIOCOUTQ, &held) != 0 || held == 0)
            return;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<int64_t>(kLingerLookMs, left.count())));
    }
}

void GameServerLink::DrainInput(int fd)
{
    // What waits now, not what keeps coming: a GameServer that floods would
    // hold the end without bound.
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0)
        return;
    std::vector<char> buf(std::min(static_cast<size_t>(waiting), kReceiveChunk));
    for (size_t left = static_cast<size_t>(waiting); left > 0;)
    {
        const ssize_t n = recv(fd, buf.data(), std::min(left, buf.size()), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        left -= static_cast<size_t>(n);
    }
}

GameServerLink::SocketEnd GameServerLink::CloseSocket(int fd)
{
    // Every byte and the end acknowledged: the socket holds nothing.
    auto settled = [fd] {
        int held = 0;
        return ioctl(fd, SIOCOUTQ, &held) == 0 && held == 0;
    };
    bool reset = !settled();
    std::chrono::milliseconds waited{0};
    if (reset)
    {
        // A plain close would go on sending what the socket holds. From here
        // on (from the cut, for any end but Close) the socket starts no new
        // segment. What it has sent is acknowledged, or not, within the
        // wait, and the reset follows at once. The wait does not end on the
        // clock at kResetSettle: acknowledgements that flow again just
        // before it answer only a segment sent after that, so it ends once
        // the first segment sent again past kResetSettle has had time to be
        // answered, or at kResetSettleMost, whichever comes first.
        StopNewSegments(fd);
        const auto start = SteadyClock::now();
        const auto bound = start + kResetSettle;
        auto until = start + kResetSettleMost;
        bool pastBound = false;
        uint32_t sentAgainAtBound = 0;
        for (;;)
        {
            if (SentUnacknowledged(fd) == 0)
                break;
            const auto now = SteadyClock::now();
            if (now >= until)
                break;
            if (now >= bound)
            {
                const uint32_t sentAgain = SentAgain(fd);
                if (!pastBound)
                {
                    pastBound = true;
                    sentAgainAtBound = sentAgain;
                }
                else if (sentAgain != sentAgainAtBound)
                    // The answer's time runs from the first sent again.
                    until = std::min(until, now + kSettleAnswer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        waited = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        reset = !settled();
    }
    if (reset)
    {
        const linger resetOnClose{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    }
    else
    {
        // Input left unread when the socket is closed would reset the
        // connection at once.
        DrainInput(fd);
    }
    SocketEnd end;
    // The socket's last answers, right before it is closed; the lock keeps
    // RefreshAcked off the socket from then on.
    std::lock_guard<std::mutex> lock(m_Lock);
    end.Acked = AckedBytes(fd);
    end.InFlight = reset ? SentUnacknowledged(fd) : 0;
    end.Waited = waited;
    close(fd);
    m_Fd = -1;
    return end;
}

void GameServerLink::EndConnection(int fd)
{
    bool ordered = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Connected = false;
        BeginClosing();
        ordered = m_OrderedEnd;
    }
    // Nothing is written to the socket from here on.
    if (m_SendThread.joinable())
        m_SendThread.join();
    // Only an ordered end lets the socket send what it holds; a cut has
    // stopped its new segments.
    if (ordered)
        Linger(fd);
    const uint64_t written = m_Written.load();
    // What the GameServer acknowledged when the socket closed is all it gets.
    const SocketEnd end = CloseSocket(fd);
    int dropped = 0;
    size_t unacknowledged = 0;
    size_t kept = 0;
    {
        std::lock_guard<std::mutex> lock(m_UnsentLock);
        dropped = SweepSendQueue();
        SettleAcked(end.Acked);
        // Those written whole and not acknowledged; the others are among
        // the frames not sent.
        for (const Tracked& t : m_Tracked)
            if (t.State == TrackState::Outstanding && t.End != Tracked::kNotPlaced && t.End <= written)
                ++unacknowledged;
        kept = KeepOutstanding();
        m_TrackConnection = 0;
        m_SendStopped = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Send.FreeSpares();
        close(m_WakeFd);
        m_WakeFd = -1;
        m_Cv.notify_all();
    }
    if (end.InFlight > 0)
        GetLog()->Warning("%s link: %llu bytes sent were not yet acknowledged when the connection was reset, %lld ms "
                          "after it stopped sending; the GameServer may still read them",
                          m_Name.c_str(), static_cast<unsigned long long>(end.InFlight),
                          static_cast<long long>(end.Waited.count()));
    if (unacknowledged > 0)
        GetLog()->Warning("%s link: %d queued frame(s) were not sent; %zu written frame(s) were not acknowledged; "
                          "%zu of them are kept",
                          m_Name.c_str(), dropped, unacknowledged, kept);
    else if (kept > 0)
        GetLog()->Warning("%s link: %d queued frame(s) were not sent; %zu of them are kept", m_Name.c_str(), dropped,
                          kept);
    else if (dropped > 0)
        GetLog()->Warning("%s link: %d queued frame(s) were not sent", m_Name.c_str(), dropped);
    GameServerDisconnectFunc handler = m_Disconnect.load();
    if (!handler)
        return;
    try
    {
        int result = handler();
        GetLog()->Info("%s link: disconnect handler returned %d", m_Name.c_str(), result);
    }
    catch (const std::exception& e)
    {
        GetLog()->Error("%s link: the disconnect handler failed: %s", m_Name.c_str(), e.what());
    }
    catch (...)
    {
        GetLog()->Error("%s link: the disconnect handler failed: an exception of unknown type", m_Name.c_str());
    }
}
} // namespace tollgrove
