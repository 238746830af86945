/*
 * Accepts one connection on a thread of its own and reads from it at a pace the test can change at
 * any time. The test steers Serve through atomics, while the received bytes and the connection's
 * descriptor are shared under m_Lock. Nothing is read until SetPace gives a size above 0, as the
 * initial size is 0.
 */
#include "PacedReader.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kReceiveBuffer = 64 * 1024;
// An empty packet's frame: length 10, type 0, session 0, index 0, kind 1,
// header bytes 7 and 8.
constexpr char kEmptyPacket[14] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
}

PacedReader::~PacedReader()
{
    // Serve polls the listener, so it is closed only after the join. Both of Serve's loops check
    // m_Stop between short waits, though a long pause delays the join by its length.
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Listener >= 0)
        close(m_Listener);
}

bool PacedReader::Start(const char* address)
{
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Listener < 0)
        return false;
    // Set before listening, so that the accepted socket has it from its start.
    int size = kReceiveBuffer;
    setsockopt(m_Listener, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (inet_pton(AF_INET, address, &addr.sin_addr) != 1)
        return false;
    // The port was left 0, so bind picks a free one and getsockname writes it back into addr.
    socklen_t len = sizeof addr;
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_Listener, 1) != 0 ||
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return false;
    m_Port = ntohs(addr.sin_port);
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void PacedReader::SetPace(size_t bytes, std::chrono::microseconds pause)
{
    // The pause is stored before the size: once Serve sees the new size, it also sees the new
    // pause.
    m_PauseUs = pause.count();
    m_ReadBytes = bytes;
}

size_t PacedReader::Received()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Bytes.size();
}

bool PacedReader::AdvertisesNoRoom()
{
    // The window this end advertised last follows the one the map server
    // was told (tcp_info's tcpi_snd_wnd) in kernels since 6.2; older headers
    // lack its name.
    constexpr size_t kReceiveWindowAt = offsetof(tcp_info, tcpi_snd_wnd) + sizeof(uint32_t);
    unsigned char info[512] = {};
    socklen_t len = sizeof info;
    // Held across the call so that Serve cannot close the descriptor, and its number be reused,
    // between the check and the use.
    std::lock_guard<std::mutex> lock(m_Lock);
    // The kernel sets len to what it filled in; a shorter structure means that it does not report
    // this window.
    if (m_Fd < 0 || getsockopt(m_Fd, IPPROTO_TCP, TCP_INFO, info, &len) != 0 ||
        len < kReceiveWindowAt + sizeof(uint32_t))
        return false;
    uint32_t window = 0;
    std::memcpy(&window, info + kReceiveWindowAt, sizeof window);
    return window == 0;
}

size_t PacedReader::Waiting()
{
    int waiting = 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Fd < 0 || ioctl(m_Fd, FIONREAD, &waiting) != 0 || waiting < 0)
        return 0;
    return static_cast<size_t>(waiting);
}

std::string PacedReader::Bytes()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Bytes;
}

void PacedReader::Serve()
{
    int fd = -1;
    // The 50 ms limit lets a stop request through when nobody connects. A failed accept leaves fd
    // at -1 and the wait goes on.
    while (fd < 0 && !m_Stop)
    {
        pollfd p{m_Listener, POLLIN, 0};
        if (poll(&p, 1, 50) == 1)
            fd = accept(m_Listener, nullptr, nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Fd = fd;
    }
    std::vector<char> buf(1024 * 1024);
    std::chrono::steady_clock::time_point lastSent{};
    while (fd >= 0 && !m_Stop)
    {
        // The exchange clears the request, so each one shuts down sending once; receiving stays
        // open.
        if (m_CloseSending.exchange(false))
            shutdown(fd, SHUT_WR);
        const auto now = std::chrono::steady_clock::now();
        // This comes before the pace check, so packets go out even while reading is stopped. A
        // full send buffer loses this packet instead of blocking the loop.
        const long long every = m_SendEveryMs.load();
        if (every > 0 && now - lastSent >= std::chrono::milliseconds(every))
        {
            // Whether it goes is the map server's affair: after a reset the
            // next read tells, unless this send learns of the reset first.
            if (send(fd, kEmptyPacket, sizeof kEmptyPacket, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == ECONNRESET)
                m_Reset = true;
            lastSent = now;
        }
        const size_t take = std::min(m_ReadBytes.load(), buf.size());
        // With a size of 0 the socket is not read at all, so an end of the connection goes
        // unnoticed until reading resumes.
        if (take == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) != 1)
            continue;
        ssize_t n = recv(fd, buf.data(), take, 0);
        if (n < 0 && errno == ECONNRESET)
            m_Reset = true;
        if (n <= 0)
            break;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Bytes.append(buf.data(), static_cast<size_t>(n));
        }
        // For example, 4096 bytes with a pause of 10000 µs gives at most about 100 reads, or 400
        // KB, a second.
        std::this_thread::sleep_for(std::chrono::microseconds(m_PauseUs.load()));
    }
    // Set after m_Reset and the last append, so a test that sees Ended can rely on EndedInReset
    // and Bytes being final.
    m_Ended = true;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (fd >= 0)
        close(fd);
    m_Fd = -1;
}
