#include "ServerCommon.h"

#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ScriptLoader.h"
#include "foundation/LogFront.h"
#include "posix/ProgramPath.h"

namespace
{
// Fixed at build time; an operator switches the extra diagnostic lines on by
// putting an (empty) file of this name beside the executable.
const char kDebugMarkerName[] = "B0344AC2-4421-4384-B527-DCA39F8E23A2";

std::string g_TracePoint;
std::atomic<bool> g_ProfileEnabled{false};

const int kOldLogDays = 7;

// The object line, finished and with every "%" doubled, ready to be the format.
std::string ObjectLine(uintptr_t handle, int32_t id, const char* fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0)
    {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, ap);
        text.resize(static_cast<size_t>(n));
    }
    char head[48];
    std::snprintf(head, sizeof head, "0x%" PRIxPTR "\t%d\t", handle, id);
    return EscapePercent(head + text);
}

bool EndsWith(const char* name, const char* tail)
{
    size_t n = std::strlen(name);
    size_t t = std::strlen(tail);
    return n >= t && std::strcmp(name + n - t, tail) == 0;
}
} // namespace

void LogObjectError(uintptr_t handle, int32_t id, const char* fmt, ...)
{
    if (!fmt || !*fmt)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::string line = ObjectLine(handle, id, fmt, ap);
    va_end(ap);
    GetLog()->Error(line.c_str());
}

void LogObjectWarning(uintptr_t handle, int32_t id, const char* fmt, ...)
{
    if (!fmt || !*fmt)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::string line = ObjectLine(handle, id, fmt, ap);
    va_end(ap);
    GetLog()->Warning(line.c_str());
}

std::string EscapePercent(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text)
    {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

std::string RemoveSpecialChars(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\t' && c != '%')
            out += c;
    return out;
}

void SetTracePoint(const char* text)
{
    // Assigning reuses the text's buffer: no allocation once it has held a long name.
    g_TracePoint.assign(text ? text : "");
}

std::string GetTracePoint()
{
    return g_TracePoint;
}

const char* GetDebugMarkerName()
{
    return kDebugMarkerName;
}

bool IsDebugMarkerPresent()
{
    static const bool present = access((GetProgramDir() + kDebugMarkerName).c_str(), F_OK) == 0;
    return present;
}

bool IsProfileEnabled()
{
    return g_ProfileEnabled.load(std::memory_order_relaxed);
}

void SetProfileEnabled(bool on)
{
    g_ProfileEnabled.store(on, std::memory_order_relaxed);
}

namespace
{
std::string& AppPath()
{
    static std::string path = GetProgramDir();
    return path;
}
} // namespace

void SetAppPath(const std::string& path)
{
    // A path without its separator would glue the file names onto the
    // directory's own name.
    AppPath() = path.empty() || path.back() == '/' ? path : path + "/";
}

const std::string& GetAppPath()
{
    return AppPath();
}

void ReloadAllScripts()
{
    static const std::vector<std::string> kReloadNames = {"ReloadEvent",   "ReloadItem",   "ReloadSkill",
                                                          "ReloadNPC",     "ReloadGMCmd",  "ReloadAttack",
                                                          "ReloadFBLogic", "ReloadCMDS",   "ReloadQuery"};
    GetClientScriptLoader()->SetReloadList(kReloadNames);
    GetLog()->Output(2, "");
}

int DeleteOldLogs(const std::string& dir)
{
    if (dir.empty())
        return 0;
    std::string base = dir.back() == '/' ? dir : dir + "/";
    DIR* d = opendir(base.c_str());
    if (!d)
        return 0;
    time_t now = std::time(nullptr);
    int deleted = 0;
    while (dirent* e = readdir(d))
    {
        if (!EndsWith(e->d_name, ".log"))
            continue;
        std::string path = base + e->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A log's age is taken from its last write: Linux keeps no creation
        // time that can be relied on, and a log still being written is not old.
        double days = std::difftime(now, st.st_mtime) / 86400.0;
        if (days < 0 || static_cast<long long>(days) <= kOldLogDays)
            continue;
        if (unlink(path.c_str()) == 0)
            ++deleted;
    }
    closedir(d);
    return deleted;
}
