/*
 * Spawns the Python peer with one pipe into its standard input and one out of its standard output,
 * and turns what it prints into answers a test can wait for. ReadLine cuts whole lines from the
 * pipe, WaitLine records them and hands out the first untaken match, and WaitEvent and Run are
 * waits built on that. No thread reads in the background, so output is collected only while a wait
 * runs. Start has to come first, since it opens both pipes.
 */
#include "GameServerPeer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

GameServerPeer::~GameServerPeer()
{
    Stop();
}

bool GameServerPeer::Start()
{
    // A peer that died must not take the test down with it on the next write.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0)
    {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose O_CLOEXEC, so the child keeps only these two ends. Had it
    // inherited the write end of its own input, it would never see that input end.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string script = std::string(MS_SOURCE_DIR) + "/tests/e2e/gameserver_peer.py";
    // Commands come from our pipe as a script, so that the peer ends at its end
    // (Stop, or this process gone) instead of serving on.
    const char* argv[] = {"/usr/bin/python3", "-u", script.c_str(), "--port", "0", "--script", "/dev/stdin", nullptr};
    int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the child's write end still open here, a read would not report the end of the output
    // after the peer exits.
    close(in[0]);
    close(out[1]);
    m_In = in[1];
    m_Out = out[0];
    // The pid is unspecified after a failed spawn; -1 keeps Stop from waiting for or killing it.
    // Stop still closes the pipes.
    if (rc != 0)
    {
        m_Pid = -1;
        return false;
    }
    Fields f = WaitEvent("listening");
    if (f.count("port") == 0)
        return false;
    m_Port = std::stoi(f["port"]);
    return m_Port > 0;
}

void GameServerPeer::Command(const std::string& line)
{
    std::string text = line + "\n";
    size_t done = 0;
    // A pipe may accept only part of the text. On a write error the rest is dropped without a
    // report, and Run then notices by the missing answer.
    while (m_In >= 0 && done < text.size())
    {
        ssize_t n = write(m_In, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
}

bool GameServerPeer::ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        // One read can bring several lines, so the buffer is searched first, even when the
        // deadline has passed.
        size_t nl = m_Buffer.find('\n');
        if (nl != std::string::npos)
        {
            line = m_Buffer.substr(0, nl);
            m_Buffer.erase(0, nl + 1);
            return true;
        }
        // Recomputed on each turn, so that interrupts and partial lines do not lengthen the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_Out < 0)
            return false;
        pollfd p{m_Out, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        char buf[4096];
        ssize_t n = read(m_Out, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        m_Buffer.append(buf, static_cast<size_t>(n));
    }
}

std::string GameServerPeer::WaitLine(const std::function<bool(const std::string&)>& match,
                                     std::chrono::milliseconds timeout)
{
    // Older lines are tried first and taken ones skipped, so two equal events satisfy two waits,
    // in order.
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (!m_Taken[i] && match(m_Lines[i]))
        {
            m_Taken[i] = true;
            return m_Lines[i];
        }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (ReadLine(line, deadline))
    {
        // Both vectors grow together: m_Taken[i] belongs to m_Lines[i].
        m_Lines.push_back(line);
        m_Taken.push_back(false);
        if (match(line))
        {
            m_Taken.back() = true;
            return line;
        }
    }
    return std::string();
}

void GameServerPeer::Discard(const std::string& event)
{
    // The added space makes it a whole-word test: "join" matches "join id=1" but not "joined
    // id=1". Lines still in the pipe or in m_Buffer are not touched.
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i] == event || m_Lines[i].rfind(event + " ", 0) == 0)
            m_Taken[i] = true;
}

GameServerPeer::Fields GameServerPeer::WaitEvent(const std::string& event, std::chrono::milliseconds timeout)
{
    std::string line =
        WaitLine([&](const std::string& l) { return l == event || l.rfind(event + " ", 0) == 0; }, timeout);
    return line.empty() ? Fields() : ParseFields(line);
}

bool GameServerPeer::Run(const std::string& line, std::chrono::milliseconds timeout)
{
    Command(line);
    // The peer answers every command with "ok" or "error", in command order.
    std::string answer = WaitLine(
        [](const std::string& l) { return l.rfind("ok ", 0) == 0 || l.rfind("error ", 0) == 0; }, timeout);
    // For "send 5" the answer has to carry cmd=send. An untaken answer to an earlier Command is
    // matched first, and its different cmd gives false.
    return answer.rfind("ok ", 0) == 0 && ParseFields(answer)["cmd"] == line.substr(0, line.find(' '));
}

void GameServerPeer::Stop()
{
    if (m_In >= 0)
    {
        close(m_In);
        m_In = -1;
    }
    if (m_Pid > 0)
    {
        int status = 0;
        bool ended = false;
        // Up to 100 turns of 50 ms, about 5 seconds, for the peer to end by itself.
        for (int i = 0; i < 100 && !ended; ++i)
        {
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
                ended = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
    }
    // Closed last, so that the peer can still print while it ends. The members reset to -1 make a
    // second Stop, such as the destructor's, do nothing.
    if (m_Out >= 0)
    {
        close(m_Out);
        m_Out = -1;
    }
}

std::string GameServerPeer::Transcript() const
{
    std::string all;
    for (const auto& l : m_Lines)
        all += l + "\n";
    return all;
}

GameServerPeer::Fields GameServerPeer::ParseFields(const std::string& line)
{
    Fields f;
    std::istringstream in(line);
    std::string word;
    bool first = true;
    while (in >> word)
    {
        if (first)
        {
            f["event"] = word;
            first = false;
            continue;
        }
        // Split at the first '=': "a=b=c" gives a the value "b=c". Words without one are skipped.
        size_t eq = word.find('=');
        if (eq != std::string::npos)
            f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return f;
}
