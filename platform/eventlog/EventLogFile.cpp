/*
 * Appends escaped, time-stamped lines to one file descriptor. Open and Close swap the descriptor
 * under m_Lock, with -1 meaning closed, and Write holds the same lock while it uses it, so the
 * file cannot be closed in the middle of a line. Write returns false until an Open has succeeded.
 */
#include "EventLogFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include "posix/ProgramPath.h"

EventLogFile::~EventLogFile()
{
    Close();
}

bool EventLogFile::Open(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Fd >= 0)
        close(m_Fd);
    m_Fd = -1;
    // A file directly under "/" or a bare name has no directory to make. The result of MakeDirs is
    // not needed, as open fails if the directory is missing.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeDirs(path.substr(0, slash));
    m_Fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    return m_Fd >= 0;
}

void EventLogFile::Close()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Fd >= 0)
        close(m_Fd);
    m_Fd = -1;
}

bool EventLogFile::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Fd >= 0;
}

std::string EventLogFile::Escape(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (unsigned char c : field)
    {
        // The backslash is escaped too, so that a literal \x09 in a field differs from an escaped
        // tab. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (c < 0x20 || c == 0x7F || c == '\\')
        {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

bool EventLogFile::Write(const std::vector<std::string>& fields)
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    tm t;
    localtime_r(&tv.tv_sec, &t);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    std::string line = stamp;
    for (const std::string& f : fields)
    {
        line += '\t';
        line += Escape(f);
    }
    line += '\n';
    // The line is built before locking, so other threads wait only for the write itself.
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Fd < 0)
        return false;
    // One write per line: appends of concurrent writers do not interleave.
    size_t done = 0;
    // A short write continues from done, and an interrupted one is tried again.
    while (done < line.size())
    {
        ssize_t n = write(m_Fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
