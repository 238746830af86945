#include "DataSaveWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "foundation/LogFront.h"
#include "foundation/ZlibText.h"

namespace
{
// The errno of the last step that failed on this thread (CanReplace's cause).
thread_local int t_Cause = 0;

std::string Why(const std::string& what, const std::string& path)
{
    t_Cause = errno;
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// The folder that holds `path`.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A file of one write's own. Where the file system can, it is made without a
// name and has none until the writer gives it one (a crash before leaves
// nothing of it behind); else it is made under a name that carries the
// process and a count, which no other writer makes.
struct OwnFile
{
    int Fd = -1;
    std::string Name; // empty while it has none

    OwnFile() = default;
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    // Let go, and its name taken away when it has one (the file is then in
    // place under another name, or goes).
    ~OwnFile()
    {
        if (!Name.empty())
            unlink(Name.c_str());
        if (Fd >= 0)
            close(Fd);
    }
};

std::atomic<unsigned> g_OwnFiles{0};

// Makes the own file of a write whose result goes to `path`, in its folder,
// locked by the writer as long as it holds it (a file no other writer may
// take away). False, with `error` saying why: `shown` names the file the
// write would have made.
bool MakeOwnFile(const std::string& path, const std::string& shown, OwnFile& own, std::string& error)
{
    own.Fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // A kernel without unnamed files opens the folder (EISDIR), a file system
    // without them says so.
    if (own.Fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
    {
        for (int tries = 0; tries < 1000 && own.Fd < 0; ++tries)
        {
            own.Name = path + "_Temp." + std::to_string(getpid()) + "." + std::to_string(g_OwnFiles.fetch_add(1));
            own.Fd = open(own.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (own.Fd < 0 && errno != EEXIST)
                break;
        }
        if (own.Fd < 0)
            own.Name.clear();
    }
    if (own.Fd < 0)
    {
        error = Why("create", shown);
        return false;
    }
    if (flock(own.Fd, LOCK_EX | LOCK_NB) != 0)
    {
        error = Why("lock", shown);
        return false;
    }
    return true;
}

// Gives the own file the name `at` beside its other names, unless a file has
// it: 0, else the errno (EEXIST: the name is taken).
int LinkOwnFile(const OwnFile& own, const std::string& at)
{
    if (!own.Name.empty())
        return link(own.Name.c_str(), at.c_str()) == 0 ? 0 : errno;
    const std::string self = "/proc/self/fd/" + std::to_string(own.Fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, at.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int err = errno;
    if (err != ENOENT || access("/proc/self/fd", F_OK) == 0)
        return err;
    // No /proc: by the descriptor itself, which takes the right to read
    // every file (CAP_DAC_READ_SEARCH).
    return linkat(own.Fd, "", AT_FDCWD, at.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

enum class Found
{
    Gone, // nothing stands at the name (any more)
    Live, // another writer holds the file there
    Failed,
};

// What stands at the temporary name `temp` when the own file should take it.
// A file that no live writer holds (each holds its lock as long as the file
// bears that name) was left by a writer killed in the middle: it goes
// (logged), as does anything there that no writer makes (a link, a folder).
Found ClearLeftover(const std::string& temp, std::string& error)
{
    struct stat st;
    if (lstat(temp.c_str(), &st) != 0)
    {
        if (errno == ENOENT)
            return Found::Gone;
        error = Why("delete", temp);
        return Found::Failed;
    }
    int fd = -1;
    if (S_ISREG(st.st_mode))
    {
        fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            if (errno == ENOENT)
                return Found::Gone;
            error = Why("delete", temp);
            return Found::Failed;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int err = errno;
            close(fd);
            if (err == EWOULDBLOCK)
                return Found::Live;
            errno = err;
            error = Why("delete", temp);
            return Found::Failed;
        }
        // Its writer may have renamed it away meanwhile (and let it go): only
        // the file still at the name, now held here, is a leftover; no writer
        // changes what stands at a name another holds.
        struct stat held;
        if (fstat(fd, &held) != 0 || lstat(temp.c_str(), &st) != 0 || held.st_ino != st.st_ino ||
            held.st_dev != st.st_dev)
        {
            close(fd);
            return Found::Gone;
        }
    }
    GetLog()->Info("Delete Temp File %s", temp.c_str());
    const bool deleted = unlink(temp.c_str()) == 0 || errno == ENOENT;
    if (!deleted)
        error = Why("delete", temp);
    if (fd >= 0)
        close(fd);
    return deleted ? Found::Gone : Found::Failed;
}

// How long a write waits for another writer of the same file to let its
// temporary file go (another process writing the same path).
constexpr auto kLiveWriterWait = std::chrono::seconds(30);

// Gives the own file the temporary name `temp`, which it keeps until it is
// renamed over the file or goes: a leftover there goes first, and a live
// writer's file is waited for, never taken away.
bool ClaimTemp(OwnFile& own, const std::string& temp, std::string& error)
{
    const auto end = std::chrono::steady_clock::now() + kLiveWriterWait;
    while (true)
    {
        const int err = LinkOwnFile(own, temp);
        if (err == 0)
            break;
        if (err != EEXIST)
        {
            errno = err;
            error = Why("create", temp);
            return false;
        }
        const Found found = ClearLeftover(temp, error);
        if (found == Found::Failed)
            return false;
        if (found == Found::Live)
        {
            if (std::chrono::steady_clock::now() >= end)
            {
                error = "create " + temp + ": another writer has held it for " +
                        std::to_string(kLiveWriterWait.count()) + " s";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The file bears the temporary name now: its own name goes.
    if (!own.Name.empty())
        unlink(own.Name.c_str());
    own.Name = temp;
    return true;
}

// Copies what `source` holds from where it stands to its end into `fd`.
bool CopyBytes(int source, const std::string& path, int fd, std::string& error)
{
    char chunk[65536];
    while (true)
    {
        const ssize_t n = read(source, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = Why("read", path);
            return false;
        }
        if (n == 0)
            return true;
        if (!WriteAll(fd, chunk, static_cast<size_t>(n)))
            return false;
    }
}

// The rename is on disk only once its folder is.
bool SyncFolderOf(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    const int err = errno;
    close(fd);
    errno = err;
    return ok;
}
} // namespace

DataSaveWriter& DataSaveWriter::GetInstance()
{
    static DataSaveWriter writer;
    return writer;
}

bool DataSaveWriter::WriteMemoryToFile(const std::string& path, const void* data, size_t length)
{
    std::string error;
    if (Write(path, data, length, error))
        return true;
    GetLog()->Error("WriteMemoryToFile Error! : %s", error.c_str());
    return false;
}

bool DataSaveWriter::Write(const std::string& path, const void* data, size_t length, std::string& error)
{
    std::string packed;
    if (!ZlibCompress(data, length, packed))
    {
        error = "compress failed";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    return Replace(
        path, [&packed](int fd, std::string&) { return WriteAll(fd, packed.data(), packed.size()); }, true, error);
}

namespace
{
// Fills the file and flushes it to disk; false, with `error` naming `shown`,
// when either fails.
bool FillAndFlush(int fd, const std::function<bool(int, std::string&)>& fill, const std::string& shown,
                  std::string& error)
{
    if (!fill(fd, error))
    {
        if (error.empty())
            error = Why("write", shown);
        return false;
    }
    if (fsync(fd) != 0)
    {
        error = Why("write", shown);
        return false;
    }
    return true;
}
} // namespace

bool DataSaveWriter::Replace(const std::string& path, const Fill& fill, bool tell, std::string& error)
{
    const std::string temp = path + "_Temp";
    // Until it is renamed, the new file goes with `own` whatever fails.
    OwnFile own;
    if (!MakeOwnFile(path, temp, own, error) || !ClaimTemp(own, temp, error))
        return false;
    if (tell)
        GetLog()->Info("Save New File %s", temp.c_str());
    if (!FillAndFlush(own.Fd, fill, temp, error))
        return false;
    if (tell)
        GetLog()->Info("Rename New File %s->%s", temp.c_str(), path.c_str());
    if (rename(temp.c_str(), path.c_str()) != 0)
    {
        error = Why("rename to " + path + " from", temp);
        return false;
    }
    own.Name.clear();
    if (SyncFolderOf(path))
        return true;
    error = Why("flush the folder of", path);
    return false;
}

DataSaveWriter::Placed DataSaveWriter::PlaceNew(const std::string& path, const Fill& fill, bool tell,
                                                std::string& error)
{
    OwnFile own;
    if (!MakeOwnFile(path, path, own, error) || !FillAndFlush(own.Fd, fill, path, error))
        return Placed::Failed;
    if (tell)
        GetLog()->Info("Save New File %s", path.c_str());
    if (const int err = LinkOwnFile(own, path); err != 0)
    {
        errno = err;
        error = Why("link", path);
        return err == EEXIST ? Placed::NameTaken : Placed::Failed;
    }
    // The file is in place under its name, whatever follows: not a name
    // taken, and not to be written again elsewhere.
    if (SyncFolderOf(path))
        return Placed::Made;
    error = path + " holds the new file, but its folder could not be flushed to disk: " + std::strerror(errno);
    return Placed::Failed;
}

bool DataSaveWriter::CanReplace(const std::string& path, std::string& error, int* cause)
{
    t_Cause = 0;
    const bool ok = TryReplace(path, error);
    if (cause)
        *cause = ok ? 0 : t_Cause;
    return ok;
}

bool DataSaveWriter::TryReplace(const std::string& path, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int source = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0 && errno != ENOENT)
    {
        error = Why("open", path);
        return false;
    }
    if (source >= 0)
        return WriteCopyOf(source, path, [&](const Fill& fill) { return Replace(path, fill, false, error); }, error);
    // The first write makes the file: its folder must take a new one.
    const std::string temp = path + "_Temp";
    OwnFile own;
    if (!MakeOwnFile(path, temp, own, error) || !ClaimTemp(own, temp, error))
        return false;
    own.Name.clear();
    if (unlink(temp.c_str()) == 0)
        return true;
    error = Why("delete", temp);
    return false;
}

DataSaveWriter::Placed DataSaveWriter::CopyFile(const std::string& from, const std::string& to, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int source = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
    {
        error = Why("open", from);
        return Placed::Failed;
    }
    Placed placed = Placed::Failed;
    WriteCopyOf(
        source, from,
        [&](const Fill& fill) {
            placed = PlaceNew(to, fill, true, error);
            return placed == Placed::Made;
        },
        error);
    return placed;
}

bool DataSaveWriter::WriteCopyOf(int source, const std::string& from, const std::function<bool(const Fill&)>& write,
                                 std::string& error)
{
    struct stat st;
    bool ok = fstat(source, &st) == 0;
    if (!ok)
        error = Why("read", from);
    else if (!S_ISREG(st.st_mode))
    {
        error = from + " is no plain file";
        ok = false;
    }
    if (ok)
        ok = write([source, &from](int fd, std::string& why) { return CopyBytes(source, from, fd, why); });
    close(source);
    return ok;
}

DataSaveWriter::Placed DataSaveWriter::WriteNewFile(const std::string& path, const void* data, size_t length,
                                                    std::string& error)
{
    std::string packed;
    if (!ZlibCompress(data, length, packed))
    {
        error = "compress failed";
        return Placed::Failed;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    return PlaceNew(
        path, [&packed](int fd, std::string&) { return WriteAll(fd, packed.data(), packed.size()); }, true, error);
}

bool DataSaveWriter::WriteInPlace(const std::string& path, const void* data, size_t length, std::string& error)
{
    std::string packed;
    if (!ZlibCompress(data, length, packed))
    {
        error = "compress failed";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        error = Why("open", path);
        return false;
    }
    // The new stream first, then the old one's tail cut off: a crash between
    // the two leaves a stream with bytes behind it, which no reader takes.
    bool ok = WriteAll(fd, packed.data(), packed.size());
    if (!ok)
        error = Why("write", path);
    else if (ftruncate(fd, static_cast<off_t>(packed.size())) != 0 || fsync(fd) != 0)
    {
        error = Why("cut and flush", path);
        ok = false;
    }
    if (close(fd) != 0 && ok)
    {
        error = Why("close", path);
        ok = false;
    }
    return ok;
}

bool DataSaveWriter::LoadMemoryFile(std::string& stream, const std::string& path)
{
    stream.clear();
    std::string packed;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool read_ok = fd >= 0;
    std::string error = read_ok ? "" : Why("open", path);
    while (read_ok)
    {
        char chunk[65536];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = Why("read", path);
            read_ok = false;
        }
        if (n <= 0)
            break;
        packed.append(chunk, static_cast<size_t>(n));
        // A compressed file is never larger than what it may decompress to.
        if (packed.size() > MaxLoadSize)
        {
            error = path + " is larger than a backup can be";
            read_ok = false;
        }
    }
    if (fd >= 0)
        close(fd);
    if (read_ok)
    {
        switch (ZlibDecompress(reinterpret_cast<const BYTE*>(packed.data()), packed.size(), MaxLoadSize, stream))
        {
        case ZlibResult::Ok:
            return true;
        case ZlibResult::Garbled:
            error = path + " is no whole zlib stream";
            break;
        case ZlibResult::TooLarge:
            error = path + " decompresses to more than a backup can hold";
            break;
        }
    }
    stream.clear();
    GetLog()->Error("DataSaveWriter::LoadMemoryFile, %s", error.c_str());
    return false;
}
