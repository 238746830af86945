#include "ServerCommon.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Log4Zorv.h"
#include "ScriptLoader.h"
#include "foundation/CallStackText.h"
#include "foundation/LogFront.h"
#include "foundation/SysClock.h"
#include "foundation/TextHelpers.h"
#include "posix/CrashReporter.h"
#include "posix/ErrorReport.h"
#include "posix/ProgramPath.h"

namespace
{
// Fixed at build time; an operator switches the extra diagnostic lines on by
// putting an (empty) file of this name beside the executable.
const char kDebugMarkerName[] = "B0344AC2-4421-4384-B527-DCA39F8E23A2";

std::string g_TracePoint;
std::atomic<bool> g_ProfileEnabled{false};

const int kOldLogDays = 7;

struct FolderFile
{
    std::string Name;
    std::string Path;
    struct stat Stat;
};

// The regular files of a folder (no links, no folders), with what lstat
// says of each; none when the folder cannot be read.
std::vector<FolderFile> RegularFilesOf(const std::string& dir)
{
    std::vector<FolderFile> files;
    const std::string base = dir.back() == '/' ? dir : dir + "/";
    DIR* d = opendir(base.c_str());
    if (!d)
        return files;
    while (dirent* e = readdir(d))
    {
        FolderFile file{e->d_name, base + e->d_name, {}};
        if (lstat(file.Path.c_str(), &file.Stat) == 0 && S_ISREG(file.Stat.st_mode))
            files.push_back(std::move(file));
    }
    closedir(d);
    return files;
}

bool NewerThan(const struct stat& a, const struct stat& b)
{
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec)
        return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// Every damaged login writes a dump, and a peer can send them without end:
// the folder keeps the newest dumps within both bounds (the one just written
// always among them) and the older ones go.
void KeepNewestUserDumps(const std::string& dir, const std::string& written)
{
    std::vector<FolderFile> files = RegularFilesOf(dir);
    std::sort(files.begin(), files.end(), [&written](const FolderFile& a, const FolderFile& b) {
        if ((a.Name == written) != (b.Name == written))
            return a.Name == written;
        return NewerThan(a.Stat, b.Stat);
    });
    size_t count = 0;
    uint64_t bytes = 0;
    int removed = 0;
    for (const FolderFile& file : files)
    {
        ++count;
        bytes += static_cast<uint64_t>(file.Stat.st_size);
        if (count == 1 || (count <= kUserDumpMaxFiles && bytes <= kUserDumpMaxBytes))
            continue;
        if (unlink(file.Path.c_str()) == 0)
            ++removed;
    }
    if (removed > 0)
        GetLog()->Info("StreamFileSave: %d older dumps of %s removed, the newest %d files and %" PRIu64
                       " bytes at most are kept",
                       removed, dir.c_str(), static_cast<int>(kUserDumpMaxFiles), kUserDumpMaxBytes);
}

// The object line, finished. It goes to the logger as a text, never as a
// format, so a "%" in it is written as it stands.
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
    return head + text;
}

bool EndsWith(const char* name, const char* tail)
{
    size_t n = std::strlen(name);
    size_t t = std::strlen(tail);
    return n >= t && std::strcmp(name + n - t, tail) == 0;
}
} // namespace

namespace
{
// Each level of the object lines goes through the facade's method of it.
void WriteObjectLine(void (Log4Zorv::*write)(const std::string&), uintptr_t handle, int32_t id, const char* fmt,
                     va_list ap)
{
    if (!fmt || !*fmt)
        return;
    (GetLog4Zorv()->*write)(ObjectLine(handle, id, fmt, ap));
}
} // namespace

void LogObjectError(uintptr_t handle, int32_t id, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    WriteObjectLine(&Log4Zorv::Error, handle, id, fmt, ap);
    va_end(ap);
}

void LogObjectWarning(uintptr_t handle, int32_t id, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    WriteObjectLine(&Log4Zorv::Warning, handle, id, fmt, ap);
    va_end(ap);
}

