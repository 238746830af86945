#include "ConsoleLoop.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "foundation/CErrorLogEventNotice.h"
#include "foundation/LogFront.h"

ConsoleLoop::ConsoleLoop(int fd)
    : m_Fd(fd)
    , m_Echo(isatty(fd) == 0)
{
}

bool ConsoleLoop::Feed(char c, std::string& line)
{
    if (c == '\0' || c == '\r')
        return false;
    if (c == '\n')
    {
        const bool refused = m_Refusing;
        m_Refusing = false;
        line.swap(m_Buffer);
        m_Buffer.clear();
        return !refused;
    }
    if (m_Refusing)
        return false;
    if (m_Buffer.size() >= kMaxLineLength)
    {
        GetLog()->Error("ConsoleLoop: a console line longer than %d bytes is refused; it is dropped up to its end",
                        static_cast<int>(kMaxLineLength));
        m_Refusing = true;
        std::string().swap(m_Buffer);
        return false;
    }
    m_Buffer += c;
    return false;
}

void ConsoleLoop::Run(const std::function<bool()>& stop, const LineFunc& onLine, CErrorLogEventNotice* notice)
{
    while (!stop())
    {
        if (notice)
            notice->Process();
        try
        {
            Turn(onLine);
        }
        catch (const std::exception& e)
        {
            GetLog()->WriteException("kbhit exception:%s", e.what());
        }
    }
}

void ConsoleLoop::Turn(const LineFunc& onLine)
{
    if (m_ReadPos >= m_Read.size())
    {
        pollfd p{m_Fd, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0)
            return;
        m_Read.resize(kReadBlock);
        const ssize_t n = read(m_Fd, m_Read.data(), m_Read.size());
        if (n <= 0)
        {
            m_Read.clear();
            m_ReadPos = 0;
            if (n < 0 && errno == EINTR)
                return;
            // The input is closed (or failed): nothing more will come, but the
            // server runs on until it is stopped.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            return;
        }
        m_Read.resize(static_cast<size_t>(n));
        m_ReadPos = 0;
    }
    // Up to the end of the next line (or of the block): a line is handed on
    // before the rest of the block is fed, so that an exception of its
    // command leaves the lines after it to the next turns.
    const size_t from = m_ReadPos;
    std::string line;
    bool ended = false;
    while (!ended && m_ReadPos < m_Read.size())
        ended = Feed(m_Read[m_ReadPos++], line);
    if (m_Echo)
    {
        std::string shown;
        for (size_t i = from; i < m_ReadPos; ++i)
            if (m_Read[i] != '\0')
                shown += m_Read[i];
        if (!shown.empty())
            (void)!write(STDOUT_FILENO, shown.data(), shown.size());
    }
    if (ended)
        onLine(line);
}
