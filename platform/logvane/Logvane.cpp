// Our logging library: one process-wide logger writing timestamped lines to a
// file under its log directory, counting lines per severity and telling its
// listeners of every line. Safe to call from any thread.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/ILogger.h"
#include "posix/ProgramPath.h"

namespace
{
const char* const kSeverityName[] = {"OUTPUT", "INFO", "DEBUG", "WARNING", "ERROR",
                                     "CONFIGERROR", "LOGICERROR", "SYSTEMERROR", "FATAL"};

std::string VFormat(const char* fmt, va_list ap)
{
    if (!fmt)
        return std::string();
    va_list copy;
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string TimeStamp()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    tm t;
    localtime_r(&tv.tv_sec, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    return buf;
}

class Logger final : public ILogger
{
public:
    Logger()
    {
        LogDir = MapWinPath("C:\\ServerLog\\");
    }

    ~Logger() override
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }

    void SetLogFileName(const char* fileName) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_FileName = fileName ? fileName : "";
        ReopenLocked();
    }

    void SetLogPath(const char* dir, const char* /*second*/) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::string mapped = MapWinPath(dir ? dir : "");
        if (!mapped.empty() && mapped.back() != '/')
            mapped += '/';
        LogDir = mapped;
        ReopenLocked();
    }

#define MS_LOG_VARIADIC(Name, Sev, Echo)                                                                                \
    void Name(const char* fmt, ...) override                                                                          \
    {                                                                                                                 \
        va_list ap;                                                                                                   \
        va_start(ap, fmt);                                                                                            \
        std::string text = VFormat(fmt, ap);                                                                          \
        va_end(ap);                                                                                                   \
        Write(Sev, text, Echo);                                                                                       \
    }

    // The Write* family are the console's lines: echoed to standard output and
    // counted under the severity they stand for (an exception as Fatal).
    MS_LOG_VARIADIC(WriteLine, lsInfo, true)
    MS_LOG_VARIADIC(WriteException, lsFatal, true)
    MS_LOG_VARIADIC(WriteWarning, lsWarning, true)
    MS_LOG_VARIADIC(WriteError, lsError, true)
    MS_LOG_VARIADIC(Info, lsInfo, false)
    MS_LOG_VARIADIC(Debug, lsDebug, false)
    MS_LOG_VARIADIC(Warning, lsWarning, false)
    MS_LOG_VARIADIC(Error, lsError, false)
    MS_LOG_VARIADIC(ConfigError, lsConfigError, false)
    MS_LOG_VARIADIC(LogicError, lsLogicError, false)
    MS_LOG_VARIADIC(SystemError, lsSystemError, false)
    MS_LOG_VARIADIC(Fatal, lsFatal, false)
#undef MS_LOG_VARIADIC

    // Script output: kind 0 is a line of output; kind 2 (after a reload) marks
    // a new run and carries no text.
    void Output(int32_t kind, const char* text) override
    {
        WriteRaw("OUTPUT", "kind " + std::to_string(kind) + "\t" + (text ? text : ""), true);
    }

    void OutputError(int32_t kind, const char* text) override
    {
        WriteRaw("OUTPUTERROR", "kind " + std::to_string(kind) + "\t" + (text ? text : ""), true);
    }

    // The status flags: flag n is 1 when a line of severity n + 1 (Debug to
    // Fatal) was written since the last acknowledged error.
    void ClearErrorState() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (auto& f : m_SinceClear)
            f = false;
        m_StatusText1.clear();
        m_StatusText2.clear();
    }

    BYTE GetStatusFlag1() override { return Flag(2); }
    BYTE GetStatusFlag2() override { return Flag(3); }
    BYTE GetStatusFlag3() override { return Flag(4); }
    BYTE GetStatusFlag4() override { return Flag(5); }
    BYTE GetStatusFlag5() override { return Flag(6); }
    BYTE GetStatusFlag6() override { return Flag(7); }
    BYTE GetStatusFlag7() override { return Flag(8); }

    int32_t GetLevelCount(int32_t severity) override
    {
        if (severity < 1 || severity > 8)
            return 0;
        return m_Count[severity].load();
    }

    void SetDebugMode(bool debug) override { m_Debug = debug; }

    void SetServerName(const char* name) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ServerName = name ? name : "";
    }

    // Text 1: the last program error (SystemError or Fatal); text 2: the last Error line.
    std::string GetStatusText1() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_StatusText1;
    }

    std::string GetStatusText2() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_StatusText2;
    }

    // The listener table is replaced, never changed in place: a writer takes the
    // table as it stands and calls it outside the lock, so a listener may log.
    void AddListener(LogListenerFunc func, void* obj) override
    {
        if (!func)
            return;
        std::lock_guard<std::mutex> lock(m_Lock);
        auto next = std::make_shared<ListenerTable>(*m_Listeners);
        next->emplace_back(func, obj);
        m_Listeners = std::move(next);
    }

    // A line being written on another thread at this moment may still reach it.
    void RemoveListener(LogListenerFunc func, void* obj) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto next = std::make_shared<ListenerTable>(*m_Listeners);
        for (auto it = next->begin(); it != next->end(); ++it)
            if (it->first == func && it->second == obj)
            {
                next->erase(it);
                break;
            }
        m_Listeners = std::move(next);
    }

    std::string GetLogFilePath() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return LogDir + m_FileName;
    }

