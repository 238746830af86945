#pragma once
// A listening socket on 127.0.0.1 that plays the GameServer's end of the link
// for one connection: it reads the frames the game-process library sends,
// with bounded waits, sends frames of its own, and can drop the link.
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

class PeerSocket
{
public:
    PeerSocket()
    {
        m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_Listen, 1);
        socklen_t len = sizeof addr;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
    }
    ~PeerSocket()
    {
        Drop();
        close(m_Listen);
    }
    PeerSocket(const PeerSocket&) = delete;
    PeerSocket& operator=(const PeerSocket&) = delete;

    int Port() const { return m_Port; }

    // Waits for the connection; false when none came in time.
    bool Accept(int timeoutMs = 10000)
    {
        pollfd p{m_Listen, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1)
            return false;
        m_Conn = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_Conn >= 0;
    }

    // The next whole frame as it came over the wire (its 4-byte length
    // included); empty when none came in time.
    std::string ReadFrame(int timeoutMs = 10000)
    {
        std::string head = ReadExactly(4, timeoutMs);
        if (head.size() != 4)
            return std::string();
        const uint32_t len = static_cast<uint8_t>(head[0]) | static_cast<uint8_t>(head[1]) << 8 |
                             static_cast<uint8_t>(head[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(head[3])) << 24;
        if (len > (16u << 20))
            return std::string();
        std::string body = ReadExactly(len, timeoutMs);
        return body.size() == len ? head + body : std::string();
    }

    // Sends bytes to the map server as they are; false when the link is gone.
    bool Send(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t sent = send(m_Conn, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    void Drop()
    {
        if (m_Conn >= 0)
            close(m_Conn);
        m_Conn = -1;
    }

private:
    std::string ReadExactly(size_t n, int timeoutMs)
    {
        std::string out;
        while (out.size() < n)
        {
            pollfd p{m_Conn, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) != 1)
                break;
            char buf[4096];
            const size_t want = n - out.size() < sizeof buf ? n - out.size() : sizeof buf;
            const ssize_t got = recv(m_Conn, buf, want, 0);
            if (got <= 0)
                break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }

    int m_Listen = -1;
    int m_Conn = -1;
    int m_Port = 0;
};
