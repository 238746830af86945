#pragma once
// The process logger of a fuzz target: a stand-in that formats each line, so
// that a bad format or argument is caught, and drops it, so that the target
// needs neither the logging library nor a log folder. Include it in one source
// of a target: it defines GetLog.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/LogFront.h"

namespace
{
void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

class FormattingLogger final : public ILogger
{
public:
#define MS_FUZZ_LINE(Name)                      \
    void Name(const char* fmt, ...) override    \
    {                                           \
        va_list args;                           \
        va_start(args, fmt);                    \
        Format(fmt, args);                      \
        va_end(args);                           \
    }
    MS_FUZZ_LINE(WriteLine)
    MS_FUZZ_LINE(WriteException)
    MS_FUZZ_LINE(WriteWarning)
    MS_FUZZ_LINE(WriteError)
    MS_FUZZ_LINE(Info)
    MS_FUZZ_LINE(Debug)
    MS_FUZZ_LINE(Warning)
    MS_FUZZ_LINE(Error)
    MS_FUZZ_LINE(ConfigError)
    MS_FUZZ_LINE(LogicError)
    MS_FUZZ_LINE(SystemError)
    MS_FUZZ_LINE(Fatal)
#undef MS_FUZZ_LINE
    void SetLogFileName(const char*) override {}
    void Output(int32_t, const char*) override {}
    void OutputError(int32_t, const char*) override {}
    void SetLogPath(const char*, const char*) override {}
    void ClearErrorState() override {}
    BYTE GetStatusFlag1() override { return 0; }
    BYTE GetStatusFlag2() override { return 0; }
    BYTE GetStatusFlag3() override { return 0; }
    BYTE GetStatusFlag4() override { return 0; }
    BYTE GetStatusFlag5() override { return 0; }
    BYTE GetStatusFlag6() override { return 0; }
    BYTE GetStatusFlag7() override { return 0; }
    int32_t GetLevelCount(int32_t) override { return 0; }
    void SetDebugMode(bool) override {}
    void SetServerName(const char*) override {}
    std::string GetStatusText1() override { return {}; }
    std::string GetStatusText2() override { return {}; }
    void AddListener(LogListenerFunc, void*) override {}
    void RemoveListener(LogListenerFunc, void*) override {}
    std::string GetLogFilePath() override { return {}; }

private:
    static void Format(const char* fmt, va_list args)
    {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(nullptr, 0, fmt, copy);
        va_end(copy);
        Check(n >= 0);
        std::vector<char> line(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
    }
};
} // namespace

ILogger* GetLog()
{
    static FormattingLogger logger;
    return &logger;
}
