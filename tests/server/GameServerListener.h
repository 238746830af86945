#pragma once
// The GameServer's end of the link as far as the start-up needs it: a port on
// 127.0.0.1 that accepts the map server's connection and reads what it sends.
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class GameServerListener
{
public:
    // A port on which nothing listens yet (bound for a moment and let go).
    static int FreePort()
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = Loopback(0);
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("bind failed");
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

    explicit GameServerListener(int port)
    {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = Loopback(port);
        if (bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_Listen, 4) != 0)
            throw std::runtime_error("listen failed");
        m_Thread = std::thread([this] {
            int link = accept(m_Listen, nullptr, nullptr);
            if (link < 0)
                return;
            m_Accepted = true;
            char buffer[4096];
            while (read(link, buffer, sizeof buffer) > 0)
                m_Received += 1;
            close(link);
        });
    }
    ~GameServerListener()
    {
        shutdown(m_Listen, SHUT_RDWR);
        close(m_Listen);
        m_Thread.join();
    }
    GameServerListener(const GameServerListener&) = delete;
    GameServerListener& operator=(const GameServerListener&) = delete;

    bool Accepted() const { return m_Accepted; }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    int m_Listen = -1;
    std::thread m_Thread;
    std::atomic<bool> m_Accepted{false};
    std::atomic<int> m_Received{0};
};