void LogObjectInfo(uintptr_t handle, int32_t id, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    WriteObjectLine(&Log4Zorv::Info, handle, id, fmt, ap);
    va_end(ap);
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
    // Assigning reuses the text's buffer: no allocation once it has held a
    // long name. Every queued ask clears it, mostly when it is empty already.
    if ((!text || !*text) && g_TracePoint.empty())
        return;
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
    time_t now = std::time(nullptr);
    int deleted = 0;
    for (const FolderFile& file : RegularFilesOf(dir))
    {
        if (!EndsWith(file.Name.c_str(), ".log"))
            continue;
        // A log's age is taken from its last write: Linux keeps no creation
        // time that can be relied on, and a log still being written is not old.
        double days = std::difftime(now, file.Stat.st_mtime) / 86400.0;
        if (days < 0 || static_cast<long long>(days) <= kOldLogDays)
            continue;
        if (unlink(file.Path.c_str()) == 0)
            ++deleted;
    }
    return deleted;
}

int32_t IsTrueDebug()
{
    return 1;
}

int32_t CheckEurekaActiveSwitch(int argc, const char* const argv[])
{
    if (argc != 2 || !argv[1])
        return -1;
    std::string arg = argv[1];
    for (char& c : arg)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (arg != "-checkeurekaactive")
        return -1;
    return CrashReporter::IsActive() ? 0 : 1;
}

namespace
{
constexpr DWORD kTwoDaysMs = 172800000;
constexpr DWORD kDayMs = 86400000;
} // namespace

bool ServerRunTimeCheck(DWORD uptimeMs)
{
    GetLog()->Info("ServerRunTimeCheck()");
    if (static_cast<int32_t>(uptimeMs + kTwoDaysMs) > 0)
        return true;
    const int days = static_cast<int>(uptimeMs / kDayMs) + 1;
    const std::string text =
        std::string("---Zorv Server Max RunTime = 24 Days---!\n") +
        FormatStr("Server Already Run %d Days, Need To Restart Windows To Run Safely!\n", days) +
        FormatStr("服务器已经运行了 %d 天, 需要重启Windows之后才可以正常运行!\n", days) +
        FormatStr("服務器已經運行了 %d 天, 需要重啟Windows之后才可以正常運行!", days);
    GetLog()->Warning("%s", text.c_str());
    ShowErrorReport(text);
    return true;
}

bool ServerRunTimeCheck()
{
    return ServerRunTimeCheck(SysClock::GetTick());
}

bool DEPCheck()
{
    GetLog()->Info("DEPCheck()");
    return ServerRunTimeCheck();
}

void StreamFileSave(const std::string& name, const void* data, int32_t length)
{
    const std::string dir = GetAppPath() + "UserLogs/";
    std::string failure;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        failure = ec.message();
    else if (length < 0 || (length > 0 && !data))
        failure = "no data";
    else
    {
        const std::string path = dir + name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            failure = std::strerror(errno);
        else
        {
            // A file that was there already keeps no wider mode than a new one.
            const char* bytes = static_cast<const char*>(data);
            size_t left = static_cast<size_t>(length);
            if (fchmod(fd, 0600) != 0)
                failure = std::strerror(errno);
            while (failure.empty() && left > 0)
            {
                const ssize_t n = write(fd, bytes, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    failure = std::strerror(errno);
                else
                {
                    bytes += n;
                    left -= static_cast<size_t>(n);
                }
            }
            if (close(fd) != 0 && failure.empty())
                failure = std::strerror(errno);
        }
    }
    if (!failure.empty())
        GetLog()->Error("%s %s %0x %s", FormatStr("StreamFileSave %s", name.c_str()).c_str(), failure.c_str(), 0u,
                        GetCallStackByLevelsAsText(0, 8).c_str());
    else
        KeepNewestUserDumps(dir, name);
}
