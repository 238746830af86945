#include "GameServerLink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "FrameReader.h"
#include "FrameWriter.h"
#include "PackRecorder.h"
#include "foundation/LogFront.h"

namespace tollgrove
{
namespace
{
// How long one connection attempt may take before it counts as failed.
constexpr int kConnectTimeoutMs = 5000;
// How long Close waits for queued frames to go out.
constexpr auto kCloseFlushWait = std::chrono::milliseconds(2000);
constexpr size_t kReceiveChunk = 64 * 1024;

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

std::string ErrnoText(int err)
{
    char buf[128];
    return strerror_r(err, buf, sizeof buf);
}
} // namespace

GameServerLink::GameServerLink(std::string name) : m_Name(std::move(name))
{
}

GameServerLink::~GameServerLink()
{
    Close();
}

void GameServerLink::SetFrameSink(FrameSink sink)
{
    m_Sink = std::move(sink);
}

void GameServerLink::SetDisconnectCallback(GameServerDisconnectFunc func)
{
    m_Disconnect.store(func);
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
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Fd = fd;
        m_Connected = true;
        m_Sending = false;
        m_SendQueue.clear();
        m_SendThread = std::thread(&GameServerLink::SendLoop, this, fd);
        m_RecvThread = std::thread(&GameServerLink::ReceiveLoop, this, fd);
        m_RecvThreadId = m_RecvThread.get_id();
    }
    GetLog()->Info("%s link: connected to %s:%d", m_Name.c_str(), address, port);
    return true;
}

void GameServerLink::Close()
{
    if (OnReceiveThread())
    {
        // From the disconnect handler: the connection is ending already.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Fd >= 0)
            shutdown(m_Fd, SHUT_RDWR);
        return;
    }
    std::lock_guard<std::mutex> connectLock(m_ConnectLock);
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (m_Connected)
        {
            m_Cv.wait_for(lock, kCloseFlushWait, [this] { return !m_Connected || (m_SendQueue.empty() && !m_Sending); });
            if (m_Fd >= 0)
                shutdown(m_Fd, SHUT_RDWR);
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

bool GameServerLink::IsConnected()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Connected;
}

bool GameServerLink::QueueFrame(std::string&& frame)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Connected)
        return false;
    m_SendQueue.push_back(std::move(frame));
    m_Cv.notify_all();
    return true;
}

bool GameServerLink::SendPacket(const FrameHead& head, const char* data, size_t size)
{
    std::string frame;
    if (!EncodePacketFrame(head, data, size, frame))
    {
        GetLog()->Error("%s link: a packet of %zu bytes is too long for a frame; not sent", m_Name.c_str(), size);
        return false;
    }
    if (!QueueFrame(std::move(frame)))
        return false;
    PackRecorder::Instance().Record(m_Name, kRecordSent, &head, data, size);
    return true;
}

bool GameServerLink::SendRaw(const char* data, size_t size)
{
    std::string frame;
    if (!EncodeRawFrame(data, size, frame))
    {
        GetLog()->Error("%s link: a record of %zu bytes is too long for a frame; not sent", m_Name.c_str(), size);
        return false;
    }
    if (!QueueFrame(std::move(frame)))
        return false;
    PackRecorder::Instance().Record(m_Name, kRecordSent, nullptr, data, size);
    return true;
}

int GameServerLink::SendQueueCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_SendQueue.size()) + (m_Sending ? 1 : 0);
}

void GameServerLink::SendLoop(int fd)
{
    for (;;)
    {
        std::string frame;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Cv.wait(lock, [this] { return !m_Connected || !m_SendQueue.empty(); });
            if (!m_Connected)
                return;
            frame = std::move(m_SendQueue.front());
            m_SendQueue.pop_front();
            m_Sending = true;
        }
        size_t done = 0;
        bool failed = false;
        while (done < frame.size())
        {
            ssize_t n = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                GetLog()->Error("%s link: send failed: %s; closing the connection", m_Name.c_str(),
                                ErrnoText(errno).c_str());
                // The receive thread sees the shutdown and ends the connection.
                shutdown(fd, SHUT_RDWR);
                failed = true;
                break;
            }
            done += static_cast<size_t>(n);
        }
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Sending = false;
        m_Cv.notify_all();
        if (failed)
            return;
    }
}

void GameServerLink::ReceiveLoop(int fd)
{
    FrameReader reader;
    std::vector<uint8_t> buf(kReceiveChunk);
    std::vector<WireFrame> frames;
    for (;;)
    {
        ssize_t n = recv(fd, buf.data(), buf.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            GetLog()->Error("%s link: receive failed: %s; closing the connection", m_Name.c_str(),
                            ErrnoText(errno).c_str());
            break;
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
            break;
        }
        frames.clear();
        bool ok = reader.Feed(buf.data(), static_cast<size_t>(n), frames);
        // Frames complete before a bad one are whole and are handed on.
        for (WireFrame& f : frames)
        {
            PackRecorder::Instance().Record(m_Name, kRecordReceived, f.Type == kFramePacket ? &f.Head : nullptr,
                                            f.Data.data(), f.Data.size());
            if (m_Sink)
                m_Sink(std::move(f));
        }
        if (!ok)
        {
            m_ClosedOnBadInput.fetch_add(1);
            GetLog()->Error("%s link: bad input from the peer: %s; closing the connection", m_Name.c_str(),
                            reader.ErrorText().c_str());
            break;
        }
    }
    EndConnection(fd);
}

void GameServerLink::EndConnection(int fd)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Connected = false;
        shutdown(fd, SHUT_RDWR);
        m_Cv.notify_all();
    }
    if (m_SendThread.joinable())
        m_SendThread.join();
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        dropped = m_SendQueue.size();
        m_SendQueue.clear();
        close(fd);
        m_Fd = -1;
        m_Cv.notify_all();
    }
    if (dropped > 0)
        GetLog()->Warning("%s link: %zu queued frame(s) were not sent", m_Name.c_str(), dropped);
    GameServerDisconnectFunc handler = m_Disconnect.load();
    if (handler)
    {
        int result = handler();
        GetLog()->Info("%s link: disconnect handler returned %d", m_Name.c_str(), result);
    }
}
} // namespace tollgrove
