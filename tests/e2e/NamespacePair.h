#pragma once
// Two network namespaces of the test's own joined by a veth pair: the map
// server's side and the GameServer's, each with one address of its own, so
// that what one side sends can be held back on its way without touching the
// machine's network. They are made with unshare and kept open as files only:
// nothing names them, and the kernel removes them, the veth pair with them,
// once no file, socket or thread of theirs is left, however the test ends
// (a failure, an interrupt, a kill). Making them needs root, iproute2 (ip,
// tc) and the kernel's tbf queue; without them Make says why not.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class NamespacePair
{
public:
    static constexpr const char* kMapAddress = "169.254.71.1";
    static constexpr const char* kGameServerAddress = "169.254.71.2";

    NamespacePair() = default;
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;
    ~NamespacePair()
    {
        for (int fd : {m_Home, m_Map, m_GameServer})
            if (fd >= 0)
                close(fd);
    }

    // Makes both; empty when done, else why they cannot be made here.
    std::string Make()
    {
        if (geteuid() != 0)
            return "it needs root (network namespaces, a veth pair and tc)";
        m_Home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (m_Home < 0)
            return "the thread's network namespace cannot be opened: " + std::string(std::strerror(errno));
        for (int* ns : {&m_Map, &m_GameServer})
        {
            if (unshare(CLONE_NEWNET) != 0)
                return "no network namespace can be made: " + std::string(std::strerror(errno));
            *ns = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
            const int err = errno;
            if (setns(m_Home, CLONE_NEWNET) != 0)
                return "the thread cannot go back to its network namespace: " + std::string(std::strerror(errno));
            if (*ns < 0)
                return "a new network namespace cannot be opened: " + std::string(std::strerror(err));
        }
        const std::string gameServerSide = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(m_GameServer);
        const std::string why = Run(m_Map, {"ip", "link", "add", "ms71", "type", "veth", "peer", "name", "gs71",
                                            "netns", gameServerSide});
        if (!why.empty())
            return why;
        for (const std::string& step :
             {Run(m_Map, {"ip", "addr", "add", std::string(kMapAddress) + "/30", "dev", "ms71"}),
              Run(m_Map, {"ip", "link", "set", "ms71", "up"}),
              Run(m_GameServer, {"ip", "addr", "add", std::string(kGameServerAddress) + "/30", "dev", "gs71"}),
              Run(m_GameServer, {"ip", "link", "set", "gs71", "up"}),
              Run(m_GameServer, Queue("add", false))})
            if (!step.empty())
                return step;
        return "";
    }

    // Runs f with the calling thread in the map server's namespace, or in the
    // GameServer's: the sockets it makes are that side's. False when the
    // thread could not go there (f did not run) or back.
    template <typename F>
    bool InMap(F f)
    {
        return In(m_Map, f);
    }
    template <typename F>
    bool InGameServer(F f)
    {
        return In(m_GameServer, f);
    }

    // What the GameServer's side sends (its acknowledgements too) waits in
    // the queue of its end of the pair from now on, nothing of it dropped,
    // until Release lets it all go on in order. Empty when done.
    std::string Hold() { return Run(m_GameServer, Queue("change", true)); }
    // What the GameServer's side sends is dropped from now on, until Release:
    // the queue's burst is smaller than any packet, which it drops at once.
    std::string Drop()
    {
        return Run(m_GameServer, {"tc", "qdisc", "change", "dev", "gs71", "root", "tbf", "rate", "8bit", "burst", "1",
                                  "limit", "1"});
    }
    std::string Release()
    {
        if (std::string why = Run(m_GameServer, Queue("change", false)); !why.empty())
            return why;
        // The queue looks at what it holds again only when something more
        // comes (or at the time the slow rate set): an empty datagram to the
        // map server's side (its discard port) goes behind the rest.
        bool sent = false;
        if (!InGameServer([&] {
                const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(9);
                sent = fd >= 0 && inet_pton(AF_INET, kMapAddress, &to.sin_addr) == 1 &&
                       sendto(fd, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
                if (fd >= 0)
                    close(fd);
            }) ||
            !sent)
            return "the GameServer's side cannot send: " + std::string(std::strerror(errno));
        return "";
    }

private:
    // The tbf queue on the GameServer's end: at a rate that lets one
    // acknowledgement at most through (held), or at 10 Gbit/s; large enough
    // for whatever waits meanwhile.
    static std::vector<std::string> Queue(const char* how, bool held)
    {
        return {"tc", "qdisc", how, "dev", "gs71", "root", "tbf", "rate", held ? "8bit" : "10gbit", "burst",
                held ? "100" : "100000", "limit", "10000000"};
    }

    template <typename F>
    bool In(int ns, F& f)
    {
        if (ns < 0 || setns(ns, CLONE_NEWNET) != 0)
            return false;
        f();
        return setns(m_Home, CLONE_NEWNET) == 0;
    }

    // Runs a command in a namespace; empty when it ends with 0, else what it
    // said.
    static std::string Run(int ns, const std::vector<std::string>& argv)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return "no pipe: " + std::string(std::strerror(errno));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(out[1], 1);
            dup2(out[1], 2);
            if (setns(ns, CLONE_NEWNET) == 0)
                execvp(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        std::string said;
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
            if (n > 0)
                said.append(buf, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return "cannot run " + argv[0];
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return "";
        std::string line;
        for (const std::string& a : argv)
            line += (line.empty() ? "" : " ") + a;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            return "\"" + line + "\" cannot run (is iproute2 installed?)";
        while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
            said.pop_back();
        return "\"" + line + "\" failed: " + said;
    }

    int m_Home = -1;
    int m_Map = -1;
    int m_GameServer = -1;
};