private:
    BYTE Flag(int severity)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_SinceClear[severity] ? 1 : 0;
    }

    void Write(int32_t severity, const std::string& text, bool echo)
    {
        m_Count[severity].fetch_add(1);
        std::shared_ptr<const ListenerTable> listeners;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_SinceClear[severity] = true;
            if (severity == lsSystemError || severity == lsFatal)
                m_StatusText1 = text;
            else if (severity == lsError)
                m_StatusText2 = text;
            WriteLineLocked(kSeverityName[severity], text, echo);
            listeners = m_Listeners;
        }
        for (auto& l : *listeners)
            l.first(l.second, severity, text.c_str());
        // Program errors go to the error hook. A program error raised while the
        // hook runs on this thread is written but not handed to it again, so a
        // hook that logs cannot call itself without end.
        static thread_local bool inHook = false;
        if ((severity == lsSystemError || severity == lsFatal) && ErrorHook.Func && !inHook)
        {
            struct HookScope
            {
                HookScope() { inHook = true; }
                ~HookScope() { inHook = false; }
            } scope;
            ErrorHook.Func(ErrorHook.Obj, text.c_str());
        }
    }

    void WriteRaw(const char* tag, const std::string& text, bool echo)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        WriteLineLocked(tag, text, echo);
    }

    void WriteLineLocked(const char* tag, const std::string& text, bool echo)
    {
        std::string line = TimeStamp() + "\t" + tag + "\t" + text + "\n";
        if (m_Fd < 0)
            ReopenLocked();
        if (m_Fd >= 0)
        {
            const char* p = line.data();
            size_t left = line.size();
            while (left > 0)
            {
                ssize_t n = write(m_Fd, p, left);
                if (n <= 0)
                    break;
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
        if (echo)
        {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }

    void ReopenLocked()
    {
        if (m_Fd >= 0)
        {
            close(m_Fd);
            m_Fd = -1;
        }
        if (!MakeDirs(LogDir))
            return;
        std::string path = LogDir + m_FileName;
        m_Fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }

    std::mutex m_Lock;
    int m_Fd = -1;
    std::string m_FileName = "MapServer.txt";
    std::string m_ServerName;
    std::string m_StatusText1;
    std::string m_StatusText2;
    std::atomic<bool> m_Debug{false};
    std::atomic<int32_t> m_Count[9] = {};
    bool m_SinceClear[9] = {};
    using ListenerTable = std::vector<std::pair<LogListenerFunc, void*>>;
    std::shared_ptr<const ListenerTable> m_Listeners = std::make_shared<ListenerTable>();
};

// Every log line asks for the logger, so the common case is one atomic read.
std::atomic<Logger*> g_Logger{nullptr};
std::mutex g_CreateLock;
} // namespace

extern "C" __attribute__((visibility("default"))) ILogger* GetLog()
{
    Logger* logger = g_Logger.load(std::memory_order_acquire);
    if (logger)
        return logger;
    std::lock_guard<std::mutex> lock(g_CreateLock);
    logger = g_Logger.load(std::memory_order_relaxed);
    if (!logger)
    {
        logger = new Logger();
        g_Logger.store(logger, std::memory_order_release);
    }
    return logger;
}

// Only called right before the process ends itself: no other thread may be
// logging any more.
extern "C" __attribute__((visibility("default"))) void Log_Free()
{
    std::lock_guard<std::mutex> lock(g_CreateLock);
    delete g_Logger.exchange(nullptr);
}
