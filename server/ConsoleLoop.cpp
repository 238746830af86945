#include "ConsoleLoop.h"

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
    if (c == '\0')
        return false;
    m_Buffer += c;
    if (c != '\n')
        return false;
    line.clear();
    for (char k : m_Buffer)
        if (k != '\r' && k != '\n')
            line += k;
    m_Buffer.clear();
    return true;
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
    pollfd p{m_Fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0)
        return;
    char c = 0;
    if (read(m_Fd, &c, 1) != 1)
    {
        // The input is closed (or failed): nothing more will come, but the
        // server runs on until it is stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return;
    }
    if (m_Echo && c != '\0')
        (void)!write(STDOUT_FILENO, &c, 1);
    std::string line;
    if (Feed(c, line))
        onLine(line);
}
