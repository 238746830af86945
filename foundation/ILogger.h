#pragma once
// The process-wide logger that the logging library (Logvane.so) owns. The
// program reaches it with GetLog() and calls it through this interface only.
//
// Every operation that takes a format is printf-style. A caller that already
// holds a finished text (a player name, a script error) passes it as "%s" and
// the text: a "%" in it must never be read as a format.
#include <string>

#include "BaseType.h"

enum LogSeverity : int32_t
{
    lsInfo = 1,
    lsDebug = 2,
    lsWarning = 3,
    lsError = 4,
    lsConfigError = 5,
    lsLogicError = 6,
    lsSystemError = 7,
    lsFatal = 8,
};

// Called by the logger for every line it writes, from the writing thread.
using LogListenerFunc = void (*)(void* obj, int32_t severity, const char* text);
// Called by the logger with the text of a program error.
using LogErrorHookFunc = void (*)(void* obj, const char* text);

struct LogErrorHook
{
    LogErrorHookFunc Func = nullptr;
    void* Obj = nullptr;
};

class ILogger
{
public:
    virtual void SetLogFileName(const char* fileName) = 0;
    virtual void WriteLine(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void WriteException(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void WriteWarning(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void WriteError(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void Output(int32_t kind, const char* text) = 0;
    virtual void OutputError(int32_t kind, const char* text) = 0;
    virtual void SetLogPath(const char* dir, const char* second) = 0;
    virtual void ClearErrorState() = 0;
    virtual void Info(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void Debug(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void Warning(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void Error(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void ConfigError(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void LogicError(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void SystemError(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual void Fatal(const char* fmt, ...) MS_PRINTF(2, 3) = 0;
    virtual BYTE GetStatusFlag1() = 0;
    virtual BYTE GetStatusFlag2() = 0;
    virtual BYTE GetStatusFlag3() = 0;
    virtual BYTE GetStatusFlag4() = 0;
    virtual BYTE GetStatusFlag5() = 0;
    virtual BYTE GetStatusFlag6() = 0;
    virtual BYTE GetStatusFlag7() = 0;
    virtual int32_t GetLevelCount(int32_t severity) = 0;
    virtual void SetDebugMode(bool debug) = 0;
    virtual void SetServerName(const char* name) = 0;
    virtual std::string GetStatusText1() = 0;
    virtual std::string GetStatusText2() = 0;
    virtual void AddListener(LogListenerFunc func, void* obj) = 0;
    // Operations the server itself never calls; tests use them as seams.
    virtual void RemoveListener(LogListenerFunc func, void* obj) = 0;
    virtual std::string GetLogFilePath() = 0;

    // The current log directory; start-up reads it to delete old log files.
    std::string LogDir;
    // The handler of program errors (SystemError and Fatal lines).
    LogErrorHook ErrorHook;

protected:
    virtual ~ILogger() = default;
};
